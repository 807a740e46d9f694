// Juice splashes, the pickup sparkle and the emoji faces.
#include "game/art/fx_models.h"

#include <cmath>
#include <string>

#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "game/art/FxLifetime.h"
#include "game/art/hazard_models.h"
#include "game/art/model_builder.h"
#include "game/art/primitives.h"

namespace art {
namespace {

constexpr float kTau = 2.f * eng::math::kPi;
const Color kEmojiYellow = Rgb(255, 212, 60);
const Color kTear = Rgb(90, 190, 255);

// A transparent material that starts fully opaque, so FxLifetime can fade it.
std::shared_ptr<eng::Material> FadeMaterial(const Color& tint = colors::kWhite) {
  Color c = tint;
  c.a = 1.f;
  return GlassMaterial(c);
}

// A wobbly splat outline: a round blob with a few drops thrown out around it.
std::vector<Vec2> SplatOutline(float radius, int lobes, float seed) {
  std::vector<Vec2> out;
  constexpr int kPoints = 28;
  for (int i = 0; i < kPoints; ++i) {
    float a = kTau * float(i) / kPoints;
    float r = radius * (1.f + 0.22f * std::sin(float(lobes) * a + seed) +
                        0.1f * std::sin(float(2 * lobes + 1) * a + 2.f * seed));
    out.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return out;
}

// One splat shape for both splashes, each turning it its own way: splats are see-through and
// drawn far to near, so two shapes side by side on the road would cost a draw each.
std::shared_ptr<eng::Mesh> SplatMesh() {
  return SharedMesh("Art/Meshes/Fx/Splat", [] {
    MeshBuilder b;
    // Lying flat just above the road: the outline's y runs along z.
    b.Add(Extrude(SplatOutline(0.45f, 6, 0.6f), 0.02f),
          Place({0.f, 0.012f, 0.f}, {90.f, 0.f, 0.f}));
    for (int i = 0; i < 4; ++i) {
      float a = kTau * float(i) / 4.f + 0.5f;
      float d = 0.72f + 0.1f * float(i % 3);
      b.Add(Cylinder(0.06f + 0.02f * float(i % 2), 0.02f, 8),
            Place({d * std::cos(a), 0.012f, d * std::sin(a)}));
    }
    return b.Build();
  });
}

// A drop of juice, with coarser stand-ins: a splash throws a dozen or more, mostly small. The
// toon bands show a sphere's facets early, so even the smallest keeps eight sides. (Sizes are of
// the bounding box's sphere, about 1.7 times the drop's own.)
std::shared_ptr<eng::Mesh> DropMesh() {
  return SharedMesh("Art/Meshes/Fx/Drop", [] {
    auto drop = ToMesh(Sphere(0.5f, 12, 8));
    drop->set_lods({{ToMesh(Sphere(0.5f, 10, 6), "Art/Meshes/Fx/Drop/Lod1"), 160.f},
                    {ToMesh(Sphere(0.5f, 8, 5), "Art/Meshes/Fx/Drop/Lod2"), 80.f}});
    return drop;
  });
}

std::shared_ptr<eng::Mesh> RingMesh() {
  return SharedMesh("Art/Meshes/Fx/Ring", [] {
    MeshBuilder b;
    b.Add(Torus(0.5f, 0.05f, 40, 8), Place({0.f, 0.05f, 0.f}));
    return b.Build();
  });
}

// --- emoji faces ----------------------------------------------------------------------------

constexpr float kFace = 0.36f;    // disc radius
constexpr float kFront = -0.05f;  // the disc's front face (it is 0.08 thick)

// A flat shape on the face, `z` in front of it.
void Flat(MeshBuilder& b, const std::vector<Vec2>& outline, const Vec3& at, const Color& c,
          float angle = 0.f) {
  b.Add(Extrude(outline, 0.02f), Place(at + Vec3(0.f, 0.f, kFront - 0.01f), {0.f, 0.f, angle}), c);
}

// A stroke along an arc on the face (mouths, closed eyes, brows).
void Stroke(MeshBuilder& b, Vec2 centre, float rx, float ry, float from_deg, float to_deg,
            float width, const Color& c) {
  std::vector<Vec3> path;
  std::vector<float> radii;
  constexpr int kSteps = 10;
  for (int k = 0; k <= kSteps; ++k) {
    float a = eng::math::kDeg2Rad * (from_deg + (to_deg - from_deg) * float(k) / kSteps);
    path.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a), kFront - 0.01f});
    radii.push_back(width);
  }
  b.Add(Tube(path, radii, 8), c);
}

