// Obstacles, ramp and spike strip: metal, hazard stripes and spikes, so they read as danger
// at a glance.
#include "game/art/hazard_models.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/anim/pose_clips.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "game/art/anim/anim_clips.h"
#include "game/art/model_builder.h"
#include "game/art/primitives.h"

namespace art {
namespace {

constexpr float kTau = 2.f * eng::math::kPi;
// Used both when the meshes are made up front and when the pendulum is built. The two calls must
// agree, because SharedMesh looks at the path and not at the size.
constexpr float kPendulumArchHalf = 1.75f, kPendulumArchHeight = 2.5f;

// Keeps the part of a convex polygon where dot(n, p) <= d.
std::vector<Vec2> ClipHalf(const std::vector<Vec2>& poly, Vec2 n, float d) {
  // Walks the edges once and keeps the corner order, so the result can be clipped again. An empty
  // polygon gives an empty result.
  std::vector<Vec2> out;
  for (size_t i = 0; i < poly.size(); ++i) {
    Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    float da = glm::dot(n, a) - d, db = glm::dot(n, b) - d;
    if (da <= 0.f) out.push_back(a);
    // Adds the crossing point when the edge's ends lie strictly on opposite sides. A corner right
    // on the line was already kept above and is not doubled. With da = -1 and db = 3 the point is
    // -1 / -4 = 0.25 of the way from a to b.
    if ((da < 0.f && db > 0.f) || (da > 0.f && db < 0.f))
      out.push_back(a + (b - a) * (da / (da - db)));
  }
  return out;
}

// A piece pointing along +y turned to point along `dir`.
Quat PointAlong(const Vec3& dir) { return glm::rotation(Vec3(0, 1, 0), glm::normalize(dir)); }

// Works on its own copy, so the caller's geometry keeps its colours.
Geometry Tinted(Geometry g, const Color& c) {
  g.Tint(c);
  return g;
}

// `size` is the full extent, not half of it, which is why mesh bounds can be passed straight in.
void AddBox(eng::GameObject* on, const Vec3& center, const Vec3& size) {
  auto* box = on->AddComponent<eng::BoxCollider>();
  box->set_is_trigger(true);
  box->set_center(center);
  box->set_size(size);
}

// Needs a MeshRenderer on `go` already, so call it after Part or Draw has added one.
void Shadowed(eng::GameObject* go) { go->GetComponent<eng::MeshRenderer>()->cast_shadows = true; }

// --- meshes ---------------------------------------------------------------------------------

std::shared_ptr<eng::Mesh> StaticMesh() {
  // The lambda runs just when the path has no mesh yet; later calls get the same mesh back. The
  // other mesh functions here work the same way.
  return SharedMesh("Art/Meshes/Obstacle/Static", [] {
    MeshBuilder b;
    b.Add(StripedPanel(3.f, 0.8f, 0.4f, 0.36f, colors::kHazardYellow, colors::kInk),
          Place({0.f, 0.2f, 0.f}));
    // A rounded metal rail on top and a foot at each end.
    b.Add(RoundedBox({3.1f, 0.18f, 0.5f}, 0.08f, 2), Place({0.f, 1.08f, 0.f}), colors::kMetal);
    for (float side : {-1.f, 1.f})
      b.Add(RoundedBox({0.4f, 0.22f, 0.8f}, 0.08f, 1), Place({side * 1.3f, 0.11f, 0.f}),
            colors::kMetalDark);
    return b.Build();
  });
}

std::shared_ptr<eng::Mesh> DrillCageMesh() {
  return SharedMesh("Art/Meshes/Obstacle/DrillCage", [] {
    MeshBuilder b;
    b.Add(Cylinder(1.1f, 0.16f, 28), Place({0.f, 0.08f, 0.f}), colors::kMetalDark);
    b.Add(Torus(1.1f, 0.08f, 28, 5), Place({0.f, 0.12f, 0.f}), colors::kHazardYellow);
    b.Add(Cylinder(0.26f, 0.3f, 16), Place({0.f, 0.2f, 0.f}), colors::kMetal);
    for (int i = 0; i < 3; ++i) {
      // The half step puts the posts at 60, 180 and 300 degrees, midway between the bits, which
      // BuildObstacle starts at 0, 120 and 240.
      float a = kTau * (float(i) + 0.5f) / 3.f;
      b.Add(Cylinder(0.06f, 1.5f, 8), Place({1.1f * std::cos(a), 0.9f, 1.1f * std::sin(a)}),
            colors::kMetal);
    }
    b.Add(Torus(1.1f, 0.07f, 28, 5), Place({0.f, 1.66f, 0.f}), colors::kHazardYellow);
    return b.Build();
  });
}

std::shared_ptr<eng::Mesh> ArchMesh(const std::string& name, float half_width, float height) {
  // The path holds the name but not the size, so each name must go with one size: a second call
  // with other measures would get the first mesh.
  return SharedMesh("Art/Meshes/Obstacle/" + name, [=] {
    MeshBuilder b;
    constexpr float kPost = 0.26f, kBand = 0.4f;
    for (float side : {-1.f, 1.f}) {
      // Posts painted in hazard bands.
      int bands = int(std::lround(height / kBand));
      // Stretches the bands so a whole number fills the post: 2.5 / 0.4 = 6.25 rounds to 6 bands
      // of about 0.417. A height under half of kBand would round to no bands at all.
      float band = height / float(bands);
      for (int i = 0; i < bands; ++i)
        b.Add(Box({kPost, band, kPost}), Place({side * half_width, (float(i) + 0.5f) * band, 0.f}),
              i % 2 ? colors::kInk : colors::kHazardYellow);
      b.Add(RoundedBox({0.5f, 0.16f, 0.6f}, 0.06f, 1), Place({side * half_width, 0.08f, 0.f}),
            colors::kMetalDark);
    }
    // The extra 0.3 carries the crossbar 0.15 past each post's centre, just over the post's half
    // width of 0.13.
    b.Add(RoundedBox({2.f * half_width + 0.3f, 0.3f, 0.34f}, 0.1f, 2),
          Place({0.f, height + 0.1f, 0.f}), colors::kMetal);
    return b.Build();
  });
}

std::shared_ptr<eng::Mesh> SpikedBallMesh() {
  return SharedMesh("Art/Meshes/Obstacle/SpikedBall", [] {
    MeshBuilder b;
    constexpr float kRod = 1.5f, kBall = 0.38f;
    // The origin is the pivot and the ball's centre hangs kRod below it, so turning the part about
    // its own origin swings the ball.
    b.Add(Cylinder(0.05f, kRod, 8), Place({0.f, -0.5f * kRod, 0.f}), colors::kMetal);
    b.Add(Torus(0.1f, 0.035f, 12, 6), Place({0.f, 0.f, 0.f}, {90.f, 0.f, 0.f}), colors::kMetalDark);
    b.Add(Sphere(kBall, 20, 12), Place({0.f, -kRod, 0.f}), colors::kMetalDark);
    // Spikes spread evenly over the ball (golden-angle spiral).
    constexpr int kSpikes = 26;
    Geometry spike = Tinted(Cone(0.09f, 0.28f, 8), colors::kDanger);
    for (int i = 0; i < kSpikes; ++i) {
      // Heights are taken at the middle of 26 equal steps, from about 0.96 down to -0.96. They
      // never reach the poles, and since r * r + y * y = 1 the direction has unit length.
      float y = 1.f - 2.f * (float(i) + 0.5f) / float(kSpikes);
      float r = std::sqrt(1.f - y * y), a = 2.39996f * float(i);
      Vec3 dir(r * std::cos(a), y, r * std::sin(a));
      // The spike turns about its own origin first and is then moved to 0.34 from the ball's
      // centre, 0.04 under the surface, so no gap shows at its foot.
      b.Add(spike, Place(Vec3(0.f, -kRod, 0.f) + dir * (kBall - 0.04f), PointAlong(dir)));
    }
    return b.Build();
  });
}

// The posts' inner faces are at 1.35 - 0.13 = 1.22, which leaves 0.21 on each side of the striped
// edge of the head.
std::shared_ptr<eng::Mesh> PressFrameMesh() { return ArchMesh("PressFrame", 1.35f, 2.6f); }

std::shared_ptr<eng::Mesh> PressHeadMesh() {
  return SharedMesh("Art/Meshes/Obstacle/PressHead", [] {
    MeshBuilder b;
    b.Add(RoundedBox({2.f, 0.5f, 1.6f}, 0.08f, 2), Place({0.f, 1.45f, 0.f}), colors::kMetalDark);
    // Made 0.02 larger than the head in width and depth, so where the two overlap their side faces
    // do not share a plane and flicker.
    b.Add(StripedPanel(2.02f, 0.16f, 1.62f, 0.3f, colors::kHazardYellow, colors::kInk),
          Place({0.f, 1.16f, 0.f}));
    b.Add(Cylinder(0.16f, 2.2f, 20), Place({0.f, 2.8f, 0.f}), colors::kMetal);
    return b.Build();
  });
}

std::shared_ptr<eng::Mesh> PressBaseMesh() {
  return SharedMesh("Art/Meshes/Obstacle/PressBase", [] {
    // Turning +90 about x sends the panel's y, from 0 to 2, along +z. Starting at z = -1 therefore
    // centres the plate on z = 0.
    MeshBuilder b;
    // Lying flat: the panel's height runs along z.
    b.Add(StripedPanel(2.4f, 2.f, 0.14f, 0.4f, colors::kHazardYellow, colors::kInk),
          Place({0.f, 0.07f, -1.f}, {90.f, 0.f, 0.f}));
    return b.Build();
  });
}

std::shared_ptr<eng::Mesh> CotterPostMesh() {
  return SharedMesh("Art/Meshes/Obstacle/CotterPost", [] {
    MeshBuilder b;
    b.Add(Cylinder(0.62f, 0.16f, 32), Place({0.f, 0.08f, 0.f}), colors::kMetalDark);
    b.Add(Torus(0.62f, 0.06f, 40, 8), Place({0.f, 0.12f, 0.f}), colors::kHazardYellow);
    b.Add(Cylinder(0.16f, 1.9f, 20), Place({0.f, 1.05f, 0.f}), colors::kMetal);
    return b.Build();
  });
}

std::shared_ptr<eng::Mesh> CotterBarMesh() {
  return SharedMesh("Art/Meshes/Obstacle/CotterBar", [] {
    MeshBuilder b;
    constexpr float kHalf = 1.45f;
    // A panel's y starts at 0, so it is lowered by half its 0.22 height to centre the bar on the
    // origin, the point it turns about.
    b.Add(StripedPanel(2.f * kHalf, 0.22f, 0.16f, 0.3f, colors::kHazardYellow, colors::kInk),
          Place({0.f, -0.11f, 0.f}));
    b.Add(Cylinder(0.24f, 0.3f, 24), Place({0.f, 0.f, 0.f}, {90.f, 0.f, 0.f}), colors::kMetal);
    // A saw at each end, facing the runner.
    Geometry saw = Extrude(StarOutline(12, 0.34f, 0.26f), 0.05f);
    for (float side : {-1.f, 1.f}) {
      // Shifted towards -z so the saw stands in front of the bar, whose front face is at z =
      // -0.08.
      b.Add(saw, Place({side * kHalf, 0.f, -0.1f}), colors::kDanger);
      b.Add(Cylinder(0.09f, 0.16f, 16), Place({side * kHalf, 0.f, -0.1f}, {90.f, 0.f, 0.f}),
            colors::kMetal);
    }
    return b.Build();
  });
}

std::shared_ptr<eng::Mesh> SlimeMesh() {
  return SharedMesh("Art/Meshes/Obstacle/Slime", [] {
    MeshBuilder b;
    // The deformation below counts on radius 1, where p.y runs from -1 to 1.
    Geometry blob = Sphere(1.f, 24, 14);
    // A lumpy dome: flattened underneath, wider than tall.
    Deform(blob, [](const Vec3& p) {
      float a = std::atan2(p.z, p.x);
      // Five whole waves fit round the blob, so nothing jumps where the angle wraps from pi to
      // -pi. The last factor fades the lumps to nothing at the poles, where the angle has no
      // meaning.
      float lump = 1.f + 0.07f * std::sin(5.f * a) * (1.f - p.y * p.y);
      // The lower half is pressed to 0.18 of its depth. After the scale and lift below, the bottom
      // lands at 0.8 * -0.18 + 0.16 = 0.016, just above the ground, and the top at 0.96.
      float y = p.y < 0.f ? 0.18f * p.y : p.y;
      return Vec3(1.2f * lump * p.x, 0.8f * y + 0.16f, 1.f * lump * p.z);
    });
    // Has to come after Deform, because the shading picks its tone from the deformed normals.
    ColorBy(blob, [](const Vec3&, const Vec3& n, const Vec2&) {
      return Shade(colors::kSlime, n.y > 0.6f ? 0.25f : (n.y < -0.3f ? -0.25f : 0.f));
    });
    b.Add(blob);
    // Bubbles and drips in lighter and darker greens.
    const Vec3 bubbles[] = {{0.5f, 0.75f, -0.3f}, {-0.6f, 0.6f, 0.35f}, {0.1f, 0.93f, 0.3f}};
    for (const Vec3& p : bubbles) b.Add(Sphere(0.1f, 8, 5), Place(p), Shade(colors::kSlime, 0.55f));
    for (int i = 0; i < 6; ++i) {
      // The drips follow an oval of 1.25 by 1.05, a little outside the blob's own 1.2 by 1.
      float a = kTau * float(i) / 6.f + 0.4f;
      b.Add(Sphere(0.22f, 8, 4),
            Place({1.25f * std::cos(a), 0.06f, 1.05f * std::sin(a)}, Vec3(0.f),
                  Vec3(1.f, 0.35f, 1.f)),
            Shade(colors::kSlime, -0.1f));
    }
    // Cross little eyes on the front.
    for (float side : {-1.f, 1.f}) {
      b.Add(Sphere(0.16f, 10, 6), Place({side * 0.32f, 0.7f, -0.78f}), colors::kWhite);
      // The pupil reaches z = -1 while the white ends at -0.94, so it shows in front instead of
      // being buried.
      b.Add(Sphere(0.08f, 8, 5), Place({side * 0.3f, 0.68f, -0.92f}), colors::kInk);
      b.Add(RoundedBox({0.3f, 0.06f, 0.06f}, 0.025f, 0),
            Place({side * 0.32f, 0.9f, -0.84f}, {0.f, 0.f, side * -20.f}), colors::kInk);
    }
    return b.Build();
  });
}

std::shared_ptr<eng::Mesh> RampMesh() {
  return SharedMesh("Art/Meshes/Ramp", [] {
    MeshBuilder b;
    // Slices across the slope in alternating colours; each is a trapezoid in (z, y) extruded
    // along x (turning +90 about y takes the extrusion's z to x and its x to -z).
    constexpr int kSlices = 8;
    // Keeps the front edge from tapering to nothing, which would make two corners of the first
    // slice's outline coincide.
    constexpr float kLip = 0.04f;
    // Runs from 0.04 at z = 0 to 1 at z = 4. Halfway it gives 0.52, the height at which the side
    // rails are centred.
    auto height = [](float z) { return kLip + (kRampHeight - kLip) * z / kRampLength; };
    for (int i = 0; i < kSlices; ++i) {
      // Each slice is 0.5 long, so i = 3 covers 1.5 to 2. These lengths start from the low edge,
      // and the placement below moves them back by 2 to centre the ramp on z = 0.
      float z0 = kRampLength * float(i) / kSlices, z1 = kRampLength * float(i + 1) / kSlices;
      std::vector<Vec2> outline = {{-z0, 0.f}, {-z1, 0.f}, {-z1, height(z1)}, {-z0, height(z0)}};
      Color c = i % 2 ? colors::kWhite : Rgb(60, 196, 230);
      b.Add(Extrude(outline, kRampWidth), Place({0.f, 0.f, -0.5f * kRampLength}, {0.f, 90.f, 0.f}),
            c);
    }
    // Side rails along the slope's edges, inside its width.
    const float slope = eng::math::kRad2Deg * std::atan2(kRampHeight, kRampLength);
    for (float side : {-1.f, 1.f})
      b.Add(RoundedBox({0.12f, 0.12f, 3.8f}, 0.05f, 2),
            Place({side * (0.5f * kRampWidth - 0.06f), 0.52f, 0.f}, {-slope, 0.f, 0.f}),
            colors::kHazardYellow);
    return b.Build();
  });
}

std::shared_ptr<eng::Mesh> HazardMesh() {
  return SharedMesh("Art/Meshes/Hazard", [] {
    MeshBuilder b;
    b.Add(RoundedBox({kHazardWidth, 0.08f, kHazardDepth}, 0.03f, 2), Place({0.f, 0.04f, 0.f}),
          colors::kMetalDark);
    // Each strip's centre is pulled in by half its own 0.14 depth, at z = 0.43 either way, so its
    // outer face ends flush with the base at 0.5.
    for (float side : {-1.f, 1.f})
      b.Add(StripedPanel(kHazardWidth, 0.12f, 0.14f, 0.25f, colors::kHazardYellow, colors::kInk),
            Place({0.f, 0.f, side * 0.5f * (kHazardDepth - 0.14f)}));
    // Two staggered rows of spikes in the slot.
    Geometry spike = Tinted(Cone(0.1f, 0.34f, 12), colors::kMetal);
    for (int row = 0; row < 2; ++row)
      for (int i = 0; i < 7; ++i) {
        // The front row runs from -1.2 to 1.2, and the back row is shifted by half a step to start
        // at -1.
        float x = -1.2f + 0.4f * float(i) + (row ? 0.2f : 0.f);
        // Drops the back row's seventh spike, which would stand at x = 1.4, leaving 7 in front and
        // 6 behind.
        if (x > 1.3f) continue;
        b.Add(spike, Place({x, 0.25f, row ? 0.15f : -0.15f}));
      }
    return b.Build();
  });
}

// --- models ---------------------------------------------------------------------------------

void BuildObstacle(ModelBuilder& b, const ObstacleKind& kind) {
  const std::string name = kind.name;
  eng::GameObject* root = b.root();
  auto vc = [] { return MaterialList{VertexColorMaterial()}; };
  eng::GameObject* moving = nullptr;
  // `name` is a std::string, so this compares text and not pointers. A name that matches no branch
  // falls through to the slime at the end, so a new kind needs its own branch.
  if (name == "Static") {
    moving = b.Part("Moving", StaticMesh(), vc());
    Shadowed(moving);
    AddBox(root, {0.f, 0.6f, 0.f}, {3.1f, 1.2f, 0.6f});
  } else if (name == "Drill") {
    b.Draw(root, DrillCageMesh(), vc());
    // An empty pivot on the cage's axis: turning it carries the three bits round together.
    moving = b.Pivot("Moving", nullptr, {0.f, 0.35f, 0.f});
    for (int i = 0; i < kDrillBitCount; ++i) {
      float a = kTau * float(i) / float(kDrillBitCount);
      Shadowed(b.Part("Bit" + std::to_string(i), DrillBitMesh(0), vc(), moving,
                      {0.55f * std::cos(a), 0.f, 0.55f * std::sin(a)}));
    }
    // The root's mesh bounds: the cage holds the bits' whole sweep.
    eng::Bounds cage = DrillCageMesh()->bounds();
    AddBox(root, cage.center, cage.size);
  } else if (name == "Pendulum") {
    b.Draw(root, ArchMesh("PendulumArch", kPendulumArchHalf, kPendulumArchHeight), vc());
    // At rest the ball's centre is at 2.4 - 1.5 = 0.9. At 40 degrees it is about 0.96 to the side
    // and 1.25 up, which the box, 1.6 to each side and 0.28 to 1.88 high, has to cover.
    moving = b.Part("Moving", SpikedBallMesh(), vc(), nullptr, {0.f, 2.4f, 0.f});
    Shadowed(moving);
    // The ball's swing (40 degrees each way on a 1.5 rod) between the posts.
    AddBox(root, {0.f, 1.08f, 0.f}, {3.2f, 1.6f, 0.9f});
  } else if (name == "Squash") {
    b.Draw(root, PressFrameMesh(), vc());
    b.Part("Base", PressBaseMesh(), vc());
    moving = b.Part("Moving", PressHeadMesh(), vc());
    Shadowed(moving);
    // Under the press, where it lands.
    AddBox(root, {0.f, 0.7f, 0.f}, {2.f, 1.4f, 1.6f});
  } else if (name == "Cotter") {
    b.Draw(root, CotterPostMesh(), vc());
    // The hub sits in front of the post so the bar can turn past it. The saws reach 1.45 + 0.34 =
    // 1.79 from the hub, so at their lowest they are at 0.11, still above the ground.
    moving = b.Part("Moving", CotterBarMesh(), vc(), nullptr, {0.f, 1.9f, -0.3f});
    // The low half of the bar's turn, where figures run.
    AddBox(root, {0.f, 0.95f, -0.3f}, {3.6f, 1.7f, 0.5f});
  } else {  // Sumuk
    moving = b.Part("Moving", SlimeMesh(), vc());
    Shadowed(moving);
    AddBox(root, {0.f, 0.6f, 0.f}, {2.5f, 1.2f, 2.1f});
  }
  // Looks at the first character, so an empty name adds no Animator. The pointer itself must not
  // be null.
  if (*kind.bool_name)
    AddAnimator(root, game_anim::kObstacleController, {BoolParameter(kind.bool_name)});
}

}  // namespace

const std::vector<ObstacleKind>& ObstacleKinds() {
  // The first name goes into the prefab path and root name, the second into the Animator. They
  // differ in the last entry, so one cannot stand in for the other.
  static const std::vector<ObstacleKind> kinds = {
      {"Static", ""},       {"Drill", "Drill"},   {"Pendulum", "Pendulum"},
      {"Squash", "Squash"}, {"Cotter", "Cotter"}, {"Sumuk", "Sümük"},
  };
  return kinds;
}

Geometry StripedPanel(float w, float h, float depth, float band, const Color& a, const Color& b) {
  // Bands between the lines x + y = c, so the stripes lean at 45 degrees.
  const std::vector<Vec2> rect = {{-0.5f * w, 0.f}, {0.5f * w, 0.f}, {0.5f * w, h}, {-0.5f * w, h}};
  Geometry out;
  const Vec2 n(1.f, 1.f);
  // Over the panel x + y runs from -w/2 to w/2 + h. For w = 3, h = 0.8 and band = 0.36 that gives
  // bands -6 to 7; those wholly outside are clipped away and skipped.
  int first = int(std::floor(-0.5f * w / band)) - 1, last = int(std::ceil((0.5f * w + h) / band));
  for (int i = first; i <= last; ++i) {
    std::vector<Vec2> piece = ClipHalf(rect, n, float(i + 1) * band);
    // The negated normal turns the test round, keeping x + y >= i * band. Together with the clip
    // above, that leaves just band i.
    piece = ClipHalf(piece, -n, -float(i) * band);
    // Skip slivers at the corners.
    float area = 0.f;
    for (size_t k = 0; k < piece.size(); ++k) {
      const Vec2 &p = piece[k], &q = piece[(k + 1) % piece.size()];
      // The shoelace sum gives twice the signed area, so the cutoff below stands for an area of
      // 5e-5 whichever way the corners run.
      area += p.x * q.y - q.x * p.y;
    }
    if (piece.size() < 3 || std::abs(area) < 1e-4f) continue;
    Geometry g = Extrude(piece, depth);
    // In C++ -3 % 2 is -1; adding 2 before the second remainder gives 1, so the colours keep
    // alternating through the negative bands.
    g.Tint((i % 2 + 2) % 2 ? b : a);
    out.Append(g);
  }
  return out;
}

std::shared_ptr<eng::Mesh> DrillBitMesh(int shape) {
  // The shape is part of the path, so each one has its own mesh. Values other than 0 and 1 build
  // the auger.
  return SharedMesh("Art/Meshes/DrillBit/" + std::to_string(shape), [shape] {
    MeshBuilder b;
    b.Add(Cylinder(0.17f, 0.14f, 16), Place({0.f, 0.07f, 0.f}), colors::kHazardYellow);
    if (shape == 0) {
      // Twist drill: a cone with three spiral flutes.
      std::vector<Vec2> profile;
      for (int i = 0; i <= 8; ++i) {
        float t = float(i) / 8.f;
        // The radius goes from 0.21 at the base through 0.16 halfway up to exactly 0 at y = 1.29;
        // dropping the 0.01 at the last point closes the tip.
        profile.push_back({0.2f * (1.f - t * t) + (i == 8 ? 0.f : 0.01f), 0.14f + 1.15f * t});
      }
      // Starts the outline on the axis, so the lathe also makes the flat underside.
      profile.insert(profile.begin(), Vec2(0.f, 0.14f));
      Geometry g = Lathe(profile, {18, 60.f, false});
      Deform(g, [](const Vec3& p) {
        // Three whole waves round the axis make the flutes and leave no seam where the angle
        // wraps. The p.y term shifts them with height, which winds them into a spiral.
        float a = std::atan2(p.z, p.x), s = 1.f + 0.22f * std::sin(3.f * a + 9.f * p.y);
        return Vec3(p.x * s, p.y, p.z * s);
      });
      b.Add(g, colors::kMetal);
    } else if (shape == 1) {
      // Step drill: shrinking tiers to a point.
      b.Add(Lathe({{0.f, 0.14f},
                   {0.24f, 0.14f},
                   {0.24f, 0.4f},
                   {0.18f, 0.44f},
                   {0.18f, 0.7f},
                   {0.12f, 0.74f},
                   {0.12f, 1.f},
                   {0.06f, 1.04f},
                   {0.f, 1.32f}},
                  {28, 40.f, false}),
            colors::kMetal);
    } else {
      // Auger: a shaft wound with a screw thread.
      b.Add(Cylinder(0.07f, 1.1f, 16), Place({0.f, 0.69f, 0.f}), colors::kMetalDark);
      b.Add(Cone(0.07f, 0.12f, 16), Place({0.f, 1.24f, 0.f}), colors::kMetalDark);
      std::vector<Vec3> path;
      std::vector<float> radii;
      for (int i = 0; i <= 54; ++i) {
        // Three turns in 54 steps, or 20 degrees a step. At i = 18 the path has made one turn,
        // with r about 0.173 and y about 0.533.
        float t = float(i) / 54.f, a = 3.f * kTau * t;
        float r = 0.2f - 0.08f * t;
        path.push_back({r * std::cos(a), 0.2f + 1.f * t, r * std::sin(a)});
        // Zero radius at both ends tapers the thread to a point instead of leaving an open tube.
        radii.push_back(i == 0 || i == 54 ? 0.f : 0.05f);
      }
      b.Add(Tube(path, radii, 8), colors::kMetal);
    }
    return b.Build();
  });
}

// Sets just the name and type; the starting value stays at the struct's default.
eng::AnimatorParameter BoolParameter(const std::string& name) {
  eng::AnimatorParameter p;
  p.name = name;
  p.type = eng::AnimatorParameterType::kBool;
  return p;
}

eng::AnimatorParameter TriggerParameter(const std::string& name) {
  eng::AnimatorParameter p;
  p.name = name;
  p.type = eng::AnimatorParameterType::kTrigger;
  return p;
}

eng::Animator* AddAnimator(eng::GameObject* on, const std::string& controller,
                           std::vector<eng::AnimatorParameter> parameters) {
  // Adds a fresh pair on each call without looking for an existing one, so call it once per
  // object.
  auto* animator = on->AddComponent<eng::Animator>();
  animator->controller = controller;
  animator->parameters = std::move(parameters);
  on->AddComponent<eng::AnimatorPoser>();
  return animator;
}

void RegisterHazardModels() {
  // Every mesh is made here, before any model is built, so copies share them.
  for (int s = 0; s < kDrillBitShapes; ++s) DrillBitMesh(s);
  // Called for their effect on SharedMesh's registry; the returned pointers are not needed here.
  StaticMesh(), DrillCageMesh(), SpikedBallMesh(), PressFrameMesh(), PressHeadMesh();
  PressBaseMesh(), CotterPostMesh(), CotterBarMesh(), SlimeMesh();
  ArchMesh("PendulumArch", kPendulumArchHalf, kPendulumArchHeight);
  // `kind` is captured by copy, so the builder does not depend on the loop variable.
  for (const ObstacleKind& kind : ObstacleKinds())
    RegisterModel(std::string("Art/Obstacle/") + kind.name, kind.name,
                  [kind](ModelBuilder& b) { BuildObstacle(b, kind); });
  auto ramp = RampMesh(), hazard = HazardMesh();
  RegisterModel("Art/Ramp", "Ramp", [ramp](ModelBuilder& b) {
    b.Draw(b.root(), ramp, {VertexColorMaterial()});
    // Centre 0.6 and height 1.2 make the box run from the ground to 0.2 above the ramp's high end.
    AddBox(b.root(), {0.f, 0.5f * kRampHeight + 0.1f, 0.f},
           {kRampWidth, kRampHeight + 0.2f, kRampLength});
  });
  RegisterModel("Art/Hazard", "Hazard", [hazard](ModelBuilder& b) {
    b.Draw(b.root(), hazard, {VertexColorMaterial()});
    AddBox(b.root(), {0.f, 0.4f, 0.f}, {kHazardWidth, 0.8f, kHazardDepth});
  });
}

}  // namespace art
