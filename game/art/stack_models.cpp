// The stack chapter's cups, garnishes, gates, hazards, boards and the café door.
#include "game/art/stack_models.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/resources/asset.h"
#include "game/art/anim/anim_clips.h"
#include "game/art/hazard_models.h"
#include "game/art/model_builder.h"
#include "game/art/palette.h"
#include "game/art/primitives.h"
#include "game/art/prop_models.h"

namespace art {
namespace {

constexpr float kPi = eng::math::kPi;
// Liquids fill these mesh heights (the game's fill values).
constexpr float kCavityBottom = -0.5f;
constexpr float kCavityTop = 0.5f;
// The liquid's outline is pulled in from the glass wall and floor by this much. Without the gap
// the two surfaces would coincide and flicker against one another.
constexpr float kLiquidGap = 0.008f;
// Cups and glasses below this size on screen draw their coarse cut.
constexpr float kCupLodPixels = 110.f;

const Color kGold = Rgb(255, 200, 40);
const Color kChocolate = Rgb(120, 66, 40);
const Color kCherry = Rgb(226, 30, 58);
const Color kMint = Rgb(70, 196, 96);
const Color kIce = Rgb(214, 242, 255);
const Color kPink = Rgb(255, 120, 170);
const Color kAqua = Rgb(60, 196, 230);
const Color kSunny = Rgb(255, 196, 40);

// Far down the chain a garnish is a few pixels: every kind draws one shared dab of cream
// there, so the far ones cost one small draw between them.
constexpr float kGarnishFarPixels = 14.f;

// Built once under a fixed path, so garnishes that switch to it share the same mesh object. The
// ball spans about -0.03 to 0.23 in height, close to where a garnish rests on its origin.
std::shared_ptr<eng::Mesh> FarGarnishMesh() {
  return SharedMesh("Art/Meshes/Garnish/Far", [] {
    MeshBuilder b;
    b.Add(Sphere(0.13f, 6, 3), Place({0.f, 0.1f, 0.f}), colors::kCream);
    return b.Build();
  });
}

// Runs `make` on the first request for `path` and attaches the far dab as the coarse level. `make`
// is captured by reference, so it is valid just for the length of this call and must not be kept
// for later. Meshes built here should stay in one submesh, because AddGarnishes hands them a
// single material and the far dab has one submesh too.
std::shared_ptr<eng::Mesh> GarnishShared(const std::string& path,
                                         const std::function<std::shared_ptr<eng::Mesh>()>& make) {
  return SharedMesh(path, [&make] {
    auto mesh = make();
    mesh->set_lods({{FarGarnishMesh(), kGarnishFarPixels}});
    return mesh;
  });
}

// One recipe's glass: a lathe wall (outer from the foot up, inner from the rim down to the
// cavity floor), the liquid's outline inside it, a tint, and where its garnishes go.
struct GlassShape {
  std::vector<Vec2> outer;  // (radius, height), foot to rim
  std::vector<Vec2> inner;  // rim down to (r, kCavityBottom), without the axis point
  float foot;               // lowest height
  float rim;                // highest height
  Color tint;               // the glass
  Color trim;               // its opaque parts
  Color drink;              // the recipe's drink it comes filled with
};

// The table is built on the first call and lives until the program ends, so the returned reference
// may be kept. In each row the last outer point and the first inner point share the height given
// as `rim`, and the inner wall ends at kCavityBottom. BuildGlass, LiquidInside and GarnishSpot
// rely on this.
const GlassShape& ShapeOf(int recipe) {
  static const GlassShape shapes[kCupRecipes] = {
      // 0: a sundae tulip on a short stem.
      {{{0.f, -0.98f},
        {0.34f, -0.98f},
        {0.35f, -0.94f},
        {0.08f, -0.88f},
        {0.06f, -0.72f},
        {0.09f, -0.6f},
        {0.22f, -0.52f},
        {0.4f, -0.28f},
        {0.5f, 0.08f},
        {0.48f, 0.4f},
        {0.53f, 0.62f}},
       {{0.5f, 0.62f},
        {0.45f, 0.4f},
        {0.47f, 0.08f},
        {0.37f, -0.26f},
        {0.19f, -0.47f},
        {0.08f, kCavityBottom}},
       -0.98f,
       0.62f,
       Rgb(255, 200, 222, 0.38f),
       kPink,
       Rgb(255, 130, 170)},
      // 1: a tall straight highball with a thick base.
      {{{0.f, -0.66f}, {0.37f, -0.66f}, {0.39f, -0.62f}, {0.42f, 0.8f}},
       {{0.39f, 0.8f}, {0.36f, -0.44f}, {0.3f, kCavityBottom}},
       -0.66f,
       0.8f,
       Rgb(190, 238, 255, 0.36f),
       kAqua,
       Rgb(70, 190, 255)},
      // 2: a squat jar with rounded shoulders and a threaded neck.
      {{{0.f, -0.6f},
        {0.44f, -0.6f},
        {0.5f, -0.52f},
        {0.52f, 0.2f},
        {0.47f, 0.42f},
        {0.43f, 0.48f},
        {0.43f, 0.64f}},
       {{0.4f, 0.64f},
        {0.4f, 0.48f},
        {0.44f, 0.4f},
        {0.48f, 0.2f},
        {0.46f, -0.46f},
        {0.4f, kCavityBottom}},
       -0.6f,
       0.64f,
       Rgb(255, 240, 180, 0.36f),
       kSunny,
       Rgb(255, 160, 50)},
  };
  // The index is not checked: it must be 0 to kCupRecipes - 1. GarnishSpot also takes recipe -1
  // for the plain cup, so it tests the sign before calling here.
  return shapes[recipe];
}

// Radius of a wall outline (ordered by height either way) at height y.
float RadiusAt(const std::vector<Vec2>& wall, float y) {
  // Takes the first segment that spans y and interpolates along it. For recipe 1's inner wall at y
  // = 0.5 that is (0.39, 0.8) to (0.36, -0.44): the fraction is 0.3 / 1.24 = 0.242, so the radius
  // is about 0.383. The wall must hold at least one point.
  for (size_t i = 0; i + 1 < wall.size(); ++i) {
    Vec2 a = wall[i], b = wall[i + 1];
    // The product is zero or negative when y lies between the two heights, whichever comes first,
    // so walls may run up or down. Level segments are skipped because the interpolation divides by
    // their height difference.
    if ((y - a.y) * (y - b.y) <= 0.f && a.y != b.y)
      return a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
  }
  // A height that no segment spans gets the radius of the last point in the list, not of the
  // nearest one.
  return wall.back().x;
}

// The liquid inside an inner wall, from the cavity floor to kCavityTop.
Geometry LiquidInside(const std::vector<Vec2>& inner, int segments) {
  // The profile starts and ends on the axis, so the turned shape is a closed body with a floor and
  // a flat top.
  std::vector<Vec2> profile = {{0.f, kCavityBottom + kLiquidGap}};
  // The inner wall is stored rim first, so it is walked backwards to go from the floor up. Points
  // at or above the fill top are dropped, and the floor point is raised from -0.5 to -0.492 to
  // level with the starting point.
  for (auto it = inner.rbegin(); it != inner.rend(); ++it)
    if (it->y < kCavityTop)
      profile.push_back({it->x - kLiquidGap, std::max(it->y, kCavityBottom + kLiquidGap)});
  // The wall rarely has a point exactly at the top, so its radius there is interpolated. For
  // recipe 0 it falls between (0.5, 0.62) and (0.45, 0.4), giving about 0.473, or 0.465 after the
  // gap.
  profile.push_back({RadiusAt(inner, kCavityTop) - kLiquidGap, kCavityTop});
  profile.push_back({0.f, kCavityTop});
  return Lathe(profile, {segments, 50.f, true});
}

// Submesh 0 is the clear wall, 1 the liquid and 2 the opaque trim. The cup models pass their
// materials in this order and GlassPicture picks submeshes by these numbers, so a change here must
// be made in those places too.
std::shared_ptr<eng::Mesh> BuildGlass(int recipe, int segments, const std::string& name) {
  const GlassShape& s = ShapeOf(recipe);
  std::vector<Vec2> wall = s.outer;
  // Outer wall up, inner wall down, then the cavity floor's centre: one outline from axis to axis,
  // which gives the glass real thickness and a closed bottom.
  wall.insert(wall.end(), s.inner.begin(), s.inner.end());
  wall.push_back({0.f, kCavityBottom});
  MeshBuilder b;
  b.Add(Lathe(wall, {segments, 50.f, true}), colors::kWhite, 0);
  b.Add(LiquidInside(s.inner, segments), colors::kWhite, 1);
  // Opaque trim, so the three read apart even where the glass shows little.
  const float rim_r = 0.5f * (s.outer.back().x + s.inner.front().x);
  // The ring sits on the middle of the wall's thickness and covers the edge where the outer and
  // inner outlines meet. For recipe 0 its radius is (0.53 + 0.5) / 2 = 0.515.
  b.Add(Torus(rim_r, 0.035f, segments, 5), Place({0.f, s.rim, 0.f}), s.trim, 2);
  // The stem gets half the segments but never fewer than 8, so it stays round in the far cut: 24
  // gives 12, while 10 gives 8 rather than 5.
  const int coarse = std::max(8, segments / 2);
  // The coloured stem follows the glass foot slightly larger, 0.36 against 0.34 at the base and
  // 0.01 lower, so it encloses the clear stem instead of sharing its surface.
  if (recipe == 0) {
    // Stem and foot in colour.
    b.Add(Lathe({{0.f, -0.99f},
                 {0.36f, -0.99f},
                 {0.37f, -0.95f},
                 {0.1f, -0.89f},
                 {0.075f, -0.7f},
                 {0.11f, -0.58f},
                 {0.f, -0.56f}},
                {coarse, 50.f, true}),
          s.trim, 2);
  } else if (recipe == 1) {
    // The band radius is read from the outer wall at its own height, since the highball widens
    // upward: about 0.409 at y = 0.3, plus 0.006 to stand proud of the glass.
    for (float y : {0.3f, 0.52f})
      b.Add(Torus(RadiusAt(s.outer, y) + 0.006f, 0.028f, segments, 4), Place({0.f, y, 0.f}), s.trim,
            2);
  } else {
    // Screw band at the neck and a handle on the +x side.
    b.Add(Lathe({{0.42f, 0.5f}, {0.47f, 0.5f}, {0.47f, 0.66f}, {0.42f, 0.66f}},
                {segments, 50.f, false}),
          s.trim, 2);
    // Both ends start a little inside the outer wall, for example 0.48 where the wall is about
    // 0.497 wide at y = 0.3, so the handle joins the jar without a gap.
    std::vector<Vec3> handle = SmoothCurve(
        std::vector<Vec3>{
            {0.48f, 0.3f, 0.f}, {0.72f, 0.24f, 0.f}, {0.74f, -0.16f, 0.f}, {0.5f, -0.28f, 0.f}},
        3);
    // SmoothCurve returns more points than it is given, so the radius list is sized from its
    // result to keep one radius for each point.
    b.Add(Tube(handle, std::vector<float>(handle.size(), 0.055f), 6), s.trim, 2);
  }
  return b.Build(name);
}

// ---- garnishes ------------------------------------------------------------------------------
// Each sized for a cup about one mesh unit across, its origin where it rests.

std::shared_ptr<eng::Mesh> StarMesh() {
  // The star is raised by its own outer radius, which keeps its points from dipping below the
  // origin it rests on.
  return GarnishShared("Art/Meshes/Garnish/Star", [] {
    MeshBuilder b;
    b.Add(Extrude(StarOutline(5, 0.24f, 0.11f), 0.08f, {0.025f, 1}), Place({0.f, 0.24f, 0.f}),
          kGold);
    return b.Build();
  });
}

// A bonbon in its twisted wrapper.
std::shared_ptr<eng::Mesh> BonMesh() {
  return GarnishShared("Art/Meshes/Garnish/Bon", [] {
    MeshBuilder b;
    b.Add(Sphere(0.13f, 10, 6), Place({0.f, 0.13f, 0.f}, Vec3(0.f), Vec3(1.15f, 1.f, 1.f)),
          Rgb(255, 90, 150));
    b.Add(Torus(0.1f, 0.025f, 10, 3), Place({0.f, 0.13f, 0.f}, {0.f, 0.f, 90.f}), colors::kWhite);
    // The two wrapper ends are the same cone turned opposite ways, so they mirror across the ball
    // with their narrow ends toward it.
    for (float side : {-1.f, 1.f})
      b.Add(Cone(0.08f, 0.14f, 8), Place({side * 0.2f, 0.13f, 0.f}, {0.f, 0.f, side * 90.f}),
            Rgb(255, 210, 90));
    return b.Build();
  });
}

// One leaf outline is reused three times as a fan. The right-hand Place acts first and slides the
// leaf by half its length, so its end sits on the origin; the left-hand one then turns it about
// that end.
std::shared_ptr<eng::Mesh> MintMesh() {
  return GarnishShared("Art/Meshes/Garnish/Nane", [] {
    MeshBuilder b;
    const Geometry leaf = Extrude(LeafOutline(0.3f, 0.15f, 10), 0.03f);
    // The lighter third leaf stands straight up between the other two. Each leaf is also 0.03
    // higher and tilted 10 degrees more than the one before, so they do not lie in the same plane.
    const float angles[] = {60.f, 120.f, 90.f};
    for (int i = 0; i < 3; ++i)
      b.Add(leaf,
            Place({0.f, 0.03f + 0.03f * float(i), 0.f}, {10.f * float(i), 0.f, angles[i]}) *
                Place({0.15f, 0.f, 0.f}),
            i == 2 ? Shade(kMint, 0.15f) : kMint);
    return b.Build();
  });
}

std::shared_ptr<eng::Mesh> CherryMesh() {
  return GarnishShared("Art/Meshes/Garnish/Kiraz", [] {
    MeshBuilder b;
    b.Add(Sphere(0.14f, 14, 9), Place({0.f, 0.13f, 0.f}, Vec3(0.f), Vec3(1.05f, 0.95f, 1.f)),
          kCherry);
    // The stem starts at 0.24, just under the fruit's top at about 0.263, so its open end is
    // buried in the cherry.
    std::vector<Vec3> stem = SmoothCurve(
        std::vector<Vec3>{{0.f, 0.24f, 0.f}, {0.03f, 0.36f, 0.f}, {0.1f, 0.44f, 0.f}}, 3);
    b.Add(Tube(stem, std::vector<float>(stem.size(), 0.016f), 5), colors::kLeafDark);
    return b.Build();
  });
}

std::shared_ptr<eng::Mesh> IceMesh() {
  return GarnishShared("Art/Meshes/Garnish/Buz", [] {
    MeshBuilder b;
    const Vec3 cubes[] = {{-0.14f, 0.f, 0.04f}, {0.13f, 0.02f, -0.06f}, {0.02f, 0.06f, 0.14f}};
    // The turns grow with the index (25, 50 and 75 degrees about y), so three copies of one box
    // read as loose cubes rather than a neat stack.
    for (int i = 0; i < 3; ++i)
      b.Add(RoundedBox(Vec3(0.2f), 0.04f, 1),
            Place(cubes[i], {12.f * float(i), 25.f * float(i + 1), 8.f}),
            i == 1 ? Shade(kIce, 0.3f) : kIce);
    return b.Build();
  });
}

// A whipped swirl: soft rings piled smaller and smaller up to a curled tip.
std::shared_ptr<eng::Mesh> CreamMesh() {
  return GarnishShared("Art/Meshes/Garnish/Krema", [] {
    MeshBuilder b;
    b.Add(Cylinder(0.36f, 0.1f, 12), Place({0.f, 0.05f, 0.f}), colors::kCream);
    // Each row is ring radius, tube radius and height. The rings overlap in height (-0.01 to 0.21,
    // 0.15 to 0.35, about 0.29 to 0.46), which leaves no gap between them. GarnishSpot depends on
    // this shape: it sizes the cream by its width of about 0.42 and rests toppings 0.4 above its
    // foot.
    const float rings[][3] = {{0.3f, 0.11f, 0.1f}, {0.21f, 0.1f, 0.25f}, {0.12f, 0.085f, 0.37f}};
    for (const auto& r : rings)
      b.Add(Torus(r[0], r[1], 10, 4), Place({0.f, r[2], 0.f}), colors::kCream);
    b.Add(Sphere(0.1f, 8, 4), Place({0.f, 0.42f, 0.f}), colors::kCream);
    b.Add(Cone(0.07f, 0.14f, 10), Place({0.02f, 0.48f, 0.f}, {0.f, 0.f, -25.f}), colors::kCream);
    return b.Build();
  });
}

std::shared_ptr<eng::Mesh> ChocolateMesh() {
  return GarnishShared("Art/Meshes/Garnish/Cikolata", [] {
    MeshBuilder b;
    // A square of a bar standing in the cream, and chips round it.
    b.Add(RoundedBox({0.26f, 0.3f, 0.06f}, 0.02f, 1), Place({0.f, 0.14f, 0.f}, {-12.f, 0.f, 14.f}),
          kChocolate);
    // The dark line uses the bar's own placement, so it follows the tilt. It is 0.01 wider and
    // 0.005 deeper than the bar, which makes it show on the faces instead of being hidden inside.
    b.Add(Box({0.27f, 0.02f, 0.065f}), Place({0.f, 0.14f, 0.f}, {-12.f, 0.f, 14.f}),
          Shade(kChocolate, -0.3f));
    const Vec3 chips[] = {{0.2f, 0.02f, -0.08f}, {-0.18f, 0.03f, -0.1f}, {0.06f, 0.02f, -0.2f}};
    for (const Vec3& at : chips) b.Add(Cone(0.05f, 0.07f, 6), Place(at), Shade(kChocolate, -0.15f));
    return b.Build();
  });
}

}  // namespace

// Slices stand upright (facing -z) with their middle over the origin, so they sit on a rim.
std::shared_ptr<eng::Mesh> SliceMesh(int shape) {
  // Shape 0 is the lemon and 1 the watermelon; any other number builds the strawberry, under a
  // path of its own. The number is part of the path, so the shapes do not replace one another.
  return GarnishShared("Art/Meshes/Garnish/Slice" + std::to_string(shape), [shape] {
    MeshBuilder b;
    if (shape == 0) {
      // A lemon wheel: rind, pith ring and segments.
      const Color rind = FruitColor(Fruits::limon);
      Geometry wheel = Cylinder(0.24f, 0.05f, 20);
      ColorBy(wheel, [rind](const Vec3& p, const Vec3& n, const Vec2&) {
        const float r = std::hypot(p.x, p.z);
        // The side wall is recognised by its normal, which has almost no y part, and takes the
        // rind colour before the radius bands are tried.
        if (std::fabs(n.y) < 0.5f || r > 0.21f) return rind;
        if (r > 0.18f) return colors::kWhite;
        const float a = std::atan2(p.z, p.x);
        return std::fabs(std::sin(4.f * a)) < 0.12f ? colors::kWhite : Shade(rind, 0.3f);
      });
      // Cylinder faces: caps carry the pattern; many rings would cost more than they show.
      b.Add(wheel, Place({0.f, 0.f, 0.f}, {90.f, 0.f, 0.f}));
      // This disc is 0.052 thick against the wheel's 0.05, so it stands 0.001 out of both faces
      // and covers the middle without sharing their plane.
      b.Add(Cylinder(0.15f, 0.052f, 8, Caps::kBoth), Place({0.f, 0.f, 0.f}, {90.f, 0.f, 0.f}),
            Shade(rind, 0.35f));
    } else if (shape == 1) {
      // A watermelon wedge: red flesh, white and green rind along the arc, dark seeds.
      const FruitLook& k = LookOf(Fruits::karpuz);
      // The outline is the wedge's tip followed by an arc of radius 0.3 centred on that tip. The
      // arc runs from 207 to 333 degrees, and its lowest point is at y = 0.18 - 0.3 = -0.12.
      std::vector<Vec2> outline = {{0.f, 0.18f}};
      for (int i = 0; i <= 10; ++i) {
        const float a = kPi * (1.15f + 0.7f * float(i) / 10.f);
        outline.push_back({0.3f * std::cos(a), 0.18f + 0.3f * std::sin(a)});
      }
      Geometry wedge = Extrude(outline, 0.06f);
      const Color flesh = k.inside, green = k.body;
      ColorBy(wedge, [flesh, green](const Vec3& p, const Vec3&, const Vec2&) {
        // The distance is measured from the wedge's tip, the same centre the arc was drawn from,
        // so the colour limits run parallel to the rind.
        const float r = std::hypot(p.x, p.y - 0.18f);
        return r > 0.27f ? green : r > 0.24f ? colors::kWhite : flesh;
      });
      b.Add(wedge, Place({0.f, 0.f, 0.f}));
      // The middle seed sits at y = 0.05 and the outer two at 0.034, in a shallow arch. At z =
      // -0.035 they are centred just in front of the flesh, whose front face is at -0.03.
      for (float x : {-0.08f, 0.f, 0.08f})
        b.Add(Sphere(0.02f, 5, 3),
              Place({x, 0.05f - 0.02f * std::fabs(x) * 10.f, -0.035f}, Vec3(0.f),
                    Vec3(0.7f, 1.2f, 0.5f)),
              colors::kInk);
    } else {
      // A strawberry half: heart-shaped, red with a pale core and seeds round the edge.
      const Color red = FruitColor(Fruits::cilek);
      Geometry half = Extrude(HeartOutline(0.4f, 24), 0.06f);
      ColorBy(half, [red](const Vec3& p, const Vec3& n, const Vec2&) {
        // The pale core is limited to the flat faces; without this test the rim of the slice could
        // pick it up as well.
        const bool face = std::fabs(n.z) > 0.6f;
        const float r = std::hypot(p.x * 1.2f, p.y + 0.02f);
        return face && r < 0.09f ? Rgb(255, 220, 220) : face && r < 0.13f ? Shade(red, 0.35f) : red;
      });
      b.Add(half, Place({0.f, 0.02f, 0.f}, {0.f, 0.f, 180.f}));
      b.Add(Extrude(LeafOutline(0.14f, 0.06f, 8), 0.02f), Place({0.f, 0.2f, 0.f}, {0.f, 0.f, 90.f}),
            colors::kLeaf);
    }
    return b.Build();
  });
}

// Umbrellas: origin at the stick's foot, in the drink; the canopy leans over +x.
std::shared_ptr<eng::Mesh> UmbrellaMesh(int shape) {
  return GarnishShared("Art/Meshes/Garnish/Umbrella" + std::to_string(shape), [shape] {
    struct Look {
      int panels;
      float radius, height;
      Color a, b;
    };
    // Indexed by `shape` without a check, so it must be 0 to kGarnishShapes - 1. Panel counts have
    // to be even: with an odd count the first and last panels would get the same colour side by
    // side.
    const Look looks[kGarnishShapes] = {{8, 0.34f, 0.14f, Rgb(255, 96, 150), colors::kWhite},
                                        {6, 0.3f, 0.2f, Rgb(60, 170, 255), Rgb(255, 220, 60)},
                                        {10, 0.38f, 0.09f, Rgb(110, 210, 80), Rgb(255, 150, 50)}};
    const Look& l = looks[shape];
    MeshBuilder b;
    const float stick = 0.62f;
    // The stick, canopy and knob all go through this one lean about the foot, so they stay in
    // line. At 18 degrees the top of the stick ends about 0.19 toward +x.
    const glm::mat4 lean = Place(Vec3(0.f), {0.f, 0.f, -18.f});
    b.Add(Cylinder(0.018f, stick, 5), lean * Place({0.f, 0.5f * stick, 0.f}), Rgb(240, 210, 160));
    // Two segments per panel, so panel borders can fall on the cone's own edges.
    Geometry canopy = Cone(l.radius, l.height, l.panels * 2);
    const int panels = l.panels;
    const Color ca = l.a, cb = l.b;
    ColorBy(canopy, [panels, ca, cb](const Vec3& p, const Vec3&, const Vec2&) {
      const float a = std::atan2(p.z, p.x) + kPi;
      // The angle becomes a panel number and odd and even ones alternate. The extra 0.25 keeps
      // points on a border away from the rounding edge: panel 3 comes out as 3.25, so a tiny error
      // cannot turn it into 2. At a full turn 8 panels give 8, even like panel 0, so the seam
      // matches.
      return int(a / (2.f * kPi) * float(panels) + 0.25f) % 2 ? ca : cb;
    });
    b.Add(canopy, lean * Place({0.f, stick - 0.04f, 0.f}));
    // Same placement as the canopy plus its height, which puts the knob on the cone's tip for each
    // look.
    b.Add(Sphere(0.03f, 6, 4), lean * Place({0.f, stick + l.height - 0.04f, 0.f}), ca);
    return b.Build();
  });
}

// Straws: origin at the straw's foot inside the cup, rising past the rim.
std::shared_ptr<eng::Mesh> StrawMesh(int shape) {
  return GarnishShared("Art/Meshes/Garnish/Straw" + std::to_string(shape), [shape] {
    std::vector<Vec3> path;
    Color a, c;
    if (shape == 0) {
      // Straight, tilted a little, red and white stripes.
      for (int i = 0; i <= 8; ++i)
        path.push_back({0.12f * float(i) / 8.f, 1.15f * float(i) / 8.f, 0.f});
      a = Rgb(245, 60, 70), c = colors::kWhite;
    } else if (shape == 1) {
      // A bendy straw: up, a ribbed elbow, then out over the rim.
      path = SmoothCurve(std::vector<Vec3>{{0.f, 0.f, 0.f},
                                           {0.02f, 0.8f, 0.f},
                                           {0.06f, 0.98f, 0.f},
                                           {0.2f, 1.08f, 0.f},
                                           {0.4f, 1.12f, 0.f}},
                         3);
      a = Rgb(70, 160, 255), c = colors::kWhite;
    } else {
      // Curly: straight in the drink, then two coils round its own line above the rim.
      for (int i = 0; i <= 4; ++i) path.push_back({0.08f, 0.12f * float(i), 0.f});
      // Counting starts at 1 because the straight part already ends at (0.08, 0.48, 0), which is
      // where step 0 would fall; a repeated point would leave a piece of tube with no direction.
      // The 24 steps of 30 degrees make the two turns while the height rises from 0.48 to 1.08.
      for (int i = 1; i <= 24; ++i) {
        const float ang = 4.f * kPi * float(i) / 24.f;
        path.push_back(
            {0.08f * std::cos(ang), 0.48f + 0.6f * float(i) / 24.f, 0.08f * std::sin(ang)});
      }
      a = Rgb(120, 220, 90), c = Rgb(255, 240, 120);
    }
    Geometry g = Tube(path, std::vector<float>(path.size(), 0.038f), 6);
    const Color ca = a, cc = c;
    ColorBy(g, [ca, cc](const Vec3& p, const Vec3&, const Vec2&) {
      // Stripes are bands 0.09 high. The floor must come before the cast: at y = -0.02 it gives
      // -1, which is odd and takes the first colour, while a plain cast would give 0 and make one
      // band double height across the origin.
      return int(std::floor(p.y / 0.09f)) % 2 ? ca : cc;
    });
    MeshBuilder b;
    b.Add(g);
    return b.Build();
  });
}

// The near cut has 24 segments and the far one 10. Both come from BuildGlass, so their submeshes
// are in the same order and one material list suits both.
std::shared_ptr<eng::Mesh> RecipeGlassMesh(int recipe) {
  const std::string name = "Art/Meshes/Glass" + std::to_string(recipe);
  return SharedMesh(name, [recipe, name] {
    auto mesh = BuildGlass(recipe, 24, name);
    mesh->set_lods({{BuildGlass(recipe, 10, name + "/Lod1"), kCupLodPixels}});
    return mesh;
  });
}

namespace {

// The number is the garnish's identity throughout: kGarnishNames, GarnishSpot and the gates'
// picture scales use the same order, so a new kind must be added to them together. Slices,
// umbrellas and straws use their shape 0 here. Anything outside 0 to 8 gives the straw.
std::shared_ptr<eng::Mesh> GarnishMesh(int d) {
  switch (d) {
    case 0:
      return StarMesh();
    case 1:
      return BonMesh();
    case 2:
      return MintMesh();
    case 3:
      return CherryMesh();
    case 4:
      return IceMesh();
    case 5:
      return CreamMesh();
    case 6:
      return ChocolateMesh();
    case 7:
      return SliceMesh(0);
    case 8:
      return UmbrellaMesh(0);
    default:
      return StrawMesh(0);
  }
}

// Placement relative to the holder, with the turn in degrees. Entries that leave out the turn or
// scale get no turn and full size.
struct Spot {
  Vec3 at;
  Vec3 euler{0.f};
  float scale = 1.f;
};

// Where each garnish sits on a glass (or on the plain cup, recipe -1), in the model's mesh
// units. Toppings go on the cream for the cream recipes, on the ice for the iced one, and on the
// drink's surface for the plain cup, which has no rules.
Spot GarnishSpot(int recipe, int d) {
  const float surface = kCavityTop;
  // Recipe -1 has no row in the shape table, so its measures are written out here and the table is
  // read just for 0 and up.
  const float rim = recipe < 0 ? 0.55f : ShapeOf(recipe).rim;
  const float rim_r = recipe < 0 ? 0.5f : RadiusAt(ShapeOf(recipe).outer, rim) - 0.02f;
  // Fits the cream to the opening at the drink's surface, as the swirl is about 0.42 in radius.
  // Recipe 0 opens to about 0.473, so its cream is scaled by 1.13; recipe 2 opens to 0.4 and gets
  // 0.95.
  const float cream_scale = recipe < 0 ? 1.02f : RadiusAt(ShapeOf(recipe).inner, surface) / 0.42f;
  const bool creamy = recipe != 1;
  // The height toppings rest on. With cream it is the scaled swirl's height above the drink, about
  // 0.95 for recipe 0. Recipe 1 has ice instead and uses 0.62. The plain cup counts as creamy here
  // and gets 0.5 + 0.4 * 1.02 = 0.908.
  const float top = creamy ? surface + 0.4f * cream_scale : surface + 0.12f;
  switch (d) {
    case 0:  // star
      return recipe == 1 ? Spot{{0.f, surface + 0.16f, -0.04f}, {0.f, 0.f, 12.f}}
                         : Spot{{0.1f, top - 0.04f, -0.02f}, {0.f, 0.f, -14.f}, 0.9f};
    case 1:  // bonbon
      return {{-0.16f, top - 0.14f, -0.12f}, {0.f, 20.f, 0.f}, 0.9f};
    case 2:  // mint
      return {{0.14f, top - 0.14f, -0.12f}, {0.f, 0.f, 0.f}, 0.9f};
    case 3:  // cherry
      return {{0.f, top - 0.03f, 0.f}};
    case 4:  // ice
      return {{0.f, surface - 0.07f, 0.f}, Vec3(0.f), recipe == 1 ? 1.1f : 1.f};
    case 5:  // cream
      return {{0.f, surface - 0.04f, 0.f}, Vec3(0.f), cream_scale};
    case 6:  // chocolate
      return {{-0.06f, top - 0.12f, 0.1f}, Vec3(0.f), 0.9f};
    case 7:  // slice on the rim
      return {{rim_r, rim - 0.04f, 0.f}, {0.f, 0.f, -10.f}, 0.9f};
    case 8:  // umbrella
      // The half turn about y makes the canopy lean toward -x, away from the slice, which sits on
      // the +x side of the rim.
      return {{-0.18f, surface - 0.1f, 0.12f}, {0.f, 180.f, 0.f}};
    default:  // straw
      // The foot is 0.2 above the cavity floor. The 1.15 tall straw therefore ends near 0.85, just
      // past the tallest rim at 0.8.
      return {{0.16f, -0.3f, 0.1f}, {0.f, -20.f, 0.f}};
  }
}

// Creates the whole set as children of `holder`, so garnishes take on its scale and vanish when it
// is switched off. They start inactive, and showing one means activating the child with its name
// from kGarnishNames.
void AddGarnishes(ModelBuilder& b, eng::GameObject* holder, int recipe) {
  for (int d = 0; d < kGarnishCount; ++d) {
    const Spot s = GarnishSpot(recipe, d);
    eng::GameObject* g = b.Part(kGarnishNames[d], GarnishMesh(d), {VertexColorMaterial()}, holder,
                                s.at, s.euler, Vec3(s.scale));
    g->SetActive(false);
  }
}

// ---- gates ----------------------------------------------------------------------------------

// A teardrop, tip up, `h` tall.
std::vector<Vec2> DropOutline(float h, int points = 24) {
  std::vector<Vec2> out;
  for (int i = 0; i < points; ++i) {
    // sin(t) swings the outline to either side, and sin(t / 2) narrows it to a point at t = 0
    // while leaving it full at the bottom, t = pi. For h = 1.3 the tip is at 0.65 and the bottom
    // at -0.65. The loop stops before a full turn, so the tip is not repeated.
    const float t = 2.f * kPi * float(i) / float(points);
    out.push_back({0.36f * h * std::sin(t) * std::sin(0.5f * t), 0.5f * h * std::cos(t)});
  }
  return out;
}

// The stack gates' shared frame: posts and top bar (submesh 0, with `picture` added over the
// bar), the glass panel (1) and the juice (2: `juice`, or a small badge on the bar).
std::shared_ptr<eng::Mesh> StackGateMesh(const std::string& name, const Geometry& picture,
                                         const Color& frame, const Geometry* juice) {
  constexpr float kW = kGateWidth, kH = kGateHeight, kPost = 0.24f, kBar = 0.28f;
  MeshBuilder b;
  for (float side : {-1.f, 1.f}) {
    // The 0.23 is half the foot's width of 0.46, so the feet end exactly at the gate's full width.
    const float x = side * (0.5f * kW - 0.23f);
    b.Add(RoundedBox({kPost, kH, kPost}, 0.1f, 1), Place({x, 0.5f * kH, 0.f}), frame, 0);
    b.Add(RoundedBox({0.46f, 0.14f, 0.52f}, 0.06f, 1), Place({x, 0.07f, 0.f}), Shade(frame, -0.15f),
          0);
  }
  b.Add(RoundedBox({kW, kBar, kBar + 0.04f}, 0.12f, 1), Place({0.f, kH - 0.5f * kBar, 0.f}),
        colors::kWhite, 0);
  // The picture's own origin is set 0.05 above the bar, so callers shift pictures that extend
  // below their origin. The juice gate passes an empty geometry here.
  b.Add(picture, Place({0.f, kH + 0.05f, 0.f}), colors::kWhite, 0);
  // The panel fills the opening: it begins 0.3 above the ground and stops 0.04 short of the bar.
  // Its width is the distance between the post centres (width - 0.46) less one post, so it meets
  // the posts' inner faces.
  const float panel_h = kH - kBar - 0.34f;
  b.Add(Extrude(RoundedRectOutline({kW - 0.46f - kPost, panel_h}, 0.16f, 3), 0.07f, {0.03f, 1}),
        Place({0.f, 0.3f + 0.5f * panel_h, 0.f}), colors::kWhite, 1);
  // Submesh 2 is filled in both cases, so the three materials from GateMaterials fit any of the
  // gates. The drop hangs in front of the panel, on the -z side.
  if (juice)
    b.Add(*juice, Place({0.f, 0.3f + 0.5f * panel_h, -0.1f}), colors::kWhite, 2);
  else
    b.Add(Extrude(CircleOutline(0.16f, 16), 0.08f, {0.03f, 1}),
          Place({0.f, kH - 0.5f * kBar, -0.5f * kBar - 0.04f}), colors::kWhite, 2);
  return b.Build(name);
}

// Flattens a finished mesh into plain geometry so it can be added to another. Submeshes are merged
// into one index list, which needs no offsets because they index the same vertex arrays. Missing
// uvs and colours are filled in, so those arrays match the positions in length.
Geometry MeshGeometry(const eng::Mesh& m) {
  Geometry g;
  g.positions = m.positions();
  g.normals = m.normals();
  g.uvs = m.uvs().empty() ? std::vector<Vec2>(m.positions().size(), Vec2(0.f)) : m.uvs();
  g.colors = m.colors().empty() ? std::vector<Color>(m.positions().size(), kWhite) : m.colors();
  for (int s = 0; s < m.submesh_count(); ++s)
    for (uint32_t i : m.indices(s)) g.indices.push_back(i);
  return g;
}

// A garnish made big enough to read from the road, standing on the bar.
Geometry Picture(const eng::Mesh& m, float scale, const Vec3& offset = Vec3(0.f),
                 const Vec3& euler = Vec3(0.f)) {
  // Copies the full-detail mesh; its coarse level is not carried over to the gate.
  return Transformed(MeshGeometry(m), Place(offset, euler, Vec3(scale)));
}

// The glass gate's picture: the recipe's glass in a coarse cut, juice-pink up to the fill
// line and pale blue above, with its trim.
Geometry GlassPicture(int recipe) {
  auto cut = BuildGlass(recipe, 10, "");
  const Color trim = ShapeOf(recipe).trim;
  Geometry g;
  // The liquid, submesh 1, is left out, and the colour change at y = 0.3 on the wall stands in for
  // it. This way the picture needs no glass or liquid material and can go into the gate's opaque
  // submesh.
  for (int s : {0, 2}) {
    Geometry piece;
    // Both pieces copy the complete vertex arrays, though their indices use a part of them, so the
    // indices stay valid without being renumbered.
    piece.positions = cut->positions();
    piece.normals = cut->normals();
    piece.uvs = std::vector<Vec2>(piece.positions.size(), Vec2(0.f));
    for (const Vec3& p : piece.positions)
      piece.colors.push_back(s == 2 ? trim : p.y < 0.3f ? Rgb(255, 120, 160) : Rgb(200, 236, 255));
    piece.indices = cut->indices(s);
    // Raised by the scaled depth of its foot so the glass stands on the picture's origin. For
    // recipe 0 that is 0.98 * 1.1 = 1.078.
    g.Append(
        Transformed(piece, Place({0.f, -ShapeOf(recipe).foot * 1.1f, 0.f}, Vec3(0.f), Vec3(1.1f))));
  }
  return g;
}

// The three gate kinds are told apart by colour: orange for juice, blue for a glass, pink for a
// garnish. The splash effect reuses the juice colour for its drops.
const Color kGateJuice = Rgb(255, 170, 60);
const Color kGateGlass = Rgb(90, 200, 255);
const Color kGateDecor = Rgb(255, 120, 180);

// Listed in StackGateMesh's submesh order: frame and picture, panel, juice. The panel's alpha is
// set to 0.45 whatever alpha the colour passed in has.
MaterialList GateMaterials(const Color& panel) {
  Color tint = panel;
  tint.a = 0.45f;
  return {VertexColorMaterial(), GlassMaterial(tint), NewLiquidMaterial(kGateJuice, 10.f)};
}

// Sets up the steady shower shared by the gate effects. The component belongs to `on`; the
// returned pointer lets the caller adjust a few values right after, as the pieces and sparkle
// models do.
eng::ParticleSystem* GateEffect(eng::GameObject* on, std::shared_ptr<eng::Mesh> mesh, float size,
                                const Color& c) {
  auto* ps = on->AddComponent<eng::ParticleSystem>();
  ps->looping = true;
  ps->duration = 1.f;
  ps->burst_count = 0;
  // At 9 a second with a life of 0.9 seconds about 8 particles are alive at a time, well under the
  // limit of 24. Raising the rate or lifetime threefold would start to hit that limit.
  ps->rate_over_time = 9.f;
  ps->lifetime = 0.9f;
  ps->start_speed = 4.f;
  ps->start_size = size;
  ps->start_color = c;
  ps->gravity_modifier = 0.8f;
  ps->shape_radius = 0.9f;
  ps->emit_angle = 30.f;
  ps->max_particles = 24;
  ps->stop_action = eng::ParticleStopAction::kNone;
  ps->render_mesh = std::move(mesh);
  ps->material = VertexColorMaterial();
  return ps;
}

// ---- hazards, board, door -------------------------------------------------------------------

std::shared_ptr<eng::Mesh> PressFrameMesh() {
  return SharedMesh("Art/Meshes/CupHazard/PressFrame", [] {
    MeshBuilder b;
    constexpr float kH = 2.2f, half = 0.5f * kCupHazardWidth;
    for (float side : {-1.f, 1.f}) {
      b.Add(StripedPanel(0.3f, kH, 0.3f, 0.3f, colors::kHazardYellow, colors::kInk),
            Place({side * half, 0.f, 0.f}));
      b.Add(RoundedBox({0.5f, 0.12f, 0.5f}, 0.04f, 1), Place({side * half, 0.06f, 0.f}),
            colors::kMetalDark);
    }
    b.Add(RoundedBox({kCupHazardWidth + 0.4f, 0.3f, 0.5f}, 0.08f, 1), Place({0.f, kH + 0.1f, 0.f}),
          colors::kMetalDark);
    // The piston hangs from the beam, from 2.2 down to 1.4. It belongs to the frame and stays
    // still while the head moves.
    b.Add(Cylinder(0.12f, 0.8f, 10), Place({0.f, kH - 0.4f, 0.f}), colors::kMetal);
    return b.Build();
  });
}

// The head is a mesh apart from the frame so it can move by itself. Its origin is at the
// underside, which makes the moving node's height the height of the striking face.
std::shared_ptr<eng::Mesh> PressHeadMesh() {
  return SharedMesh("Art/Meshes/CupHazard/PressHead", [] {
    MeshBuilder b;
    b.Add(RoundedBox({kCupHazardWidth - 0.4f, 0.36f, 0.9f}, 0.08f, 1), Place({0.f, 0.18f, 0.f}),
          colors::kDanger);
    // The stripe is 0.02 thick and centred at -0.46, so its back lies on the head's front face at
    // -0.45.
    b.Add(StripedPanel(kCupHazardWidth - 0.5f, 0.16f, 0.02f, 0.2f, colors::kHazardYellow,
                       colors::kInk),
          Place({0.f, 0.1f, -0.46f}));
    return b.Build();
  });
}

// The post stands at z = 0.5, behind the wheel's plane. The axle runs forward from it to z = 0 at
// height 1, where the sweeper model puts the wheel, so those numbers must change together.
std::shared_ptr<eng::Mesh> SweeperPostMesh() {
  return SharedMesh("Art/Meshes/CupHazard/SweeperPost", [] {
    MeshBuilder b;
    b.Add(StripedPanel(0.34f, 1.3f, 0.3f, 0.25f, colors::kHazardYellow, colors::kInk),
          Place({0.f, 0.f, 0.5f}));
    b.Add(RoundedBox({0.8f, 0.12f, 0.6f}, 0.04f, 1), Place({0.f, 0.06f, 0.5f}), colors::kMetalDark);
    b.Add(Cylinder(0.1f, 0.5f, 10), Place({0.f, 1.f, 0.25f}, {90.f, 0.f, 0.f}), colors::kMetal);
    return b.Build();
  });
}

std::shared_ptr<eng::Mesh> SweeperWheelMesh() {
  return SharedMesh("Art/Meshes/CupHazard/SweeperWheel", [] {
    MeshBuilder b;
    b.Add(Cylinder(0.2f, 0.3f, 12), Place(Vec3(0.f), {90.f, 0.f, 0.f}), colors::kMetalDark);
    for (int k = 0; k < 4; ++k)
      b.Add(RoundedBox({0.16f, 0.95f, 0.22f}, 0.06f, 1),
            Place(Vec3(0.f), {0.f, 0.f, 90.f * float(k)}) * Place({0.f, 0.55f, 0.f}),
            k % 2 ? colors::kDanger : colors::kHazardYellow);
    return b.Build();
  });
}

std::shared_ptr<eng::Mesh> BoardMesh() {
  return SharedMesh("Art/Meshes/Board", [] {
    MeshBuilder b;
    b.Add(Cylinder(0.07f, 1.2f, 8), Place({0.f, 0.6f, 0.f}), colors::kWhite);
    b.Add(Extrude(RoundedRectOutline({1.3f, 0.95f}, 0.2f, 3), 0.1f, {0.03f, 1}),
          Place({0.f, 1.55f, 0.f}), Rgb(255, 150, 60));
    // The sign's layers step toward the viewer at -z: backing, then this white face at -0.06, then
    // the cup and star at -0.08. A layer moved back would sink into the one behind it.
    b.Add(Extrude(RoundedRectOutline({1.12f, 0.77f}, 0.14f, 3), 0.02f), Place({0.f, 1.55f, -0.06f}),
          colors::kWhite);
    // A cup with a star over it: "more cups this way".
    b.Add(Extrude({{-0.18f, 0.2f}, {0.18f, 0.2f}, {0.13f, -0.22f}, {-0.13f, -0.22f}}, 0.03f),
          Place({-0.12f, 1.5f, -0.08f}), Rgb(255, 96, 150));
    b.Add(Extrude(StarOutline(5, 0.2f, 0.09f), 0.03f), Place({0.28f, 1.62f, -0.08f}), kGold);
    b.Add(RoundedBox({0.3f, 0.08f, 0.3f}, 0.03f, 1), Place({0.f, 0.04f, 0.f}), colors::kRoadEdge);
    return b.Build();
  });
}

std::shared_ptr<eng::Mesh> CafeFrontMesh() {
  return SharedMesh("Art/Meshes/CafeFront", [] {
    MeshBuilder b;
    // Each wall reaches from the door opening to half of the road width plus 3, so the front
    // always extends 1.5 past the road on both sides, whatever the door's width.
    const float half = 0.5f * kDoorWidth, wall = 0.5f * (kRoadWidth + 3.f) - half, h = 4.4f;
    for (float side : {-1.f, 1.f}) {
      Geometry w = Box({wall, h, 0.5f});
      // Colouring happens before the wall is placed, so p.y is measured from its middle and runs
      // from -2.2 to 2.2. The limit of -1.7 is therefore 0.5 above the ground.
      ColorBy(w, [](const Vec3& p, const Vec3&, const Vec2&) {
        return p.y < -1.7f ? Rgb(120, 200, 210) : Rgb(255, 244, 226);
      });
      b.Add(w, Place({side * (half + 0.5f * wall), 0.5f * h, 0.f}));
      // A round window each side.
      b.Add(Extrude(CircleOutline(0.55f, 20), 0.1f, {0.03f, 1}),
            Place({side * (half + 0.5f * wall), 2.4f, -0.26f}), Rgb(150, 220, 255));
      b.Add(Torus(0.58f, 0.07f, 20, 4),
            Place({side * (half + 0.5f * wall), 2.4f, -0.28f}, {90.f, 0.f, 0.f}), colors::kWhite);
    }
    // Closes the wall above the door: it starts at the door's height and ends level with the side
    // walls.
    b.Add(Box({kDoorWidth, h - kDoorHeight, 0.5f}),
          Place({0.f, kDoorHeight + 0.5f * (h - kDoorHeight), 0.f}), Rgb(255, 244, 226));
    // Door frame, a striped awning and a sign.
    for (float side : {-1.f, 1.f})
      b.Add(Box({0.16f, kDoorHeight, 0.6f}),
            Place({side * (half + 0.08f), 0.5f * kDoorHeight, 0.f}), Rgb(255, 150, 120));
    constexpr int kStripes = 12;
    // The awning is 0.4 wider than the walls, so it hangs 0.2 over each end. Stripe centres are
    // half a stripe in from their edges, which makes the 12 boxes meet without gaps.
    const float width = kRoadWidth + 3.4f, stripe = width / float(kStripes);
    for (int i = 0; i < kStripes; ++i)
      b.Add(Box({stripe, 0.1f, 1.2f}),
            Place({-0.5f * width + (float(i) + 0.5f) * stripe, h - 0.5f, -0.7f}, {-20.f, 0.f, 0.f}),
            i % 2 ? colors::kWhite : Rgb(255, 110, 130));
    b.Add(Extrude(RoundedRectOutline({3.f, 0.8f}, 0.3f, 3), 0.12f, {0.04f, 1}),
          Place({0.f, h + 0.45f, 0.f}), Rgb(70, 190, 200));
    b.Add(Extrude(StarOutline(5, 0.28f, 0.12f), 0.05f), Place({-1.05f, h + 0.45f, -0.08f}), kGold);
    b.Add(Extrude(StarOutline(5, 0.28f, 0.12f), 0.05f), Place({1.05f, h + 0.45f, -0.08f}), kGold);
    // A cup on the sign.
    b.Add(Extrude({{-0.22f, 0.22f}, {0.22f, 0.22f}, {0.16f, -0.26f}, {-0.16f, -0.26f}}, 0.05f),
          Place({0.f, h + 0.45f, -0.08f}), colors::kWhite);
    return b.Build();
  });
}

// The origin is on the hinge edge at ground level, not in the middle of the leaf. Turning the
// parent node therefore swings the door, with the knob at the far edge.
std::shared_ptr<eng::Mesh> DoorLeafMesh() {
  return SharedMesh("Art/Meshes/CafeDoor", [] {
    MeshBuilder b;
    const Color wood = Rgb(200, 130, 80);
    b.Add(RoundedBox({kDoorWidth - 0.05f, kDoorHeight - 0.05f, 0.14f}, 0.05f, 1),
          Place({0.5f * kDoorWidth, 0.5f * kDoorHeight, 0.f}), wood);
    b.Add(Extrude(RoundedRectOutline({kDoorWidth - 0.9f, 1.1f}, 0.2f, 3), 0.04f),
          Place({0.5f * kDoorWidth, 2.f, -0.08f}), Rgb(170, 226, 255));
    b.Add(Extrude(RoundedRectOutline({kDoorWidth - 0.9f, 0.9f}, 0.12f, 2), 0.03f),
          Place({0.5f * kDoorWidth, 0.75f, -0.08f}), Shade(wood, -0.15f));
    b.Add(Sphere(0.1f, 8, 5), Place({kDoorWidth - 0.35f, 1.3f, -0.12f}), kGold);
    return b.Build();
  });
}

// A parameter that is already true when the animator starts, so the hazards move without game code
// setting anything.
eng::AnimatorParameter OnFromStart(const char* name) {
  eng::AnimatorParameter p = BoolParameter(name);
  p.default_bool = true;
  return p;
}

}  // namespace

// A slice's origin is in its middle, so the picture is lifted by 0.8 to stand on the bar: the
// lemon wheel's radius is 0.24 * 3.2 = 0.768. Calling SliceMesh inside the builder makes sure the
// slice exists first.
std::shared_ptr<eng::Mesh> CutFruitGateMesh(int shape) {
  const std::string name = "Art/Meshes/StackGate/CutFruit" + std::to_string(shape);
  return SharedMesh(name, [shape, name] {
    return StackGateMesh(name, Picture(*SliceMesh(shape), 3.2f, {0.f, 0.8f, 0.f}), kGateDecor,
                         nullptr);
  });
}

// Fills the registry with the chapter's meshes and models. The model lambdas run later, when a
// model is made, so they hold their meshes by value as shared pointers; capturing these locals by
// reference would leave them dangling.
void RegisterStackModels() {
  // Meshes first, so scene data naming them finds them before any model is made.
  auto plain = PlainCupMesh();
  std::vector<std::shared_ptr<eng::Mesh>> glasses;
  for (int r = 0; r < kCupRecipes; ++r) glasses.push_back(RecipeGlassMesh(r));
  // The returned meshes are ignored on purpose: the call is made so that they exist under their
  // paths.
  for (int d = 0; d < kGarnishCount; ++d) GarnishMesh(d);
  for (int i = 0; i < kGarnishShapes; ++i)
    SliceMesh(i), UmbrellaMesh(i), StrawMesh(i), CutFruitGateMesh(i);

  for (int r = 0; r < kCupRecipes; ++r) {
    // The model holds both the recipe's glass and the plain cup, each with its own hidden set of
    // garnishes. The plain cup is the one visible at the start.
    RegisterModel(
        "Art/Cup/" + std::to_string(r), "Cup",
        [r, plain, glass = glasses[size_t(r)]](ModelBuilder& b) {
          // Refers to the static table rather than a local, so it is valid whenever the model is
          // made.
          const GlassShape& s = ShapeOf(r);
          eng::GameObject* g =
              b.Part("Glass", glass,
                     {GlassMaterial(s.tint), NewLiquidMaterial(s.drink, kLiquidFull),
                      VertexColorMaterial()},
                     nullptr, {0.f, -s.foot * kCupScale, 0.f}, Vec3(0.f), Vec3(kCupScale));
          g->GetComponent<eng::MeshRenderer>()->cast_shadows = true;
          AddGarnishes(b, g, r);
          // Hides the glass with its garnishes until the game switches to it; the plain cup below
          // is left active.
          g->SetActive(false);
          auto design =
              TexturedMaterial(eng::AssetRegistry::Find<eng::Texture>("Bardaklar/CupTextures/0"));
          eng::GameObject* cup = b.Part("PlainCup", plain, {design, LiquidMaterial()}, nullptr,
                                        {0.f, 0.56f * kCupScale, 0.f}, Vec3(0.f), Vec3(kCupScale));
          cup->GetComponent<eng::MeshRenderer>()->cast_shadows = true;
          // Recipe -1 selects the plain cup's own spots, since its rim and opening differ from the
          // glasses.
          AddGarnishes(b, cup, -1);
        });
  }

  // Gates.
  auto juice_gate = SharedMesh("Art/Meshes/StackGate/Juice", [] {
    // The gate mesh copies the drop's geometry while it is being built, so a pointer to this local
    // is enough.
    const Geometry drop = Extrude(DropOutline(1.3f), 0.16f);
    return StackGateMesh("Art/Meshes/StackGate/Juice", Geometry(), kGateJuice, &drop);
  });
  RegisterModel("Art/StackGate/Juice", "JuiceGate", [juice_gate](ModelBuilder& b) {
    b.Draw(b.root(), juice_gate, GateMaterials(kGateJuice));
  });
  for (int r = 0; r < kCupRecipes; ++r) {
    const std::string name = "Art/Meshes/StackGate/Glass" + std::to_string(r);
    auto mesh = SharedMesh(
        name, [r, name] { return StackGateMesh(name, GlassPicture(r), kGateGlass, nullptr); });
    RegisterModel("Art/StackGate/Glass" + std::to_string(r), "GlassGate",
                  [mesh](ModelBuilder& b) { b.Draw(b.root(), mesh, GateMaterials(kGateGlass)); });
  }
  // One scale per garnish in GarnishMesh's order. Small garnishes are enlarged most, while the
  // tall straw needs just 1.3.
  const float picture_scale[kGarnishCount] = {2.6f, 3.f, 3.f,  3.f,  3.f,
                                              2.4f, 3.f, 3.2f, 2.2f, 1.3f};
  for (int d = 0; d < kGarnishCount; ++d) {
    std::shared_ptr<eng::Mesh> mesh;
    // The slice gate reuses the cut-fruit mesh already made above, so its mesh path is CutFruit0
    // while the model is still named after the garnish.
    if (d == 7) {
      mesh = CutFruitGateMesh(0);
    } else {
      const std::string name = std::string("Art/Meshes/StackGate/") + kGarnishNames[d];
      // The scale is copied into the lambda, so it does not depend on the local table.
      mesh = SharedMesh(name, [d, name, s = picture_scale[d]] {
        // The straw leans; the umbrella's canopy leans over +x: centre both over the bar.
        const Vec3 offset = d == 9   ? Vec3(-0.25f, 0.f, 0.f)
                            : d == 8 ? Vec3(0.3f, 0.f, 0.f)
                                     : Vec3(0.f);
        return StackGateMesh(name, Picture(*GarnishMesh(d), s, offset), kGateDecor, nullptr);
      });
    }
    RegisterModel(std::string("Art/StackGate/") + kGarnishNames[d],
                  std::string(kGarnishNames[d]) + "Gate",
                  [mesh](ModelBuilder& b) { b.Draw(b.root(), mesh, GateMaterials(kGateDecor)); });
  }
  // Looked up once, here, and kept by the splash model. The drop mesh must be registered before
  // this function runs, because the search is not repeated when the model is made.
  auto drops = eng::AssetRegistry::Find<eng::Mesh>("Art/Meshes/Fx/Drop");
  // Each effect emits from child 0 "Emitter", which points up (the root's own rotation is
  // the placing scene's).
  auto emitter = [](ModelBuilder& b) {
    return b.Pivot("Emitter", nullptr, Vec3(0.f), {-90.f, 0.f, 0.f});
  };
  RegisterModel("Art/StackGate/Splash", "Splash", [drops, emitter](ModelBuilder& b) {
    GateEffect(emitter(b), drops, 0.22f, kGateJuice);
  });
  auto slice = SliceMesh(0);
  RegisterModel("Art/StackGate/Pieces", "Pieces", [slice, emitter](ModelBuilder& b) {
    // Fewer pieces than the default, about 4 or 5 alive at a time, because a slice is about four
    // times the size of a splash drop.
    GateEffect(emitter(b), slice, 0.9f, colors::kWhite)->rate_over_time = 5.f;
  });
  auto star = StarMesh();
  RegisterModel("Art/StackGate/Sparkle", "Sparkle", [star, emitter](ModelBuilder& b) {
    // Slower and lighter than the splash, so the stars drift instead of falling like drops.
    auto* ps = GateEffect(emitter(b), star, 0.5f, colors::kWhite);
    ps->rate_over_time = 5.f;
    ps->gravity_modifier = 0.3f;
    ps->start_speed = 2.5f;
  });

  // Hazards.
  auto press_frame = PressFrameMesh(), press_head = PressHeadMesh();
  RegisterModel("Art/CupHazard/Press", "Press", [=](ModelBuilder& b) {
    b.Draw(b.root(), press_frame, {VertexColorMaterial()});
    // Press and sweeper share one controller, and the parameter switched on here selects the
    // motion: "Squash" for this one, "Cotter" for the sweeper.
    AddAnimator(b.root(), game_anim::kObstacleController, {OnFromStart("Squash")});
    // The head's underside starts at kSquashDepth + 0.05, so a drop of kSquashDepth leaves it 0.05
    // above the ground.
    eng::GameObject* moving =
        b.Pivot("Moving", nullptr, {0.f, game_anim::kSquashDepth + 0.05f, 0.f});
    b.Part("Head", press_head, {VertexColorMaterial()}, moving);
  });
  auto post = SweeperPostMesh(), wheel = SweeperWheelMesh();
  RegisterModel("Art/CupHazard/Sweeper", "Sweeper", [=](ModelBuilder& b) {
    b.Draw(b.root(), post, {VertexColorMaterial()});
    AddAnimator(b.root(), game_anim::kObstacleController, {OnFromStart("Cotter")});
    // Height 1 and z = 0 match the front end of the axle in the post mesh.
    eng::GameObject* moving = b.Pivot("Moving", nullptr, {0.f, 1.f, 0.f});
    b.Part("Wheel", wheel, {VertexColorMaterial()}, moving);
  });

  auto board = BoardMesh();
  RegisterModel("Art/Board", "Board", [board](ModelBuilder& b) {
    b.Draw(b.root(), board, {VertexColorMaterial()});
    b.root()->GetComponent<eng::MeshRenderer>()->cast_shadows = true;
  });

  auto front = CafeFrontMesh(), leaf = DoorLeafMesh();
  RegisterModel("Art/FinishDoor", "FinishDoor", [=](ModelBuilder& b) {
    b.Draw(b.root(), front, {VertexColorMaterial()});
    AddAnimator(b.root(), game_anim::kDoorController, {BoolParameter("Open")});
    // The node sits on the opening's -x edge, where the leaf mesh has its hinge, so the closed
    // leaf covers the opening and a turn about y swings it.
    eng::GameObject* door = b.Pivot("Door", nullptr, {-0.5f * kDoorWidth, 0.f, 0.f});
    b.Part("Leaf", leaf, {VertexColorMaterial()}, door);
  });
}

}  // namespace art