void Eye(MeshBuilder& b, float x, float y, float size = 1.f) {
  b.Add(Sphere(0.045f * size, 12, 8),
        Place({x, y, kFront - 0.005f}, Vec3(0.f), Vec3(1.f, 1.3f, 0.5f)), colors::kInk);
}

std::shared_ptr<eng::Mesh> EmojiMesh(int face) {
  return SharedMesh("Art/Meshes/Fx/Emoji" + std::to_string(face), [face] {
    MeshBuilder b;
    Color skin = face == 1 ? Rgb(255, 120, 80) : kEmojiYellow;
    b.Add(Extrude(CircleOutline(kFace, 40), 0.08f, {0.03f, 3}), skin);
    const float eye_y = 0.08f, eye_x = 0.12f;
    switch (face) {
      case 0:  // laughing: squeezed eyes, big open mouth, happy tears
        for (float s : {-1.f, 1.f}) {
          Stroke(b, {s * eye_x, eye_y - 0.02f}, 0.06f, 0.05f, 20.f, 160.f, 0.016f, colors::kInk);
          Flat(b, {{0.f, 0.05f}, {-0.03f, 0.f}, {0.f, -0.03f}, {0.03f, 0.f}},
               {s * 0.28f, 0.02f, -0.01f}, kTear);
        }
        Flat(b,
             {{-0.18f, -0.04f}, {0.18f, -0.04f}, {0.13f, -0.15f}, {0.f, -0.21f}, {-0.13f, -0.15f}},
             {0.f, 0.f, 0.f}, colors::kInk);
        Flat(b, CircleOutline(0.06f, 16), {0.f, -0.15f, -0.012f}, colors::kBlush);
        break;
      case 1:  // angry: slanted brows, frown
        for (float s : {-1.f, 1.f}) {
          Eye(b, s * eye_x, eye_y - 0.02f);
          Flat(b, RoundedRectOutline({0.14f, 0.035f}, 0.015f, 3), {s * 0.12f, 0.16f, 0.f},
               colors::kInk, s * 20.f);
        }
        Stroke(b, {0.f, -0.2f}, 0.11f, 0.07f, 30.f, 150.f, 0.02f, colors::kInk);
        break;
      case 2:  // cool: sunglasses, a sideways grin
        for (float s : {-1.f, 1.f})
          Flat(b, RoundedRectOutline({0.17f, 0.1f}, 0.04f, 4), {s * 0.11f, 0.07f, 0.f},
               colors::kInk);
        Flat(b, RoundedRectOutline({0.42f, 0.03f}, 0.012f, 2), {0.f, 0.11f, 0.f}, colors::kInk);
        Stroke(b, {0.03f, -0.06f}, 0.12f, 0.07f, 200.f, 330.f, 0.018f, colors::kInk);
        break;
      case 3:  // love: heart eyes, smile
        for (float s : {-1.f, 1.f}) {
          // Hearts from two round lobes over a turned square.
          for (float lobe : {-1.f, 1.f})
            Flat(b, CircleOutline(0.038f, 20), {s * eye_x + lobe * 0.032f, eye_y + 0.02f, 0.f},
                 colors::kDanger);
          Flat(b, RoundedRectOutline({0.075f, 0.075f}, 0.01f, 2), {s * eye_x, eye_y - 0.01f, 0.f},
               colors::kDanger, 45.f);
        }
        Stroke(b, {0.f, -0.06f}, 0.13f, 0.08f, 200.f, 340.f, 0.018f, colors::kInk);
        break;
      case 4:  // wow: round eyes, brows up, an O mouth
        for (float s : {-1.f, 1.f}) {
          Eye(b, s * eye_x, eye_y, 1.3f);
          Stroke(b, {s * eye_x, eye_y + 0.06f}, 0.06f, 0.04f, 30.f, 150.f, 0.012f, colors::kInk);
        }
        Flat(b, CircleOutline(0.075f, 24), {0.f, -0.16f, 0.f}, colors::kInk);
        break;
      default:  // crying: sad brows, frown, streaming tears
        for (float s : {-1.f, 1.f}) {
          Eye(b, s * eye_x, eye_y - 0.02f);
          Flat(b, RoundedRectOutline({0.12f, 0.03f}, 0.012f, 2), {s * 0.12f, 0.16f, 0.f},
               colors::kInk, s * -18.f);
          Flat(b, RoundedRectOutline({0.045f, 0.2f}, 0.02f, 3), {s * eye_x, -0.08f, -0.005f},
               kTear);
        }
        Stroke(b, {0.f, -0.24f}, 0.1f, 0.07f, 35.f, 145.f, 0.02f, colors::kInk);
        break;
    }
    return b.Build();
  });
}

