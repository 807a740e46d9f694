// Crowd figures (a fruit with a face, stubby limbs, gloves and shoes) and the stick-man enemy.
#include "game/art/figure_models.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <optional>

#include "engine/resources/asset.h"
#include "game/art/fruit_models.h"
#include "game/art/model_builder.h"
#include "game/art/palette.h"
#include "game/art/primitives.h"

namespace art {
namespace {

using eng::Vec3;

constexpr float kHipHeight = 0.2f;
constexpr float kBodySize = 0.62f;  // the fruit's larger side
constexpr float kSink = 0.05f;      // how far the fruit's bottom sits below the hips

// Something small pressed onto a surface, its z along the surface normal.
void Stick(Geometry& out, const Geometry& surface, const Vec3& dir, const Geometry& piece,
           const Vec3& size) {
  Hit hit;
  if (!Raycast(surface, Vec3(0.f), dir, &hit)) return;
  Quat q = eng::math::LookRotation(hit.normal, Vec3(0, 1, 0));
  out.Append(Transformed(piece, Place(hit.point, q, size)));
}

// Dot eyes with a highlight, blush and a small smile on the +z side of `surface` (centred on
// the origin).
Geometry Face(const Geometry& surface, float eye_height, float spread) {
  Geometry face;
  Geometry ball = Sphere(1.f, 10, 6);
  Geometry ink = ball, white = Sphere(1.f, 6, 4), blush = Sphere(1.f, 8, 4);
  ink.Tint(colors::kInk);
  white.Tint(colors::kWhite);
  blush.Tint(Color(Vec3(Shade(colors::kBlush, 0.15f)), 1.f));
  for (float side : {-1.f, 1.f}) {
    Vec3 eye_dir(side * spread, eye_height, 1.f);
    Stick(face, surface, eye_dir, ink, Vec3(0.036f, 0.05f, 0.02f));
    // The highlight sits up and towards the light (-x), in front of the eye.
    Hit hit;
    if (Raycast(surface, Vec3(0.f), eye_dir, &hit)) {
      Quat q = eng::math::LookRotation(hit.normal, Vec3(0, 1, 0));
      Vec3 at = hit.point + q * Vec3(-0.012f, 0.018f, 0.012f);
      face.Append(Transformed(white, Place(at, q, Vec3(0.013f, 0.013f, 0.008f))));
    }
    Stick(face, surface, Vec3(side * spread * 1.6f, eye_height - 0.16f, 1.f), blush,
          Vec3(0.042f, 0.024f, 0.012f));
  }
  // Smile: a thin tube along a shallow arc, laid on the surface.
  std::vector<Vec3> smile;
  std::vector<float> radii;
  for (int k = 0; k <= 6; ++k) {
    float x = -1.f + 2.f * float(k) / 6.f;
    Hit hit;
    if (!Raycast(surface, Vec3(0.f),
                 Vec3(0.1f * x, eye_height - 0.17f - 0.05f * (1.f - x * x), 1.f), &hit))
      continue;
    smile.push_back(hit.point);
    radii.push_back(k == 0 || k == 6 ? 0.006f : 0.011f);
  }
  if (smile.size() >= 2) {
    Geometry mouth = Tube(smile, radii, 6);
    mouth.Tint(colors::kInk);
    face.Append(mouth);
  }
  return face;
}

Geometry Limb(float length, float radius, const Color& c) {
  Geometry g = Capsule(radius, length + 2.f * radius, 10, 3);
  g = Transformed(g, Place(Vec3(0.f, -0.5f * length, 0.f)));
  g.Tint(c);
  return g;
}

FigureParts BuildFruitFigure(Fruits kind) {
  FruitShape f = MakeFruitShape(kind, /*for_figure=*/true);
  if (kind == Fruits::muz) {
    // Stand the banana up, stem on top, its curve to one side.
    glm::mat4 up = Place(Vec3(0.f), Vec3(0.f, 0.f, 90.f));
    f.body = Transformed(f.body, up);
    f.top = Transformed(f.top, up);
    f.core = Vec3(up * glm::vec4(f.core, 1.f));
  }
  // Scaled to size, the core on the head's pivot.
  eng::Bounds b = f.body.ComputeBounds();
  // Slim kinds stand a little taller so their faces still fit.
  const bool slim = kind == Fruits::muz || kind == Fruits::limon;
  const float size = kBodySize * (slim ? 1.25f : 1.f);
  const float s = size / std::max(b.size.x, b.size.y);
  glm::mat4 scale = Place(-f.core * s, Vec3(0.f), s);
  Geometry body = Transformed(f.body, scale);
  Geometry top = Transformed(f.top, scale);
  const float half_width = 0.5f * b.size.x * s;
  const FruitLook& look = LookOf(kind);

  FigureParts parts;
  parts.hip_at = Vec3(0.f, kHipHeight, 0.f);
  // The legs go under the lowest part of the body, which is off-centre for curved kinds: the
  // body shifts so that part is over the hips.
  float foot_lo = 1e9f, foot_hi = -1e9f, bottom = body.ComputeBounds().min().y;
  for (const Vec3& p : body.positions)
    if (p.y < bottom + 0.2f * b.size.y * s)
      foot_lo = std::min(foot_lo, p.x), foot_hi = std::max(foot_hi, p.x);
  const float foot_centre = 0.5f * (foot_lo + foot_hi), foot_half = 0.5f * (foot_hi - foot_lo);
  parts.head_at = Vec3(-foot_centre, -kSink - bottom, 0.f);

  // Wide fruits spread their eyes less (in direction terms) to keep them near the middle.
  float spread = std::clamp(0.28f * (0.31f / std::max(half_width, 0.2f)), 0.2f, 0.34f);
  float eye_height = kind == Fruits::cilek ? 0.28f : 0.16f;
  Geometry head = top;
  head.Append(Face(body, eye_height, spread));

  // Shoulders on the sides, a little under the middle, just inside the skin.
  for (float side : {-1.f, 1.f}) {
    Vec3 at(side * half_width, -0.04f, 0.f);
    Hit hit;
    if (Raycast(body, Vec3(0.f, -0.04f, 0.f), Vec3(side, 0.f, 0.f), &hit)) at = hit.point;
    Vec3 shoulder = parts.head_at + at - Vec3(side * 0.01f, 0.f, 0.f);
    (side < 0.f ? parts.arm_l_at : parts.arm_r_at) = shoulder;
  }
  parts.leg_at = Vec3(std::clamp(0.6f * foot_half, 0.05f, 0.09f), kHipHeight, 0.f);

  const Color limb = Shade(look.body, -0.38f);
  MeshBuilder arm;
  arm.Add(Limb(0.13f, 0.036f, limb));
  arm.Add(Sphere(0.052f, 10, 6), Place(Vec3(0.f, -0.16f, 0.f)), colors::kWhite);
  MeshBuilder leg;
  leg.Add(Limb(kHipHeight - 0.07f, 0.04f, limb));
  leg.Add(Sphere(1.f, 12, 6),
          Place(Vec3(0.f, -(kHipHeight - 0.045f), 0.025f), Vec3(0.f), Vec3(0.062f, 0.045f, 0.085f)),
          colors::kWhite);

  const std::string base = std::string("Art/Meshes/Figure/") + FruitsName(kind) + "/";
  parts.body = ToMesh(Transformed(body, Place(parts.head_at)), base + "Body");
  parts.body_material = FruitBodyMaterial(kind);
  parts.head = ToMesh(head, base + "Head");
  parts.arm = arm.Build(base + "Arm");
  parts.leg = leg.Build(base + "Leg");
  return parts;
}

FigureParts BuildEnemy() {
  const Color c = colors::kEnemy, dark = colors::kEnemyDark;
  constexpr float kLeg = 0.5f;
  FigureParts parts;
  parts.hip_at = Vec3(0.f, kLeg, 0.f);
  parts.leg_at = Vec3(0.075f, kLeg, 0.f);
  parts.head_at = Vec3(0.f, 0.42f, 0.f);
  parts.arm_r_at = Vec3(0.07f, 0.36f, 0.f);
  parts.arm_l_at = Vec3(-0.07f, 0.36f, 0.f);

  MeshBuilder body;
  body.Add(Capsule(0.075f, 0.5f, 12, 4), Place(Vec3(0.f, 0.2f, 0.f)), c);
  MeshBuilder head;
  Geometry skull = Sphere(0.15f, 20, 14);
  head.Add(skull, Place(Vec3(0.f, 0.17f, 0.f)), c);
  // Narrowed white eyes under angry brows read as the enemy from far away.
  Geometry eyes, brows;
  Geometry ball = Sphere(1.f, 10, 6);
  for (float side : {-1.f, 1.f}) {
    Stick(eyes, skull, Vec3(side * 0.38f, 0.16f, 1.f), ball, Vec3(0.032f, 0.022f, 0.014f));
    brows.Append(
        Transformed(Capsule(0.013f, 0.085f, 6, 2),
                    Place(Vec3(side * 0.05f, 0.068f, 0.132f), Vec3(0.f, 0.f, 90.f + side * 25.f))));
  }
  brows.Tint(colors::kInk);
  head.Add(eyes, Place(Vec3(0.f, 0.17f, 0.f)));
  head.Add(brows, Place(Vec3(0.f, 0.17f, 0.f)));
  MeshBuilder arm;
  arm.Add(Limb(0.32f, 0.03f, c));
  arm.Add(Sphere(0.045f, 10, 6), Place(Vec3(0.f, -0.35f, 0.f)), dark);
  MeshBuilder leg;
  leg.Add(Limb(kLeg - 0.05f, 0.035f, c));
  leg.Add(Sphere(1.f, 12, 6),
          Place(Vec3(0.f, -(kLeg - 0.035f), 0.02f), Vec3(0.f), Vec3(0.05f, 0.035f, 0.075f)), dark);

  parts.body = body.Build("Art/Meshes/Enemy/Body");
  parts.body_material = VertexColorMaterial();
  parts.head = head.Build("Art/Meshes/Enemy/Head");
  parts.arm = arm.Build("Art/Meshes/Enemy/Arm");
  parts.leg = leg.Build("Art/Meshes/Enemy/Leg");
  return parts;
}

// The brute: same rig and colours, read apart by its silhouette: a broad barrel chest, thick
// arms and legs, a helmet with a brim over the eyes, a little taller than the stick-man.
FigureParts BuildEnemyBrute() {
  const Color c = colors::kEnemy, dark = colors::kEnemyDark;
  constexpr float kLeg = 0.46f;
  FigureParts parts;
  parts.hip_at = Vec3(0.f, kLeg, 0.f);
  parts.leg_at = Vec3(0.12f, kLeg, 0.f);
  parts.head_at = Vec3(0.f, 0.5f, 0.f);
  parts.arm_r_at = Vec3(0.22f, 0.42f, 0.f);
  parts.arm_l_at = Vec3(-0.22f, 0.42f, 0.f);

  MeshBuilder body;
  body.Add(RoundedBox(Vec3(0.4f, 0.52f, 0.28f), 0.12f, 3), Place(Vec3(0.f, 0.24f, 0.f)), c);
  // A dark belt across the hips.
  body.Add(RoundedBox(Vec3(0.42f, 0.07f, 0.3f), 0.03f, 2), Place(Vec3(0.f, 0.04f, 0.f)), dark);
  MeshBuilder head;
  Geometry skull = Sphere(0.14f, 20, 14);
  head.Add(skull, Place(Vec3(0.f, 0.13f, 0.f)), c);
  Geometry eyes, ball = Sphere(1.f, 10, 6);
  for (float side : {-1.f, 1.f})
    Stick(eyes, skull, Vec3(side * 0.4f, 0.05f, 1.f), ball, Vec3(0.03f, 0.018f, 0.014f));
  head.Add(eyes, Place(Vec3(0.f, 0.13f, 0.f)));
  // Helmet: a dome over the skull, a brim, and a short crest on top.
  head.Add(Sphere(0.165f, 20, 12),
           Place(Vec3(0.f, 0.18f, -0.01f), Vec3(0.f), Vec3(1.f, 0.78f, 1.f)), dark);
  head.Add(Cylinder(0.19f, 0.025f, 24), Place(Vec3(0.f, 0.17f, 0.02f)), dark);
  head.Add(RoundedBox(Vec3(0.04f, 0.07f, 0.24f), 0.018f, 2), Place(Vec3(0.f, 0.31f, -0.01f)), c);
  MeshBuilder arm;
  arm.Add(Limb(0.28f, 0.055f, c));
  arm.Add(Sphere(0.075f, 12, 8), Place(Vec3(0.f, -0.33f, 0.f)), dark);
  MeshBuilder leg;
  leg.Add(Limb(kLeg - 0.07f, 0.06f, c));
  leg.Add(RoundedBox(Vec3(0.13f, 0.07f, 0.19f), 0.03f, 2),
          Place(Vec3(0.f, -(kLeg - 0.035f), 0.03f)), dark);

  parts.body = body.Build("Art/Meshes/EnemyBrute/Body");
  parts.body_material = VertexColorMaterial();
  parts.head = head.Build("Art/Meshes/EnemyBrute/Head");
  parts.arm = arm.Build("Art/Meshes/EnemyBrute/Arm");
  parts.leg = leg.Build("Art/Meshes/EnemyBrute/Leg");
  return parts;
}

void RegisterParts(const FigureParts& p) {
  for (const auto& m : {p.body, p.head, p.arm, p.leg}) eng::AssetRegistry::Register(m->name, m);
}

void RegisterRig(const std::string& path, const std::string& root_name, const FigureParts& p) {
  RegisterModel(path, root_name, [p](ModelBuilder& b) {
    MaterialList mat = {VertexColorMaterial()};
    Vec3 mirror(-1.f, 1.f, 1.f);
    eng::GameObject* body = b.Part("Body", p.body, {p.body_material}, nullptr, p.hip_at);
    b.Part("Head", p.head, mat, body, p.head_at);
    b.Part("ArmL", p.arm, mat, body, p.arm_l_at);
    b.Part("ArmR", p.arm, mat, body, p.arm_r_at);
    b.Part("LegL", p.leg, mat, nullptr, p.leg_at * mirror);
    b.Part("LegR", p.leg, mat, nullptr, p.leg_at);
  });
}

}  // namespace

Geometry FigureFace(const Geometry& surface, float eye_height, float spread) {
  return Face(surface, eye_height, spread);
}

// Built once and kept while the asset registry still holds the built meshes (a cleared registry
// means a fresh start: build again).
const FigureParts& FigurePartsOf(Fruits kind) {
  static std::array<std::optional<FigureParts>, kFruitKindCount> cache;
  auto& slot = cache[size_t(std::clamp(int(kind), 0, kFruitKindCount - 1))];
  if (!slot || eng::AssetRegistry::Find<eng::Mesh>(slot->body->name) != slot->body) {
    slot = BuildFruitFigure(kind);
    RegisterParts(*slot);
  }
  return *slot;
}

const FigureParts& EnemyParts() {
  static std::optional<FigureParts> parts;
  if (!parts || eng::AssetRegistry::Find<eng::Mesh>(parts->body->name) != parts->body) {
    parts = BuildEnemy();
    RegisterParts(*parts);
  }
  return *parts;
}

const FigureParts& EnemyBruteParts() {
  static std::optional<FigureParts> parts;
  if (!parts || eng::AssetRegistry::Find<eng::Mesh>(parts->body->name) != parts->body) {
    parts = BuildEnemyBrute();
    RegisterParts(*parts);
  }
  return *parts;
}

void RegisterFigureModels() {
  for (int k = 0; k < kFruitKindCount; ++k) {
    const FigureParts& p = FigurePartsOf(Fruits(k));
    RegisterRig(std::string("Art/Figure/") + FruitsName(Fruits(k)), FruitsName(Fruits(k)), p);
  }
  RegisterRig("Art/Figure", "Figure", FigurePartsOf(Fruits::elma));
  RegisterRig("Art/Enemy", "Enemy", EnemyParts());
  RegisterRig("Art/EnemyBrute", "EnemyBrute", EnemyBruteParts());
}

}  // namespace art
