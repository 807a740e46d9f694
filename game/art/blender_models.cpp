// The blender and the finish arch.
#include "game/art/blender_models.h"

#include <cmath>

#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/transform.h"
#include "game/art/anim/anim_clips.h"
#include "game/art/hazard_models.h"
#include "game/art/model_builder.h"
#include "game/art/primitives.h"
#include "game/art/prop_models.h"

namespace art {
namespace {

constexpr float kBaseHeight = 1.6f;
constexpr float kJarBottom = 0.15f;  // the liquid's floor, in the jar's space
constexpr float kJarTop = 4.f;
constexpr float kJarFoot = 0.95f, kJarRim = 1.3f;  // outer radii at bottom and top
constexpr float kWall = 0.07f;
constexpr Vec3 kSpoutEnd{2.4f, 0.95f, 0.f};
const Color kBody = Rgb(255, 122, 138);  // friendly coral pink

std::shared_ptr<eng::Mesh> BaseMesh() {
  return SharedMesh("Art/Meshes/Blender/Base", [] {
    MeshBuilder b;
    // A box rounded at its upright corners (an outline seen from above, extruded up) with
    // softened top and bottom rims, and a white band of the same outline round its top.
    const Vec3 flat(90.f, 0.f, 0.f);
    b.Add(Extrude(RoundedRectOutline({2.8f, 2.8f}, 0.35f, 3), kBaseHeight - 0.1f, {0.1f, 1}),
          Place({0.f, 0.5f * kBaseHeight + 0.05f, 0.f}, flat), kBody);
    b.Add(Extrude(RoundedRectOutline({2.9f, 2.9f}, 0.4f, 3), 0.16f),
          Place({0.f, kBaseHeight - 0.08f, 0.f}, flat), colors::kWhite);
    for (float x : {-1.f, 1.f})
      for (float z : {-1.f, 1.f})
        b.Add(Cylinder(0.2f, 0.1f, 6), Place({x * 1.1f, 0.05f, z * 1.1f}), Shade(kBody, -0.3f));
    // A face on the front: dot eyes, a smile, blush; then a dial and two buttons below.
    const float front = -1.41f;
    for (float side : {-1.f, 1.f}) {
      b.Add(Sphere(0.11f, 10, 6),
            Place({side * 0.45f, 1.05f, front}, Vec3(0.f), Vec3(1.f, 1.3f, 0.5f)), colors::kInk);
      b.Add(Sphere(0.04f, 5, 3), Place({side * 0.45f - 0.03f, 1.11f, front - 0.05f}),
            colors::kWhite);
      b.Add(Sphere(0.13f, 8, 3),
            Place({side * 0.8f, 0.88f, front + 0.01f}, Vec3(0.f), Vec3(1.f, 0.55f, 0.3f)),
            Shade(colors::kBlush, 0.1f));
    }
    std::vector<Vec3> smile;
    std::vector<float> radii;
    for (int k = 0; k <= 8; ++k) {
      float x = -1.f + 2.f * float(k) / 8.f;
      smile.push_back({0.26f * x, 0.86f - 0.1f * (1.f - x * x), front - 0.005f});
      radii.push_back(k == 0 || k == 8 ? 0.f : 0.035f);
    }
    b.Add(Tube(smile, radii, 4), colors::kInk);
    b.Add(Cylinder(0.2f, 0.12f, 16), Place({0.f, 0.42f, front}, {90.f, 0.f, 0.f}), colors::kWhite);
    b.Add(Box({0.05f, 0.22f, 0.08f}), Place({0.f, 0.46f, front - 0.07f}), colors::kInk);
    for (float side : {-1.f, 1.f})
      b.Add(Extrude(RoundedRectOutline({0.26f, 0.14f}, 0.05f, 2), 0.12f),
            Place({side * 0.6f, 0.42f, front}),
            side < 0 ? colors::kHazardYellow : Rgb(90, 200, 240));
    // The tap: out of the +x side, bending down to the spout.
    // A straight run, then a quarter bend (in small steps, so the tube stays smooth) down to
    // the spout.
    constexpr float kBend = 0.3f;
    const Vec3 corner(kSpoutEnd.x - kBend, kSpoutEnd.y + kBend, 0.f);
    std::vector<Vec3> pipe = {{1.3f, corner.y, 0.f}, {1.8f, corner.y, 0.f}};
    for (int k = 0; k <= 6; ++k) {
      float a = 0.5f * eng::math::kPi * float(k) / 6.f;
      pipe.push_back(corner + Vec3(kBend * std::sin(a), kBend * (std::cos(a) - 1.f), 0.f));
    }
    b.Add(Tube(pipe, std::vector<float>(pipe.size(), 0.14f), 8), colors::kMetal);
    b.Add(Cylinder(0.2f, 0.12f, 12), Place(kSpoutEnd), colors::kMetalDark);
    b.Add(Sphere(0.13f, 8, 5), Place({1.9f, 1.32f, 0.f}), colors::kDanger);  // the tap's knob
    return b.Build();
  });
}

// Submesh 0 the jar's opaque trim and handle, submesh 1 its glass.
std::shared_ptr<eng::Mesh> JarMesh() {
  return SharedMesh("Art/Meshes/Blender/Jar", [] {
    MeshBuilder b;
    b.Add(Cylinder(kJarFoot + 0.12f, 0.3f, 28), Place({0.f, 0.f, 0.f}), colors::kWhite, 0);
    b.Add(Torus(kJarRim + 0.02f, 0.08f, 28, 5), Place({0.f, kJarTop, 0.f}), kBody, 0);
    std::vector<Vec3> handle = SmoothCurve(
        std::vector<Vec3>{
            {0.f, 0.5f, -1.02f}, {0.f, 1.2f, -1.6f}, {0.f, 2.8f, -1.7f}, {0.f, 3.5f, -1.25f}},
        4);
    for (Vec3& p : handle) p = Vec3(p.z, p.y, 0.f);  // on the -x side, away from the tap
    b.Add(Tube(handle, std::vector<float>(handle.size(), 0.12f), 7), kBody, 0);
    // The glass: outer wall up, over the rim, inner wall down to the floor.
    b.Add(Lathe({{0.f, kJarBottom - kWall},
                 {kJarFoot, kJarBottom - kWall},
                 {kJarRim, kJarTop},
                 {kJarRim - kWall, kJarTop},
                 {kJarFoot - kWall, kJarBottom},
                 {0.f, kJarBottom}},
                {28, 50.f, true}),
          colors::kWhite, 1);
    return b.Build();
  });
}

// Spans -0.5..0.5 in height; the Smoothie object's y scale stretches it over the jar.
std::shared_ptr<eng::Mesh> SmoothieMesh() {
  return SharedMesh("Art/Meshes/Blender/Smoothie", [] {
    constexpr float kGap = 0.02f;
    MeshBuilder b;
    b.Add(Lathe({{0.f, -0.5f},
                 {kJarFoot - kWall - kGap, -0.5f},
                 {kJarRim - kWall - kGap, 0.5f},
                 {0.f, 0.5f}},
                {28, 50.f, true}));
    return b.Build();
  });
}

// The blade at the jar's floor: it turns with the smoothie, so the spin shows.
std::shared_ptr<eng::Mesh> BladeMesh() {
  return SharedMesh("Art/Meshes/Blender/Blade", [] {
    MeshBuilder b;
    for (int k = 0; k < 2; ++k)
      b.Add(Box({1.4f, 0.03f, 0.16f}),
            Place({0.f, 0.05f, 0.f}, {k ? 14.f : -14.f, 45.f + 90.f * float(k), 0.f}),
            colors::kMetal);
    return b.Build();
  });
}

std::shared_ptr<eng::Mesh> FinishMesh() {
  return SharedMesh("Art/Meshes/FinishLine", [] {
    MeshBuilder b;
    const float half = 0.5f * kRoadWidth;
    for (float side : {-1.f, 1.f}) {
      b.Add(RoundedBox({0.36f, kFinishHeight, 0.36f}, 0.14f, 2),
            Place({side * half, 0.5f * kFinishHeight, 0.f}), colors::kWhite);
      b.Add(RoundedBox({0.6f, 0.2f, 0.6f}, 0.08f, 1), Place({side * half, 0.1f, 0.f}),
            colors::kRoadEdge);
      b.Add(Sphere(0.28f, 14, 8), Place({side * half, kFinishHeight + 0.22f, 0.f}),
            colors::kHazardYellow);
    }
    // The checkered banner: two rows of squares under a top bar.
    constexpr int kColumns = 16;
    const float cell = (kRoadWidth - 0.36f) / float(kColumns);
    for (int row = 0; row < 2; ++row)
      for (int i = 0; i < kColumns; ++i)
        b.Add(Box({cell, cell, 0.1f}),
              Place({-half + 0.18f + (float(i) + 0.5f) * cell,
                     kFinishHeight - 0.3f - (float(row) + 0.5f) * cell, 0.f}),
              (i + row) % 2 ? colors::kInk : colors::kWhite);
    b.Add(RoundedBox({kRoadWidth + 0.2f, 0.26f, 0.24f}, 0.1f, 2),
          Place({0.f, kFinishHeight - 0.15f, 0.f}), colors::kRoadEdge);
    return b.Build();
  });
}

void Mark(ModelBuilder& b, const char* name, const Vec3& at, const Vec3& look_at) {
  eng::GameObject* mark = b.Pivot(name, nullptr, at);
  mark->transform()->set_local_rotation(eng::math::LookRotation(look_at - at));
}

eng::ParticleSystem* Confetti(eng::GameObject* on, const Color& c, uint32_t seed) {
  auto* ps = on->AddComponent<eng::ParticleSystem>();
  ps->duration = 0.2f;
  ps->burst_count = 40;
  ps->lifetime = 2.2f;
  ps->start_speed = 7.f;
  ps->start_size = 0.16f;
  ps->start_color = c;
  ps->gravity_modifier = 0.35f;
  ps->shape_radius = 1.f;
  ps->emit_angle = 35.f;
  ps->random_seed = seed;
  ps->stop_action = eng::ParticleStopAction::kNone;
  ps->material = VertexColorMaterial();
  return ps;
}

}  // namespace

void RegisterBlenderModels() {
  auto base = BaseMesh(), jar = JarMesh(), smoothie = SmoothieMesh(), blade = BladeMesh(),
       finish = FinishMesh();
  RegisterModel("Art/Blender", "Blender", [=](ModelBuilder& b) {
    b.Draw(b.root(), base, {VertexColorMaterial()});
    b.root()->GetComponent<eng::MeshRenderer>()->cast_shadows = true;
    AddAnimator(b.root(), game_anim::kBlenderController,
                {BoolParameter("Shake"), BoolParameter("Blob"), TriggerParameter("Jump")});
    eng::GameObject* moving = b.Part("Moving", jar, {VertexColorMaterial(), GlassMaterial()},
                                     nullptr, {0.f, kBaseHeight, 0.f});
    // The game spins "Smoothie" about its own z while blending; the axis pivot stands that z
    // up along the jar, so the spin turns the liquid in place instead of tipping it through
    // the wall. "Liquid" turns back so its mesh height (what the fill reads) is up again.
    const float depth = kJarTop - kJarBottom;
    eng::GameObject* axis = b.Pivot("SmoothieAxis", moving, Vec3(0.f), {-90.f, 0.f, 0.f});
    eng::GameObject* spin = b.Pivot("Smoothie", axis);
    b.Part("Liquid", smoothie, {NewLiquidMaterial(colors::kJuice, -0.5f)}, spin,
           {0.f, 0.f, kJarBottom + 0.5f * depth}, {90.f, 0.f, 0.f}, {1.f, depth, 1.f});
    b.Part("Blade", blade, {VertexColorMaterial()}, spin, {0.f, 0.f, kJarBottom + 0.12f},
           {90.f, 0.f, 0.f});
    b.Pivot("Mouth", nullptr, {0.f, kBaseHeight + kJarTop + 0.3f, 0.f});
    b.Pivot("Spout", nullptr, kSpoutEnd - Vec3(0.f, 0.1f, 0.f));
    b.Pivot("CupRow", nullptr, {kSpoutEnd.x, 0.f, 0.f});
    Mark(b, "CamMarch", {0.f, 6.5f, -11.f}, {0.f, 2.5f, -2.f});
    Mark(b, "CamZoom", {0.f, 5.2f, -6.5f}, {0.f, 4.f, 0.f});
    Mark(b, "CamPour", {5.5f, 2.6f, -3.5f}, {kSpoutEnd.x, 0.7f, 0.3f});
    Mark(b, "CamHand", {-0.5f, 2.8f, -2.2f}, {kSpoutEnd.x, 0.5f, 1.5f});
  });
  RegisterModel("Art/FinishLine", "FinishLine", [finish](ModelBuilder& b) {
    // First child: the confetti, so the scene can find it by index.
    eng::GameObject* confetti =
        b.Pivot("Confetti", nullptr, {0.f, kFinishHeight, 0.f}, {-90.f, 0.f, 0.f});
    auto* main = Confetti(confetti, colors::kHazardYellow, 11);
    main->stop_action = eng::ParticleStopAction::kDisable;
    const Color others[] = {Rgb(255, 110, 150), Rgb(80, 200, 250), Rgb(120, 220, 90)};
    for (int i = 0; i < 3; ++i)
      Confetti(b.Pivot("Confetti" + std::to_string(i + 1), confetti), others[i], 12 + i);
    confetti->SetActive(false);
    b.Draw(b.root(), finish, {VertexColorMaterial()});
  });
}

}  // namespace art