FxLifetime* Lifetime(eng::GameObject* on, float seconds, float rise, float fade, float pop_in) {
  auto* life = on->AddComponent<FxLifetime>();
  life->seconds = seconds;
  life->rise = rise;
  life->fade = fade;
  life->pop_in = pop_in;
  return life;
}

// A burst on `on`, aimed up; the object's lifetime, not the burst, decides when it goes.
eng::ParticleSystem* Burst(eng::GameObject* on, int count, float speed, float size, float life,
                           const Color& c) {
  auto* ps = on->AddComponent<eng::ParticleSystem>();
  ps->duration = 0.1f;
  ps->burst_count = count;
  ps->start_speed = speed;
  ps->start_size = size;
  ps->lifetime = life;
  ps->start_color = c;
  ps->emit_angle = 60.f;
  ps->stop_action = eng::ParticleStopAction::kNone;
  return ps;
}

void BuildSplash(ModelBuilder& b, int variant) {
  const Color juice = variant ? Rgb(236, 52, 96) : Rgb(255, 138, 36);
  Lifetime(b.root(), kSplashSeconds, 0.f, 0.8f, 0.15f);
  eng::GameObject* drops = b.Pivot("Drops", nullptr, {0.f, 0.3f, 0.f}, {-90.f, 0.f, 0.f});
  auto* ps = Burst(drops, variant ? 18 : 12, 3.5f, 0.16f, 0.7f, juice);
  ps->gravity_modifier = 1.f;
  ps->shape_radius = 0.15f;
  ps->render_mesh = DropMesh();
  ps->material = VertexColorMaterial();
  b.Part("Splat", SplatMesh(), {FadeMaterial(juice)}, nullptr, Vec3(0.f),
         Vec3(0.f, variant ? 150.f : 0.f, 0.f));
}

}  // namespace

void RegisterFxModels() {
  RegisterFxLifetimeType();
  SplatMesh();
  DropMesh(), RingMesh();
  for (int f = 0; f < kEmojiCount; ++f) EmojiMesh(f);

  RegisterModel("Art/Fx/Blood", "Blood", [](ModelBuilder& b) { BuildSplash(b, 0); });
  RegisterModel("Art/Fx/Blood2", "Blood2", [](ModelBuilder& b) { BuildSplash(b, 1); });
  RegisterModel("Art/Fx/Pickup", "Pickup", [](ModelBuilder& b) {
    Lifetime(b.root(), kPickupSeconds, 0.f, 0.35f, 0.2f);
    eng::GameObject* sparks = b.Pivot("Sparks", nullptr, {0.f, 0.4f, 0.f}, {-90.f, 0.f, 0.f});
    auto* ps = Burst(sparks, 16, 2.6f, 0.18f, 0.5f, Rgb(255, 240, 150));
    ps->emit_angle = 80.f;
    ps->material = FadeMaterial();
    b.Part("Ring", RingMesh(), {FadeMaterial(Rgb(255, 236, 130))}, nullptr, {0.f, 0.3f, 0.f},
           Vec3(0.f), Vec3(1.4f));
  });
  for (int f = 0; f < kEmojiCount; ++f)
    RegisterModel("Art/Emoji/" + std::to_string(f), "Emoji" + std::to_string(f),
                  [f](ModelBuilder& b) {
                    Lifetime(b.root(), kEmojiSeconds, 0.8f, 0.5f, 0.25f);
                    b.Draw(b.root(), EmojiMesh(f), {FadeMaterial()});
                  });
}

}  // namespace art
