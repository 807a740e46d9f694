// Crowd figures (a fruit with a face, stubby limbs, gloves and shoes) and the stick-man enemy.
#include "game/art/figure_models.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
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
// the origin). The crowd's levels flatten the dots to little discs (spheres of two rings) and
// leave out what would be under a pixel: the highlights, then the blush and the smile.
Geometry Face(const Geometry& surface, float eye_height, float spread, const Detail& d) {
  Geometry face;
  const bool fine = d.amount > 0.4f, cheeks = d.amount > 0.25f;
  Geometry ball =
      fine ? Sphere(1.f, d.Count(10, 6), d.Count(6, 3)) : Sphere(1.f, cheeks ? 5 : 4, 2);
  Geometry ink = ball, white = Sphere(1.f, d.Count(6, 4), d.Count(4, 2)),
           blush = fine ? Sphere(1.f, d.Count(8, 5), d.Count(4, 2)) : Sphere(1.f, 4, 2);
  ink.Tint(colors::kInk);
  white.Tint(colors::kWhite);
  blush.Tint(Color(Vec3(Shade(colors::kBlush, 0.15f)), 1.f));
  for (float side : {-1.f, 1.f}) {
    Vec3 eye_dir(side * spread, eye_height, 1.f);
    Stick(face, surface, eye_dir, ink, Vec3(0.036f, 0.05f, 0.02f));
    // The highlight sits up and towards the light (-x), in front of the eye.
    Hit hit;
    if (fine && Raycast(surface, Vec3(0.f), eye_dir, &hit)) {
      Quat q = eng::math::LookRotation(hit.normal, Vec3(0, 1, 0));
      Vec3 at = hit.point + q * Vec3(-0.012f, 0.018f, 0.012f);
      face.Append(Transformed(white, Place(at, q, Vec3(0.013f, 0.013f, 0.008f))));
    }
    if (cheeks)
      Stick(face, surface, Vec3(side * spread * 1.6f, eye_height - 0.16f, 1.f), blush,
            Vec3(0.042f, 0.024f, 0.012f));
  }
  if (!cheeks) return face;
  // Smile: a thin tube along a shallow arc, laid on the surface.
  std::vector<Vec3> smile;
  std::vector<float> radii;
  const int pieces = d.close() ? 6 : d.Count(6, 2) / 2 * 2;
  for (int k = 0; k <= pieces; ++k) {
    float x = -1.f + 2.f * float(k) / float(pieces);
    Hit hit;
    if (!Raycast(surface, Vec3(0.f),
                 Vec3(0.1f * x, eye_height - 0.17f - 0.05f * (1.f - x * x), 1.f), &hit))
      continue;
    smile.push_back(hit.point);
    // Coarse smiles come to points rather than capped ends.
    radii.push_back(k == 0 || k == pieces ? (fine ? 0.006f : 0.f) : 0.011f);
  }
  if (smile.size() >= 2) {
    Geometry mouth = Tube(smile, radii, fine ? d.Count(6, 4) : 3);
    mouth.Tint(colors::kInk);
    face.Append(mouth);
  }
  return face;
}

Geometry Limb(float length, float radius, const Color& c, const Detail& d) {
  Geometry g = Capsule(radius, length + 2.f * radius, d.Count(10, 3), d.Count(3, 1));
  g = Transformed(g, Place(Vec3(0.f, -0.5f * length, 0.f)));
  g.Tint(c);
  return g;
}

FigureParts BuildFruitFigure(Fruits kind, const Detail& d) {
  FruitShape f = MakeFruitShape(kind, /*for_figure=*/true, d);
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
  head.Append(Face(body, eye_height, spread, d));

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
  arm.Add(Limb(0.13f, 0.036f, limb, d));
  arm.Add(Sphere(0.052f, d.Count(10, 3), d.Count(6, 2)), Place(Vec3(0.f, -0.16f, 0.f)),
          colors::kWhite);
  MeshBuilder leg;
  leg.Add(Limb(kHipHeight - 0.07f, 0.04f, limb, d));
  leg.Add(Sphere(1.f, d.Count(12, 4), d.Count(6, 2)),
          Place(Vec3(0.f, -(kHipHeight - 0.045f), 0.025f), Vec3(0.f), Vec3(0.062f, 0.045f, 0.085f)),
          colors::kWhite);

  parts.body = ToMesh(Transformed(body, Place(parts.head_at)));
  parts.body_material = FruitBodyMaterial(kind);
  parts.head = ToMesh(head);
  parts.arm = arm.Build();
  parts.leg = leg.Build();
  return parts;
}

FigureParts BuildEnemy(const Detail& d) {
  const Color c = colors::kEnemy, dark = colors::kEnemyDark;
  constexpr float kLeg = 0.5f;
  FigureParts parts;
  parts.hip_at = Vec3(0.f, kLeg, 0.f);
  parts.leg_at = Vec3(0.075f, kLeg, 0.f);
  parts.head_at = Vec3(0.f, 0.42f, 0.f);
  parts.arm_r_at = Vec3(0.07f, 0.36f, 0.f);
  parts.arm_l_at = Vec3(-0.07f, 0.36f, 0.f);

  MeshBuilder body;
  body.Add(Capsule(0.075f, 0.5f, d.Count(12, 5), d.Count(4, 1)), Place(Vec3(0.f, 0.2f, 0.f)), c);
  MeshBuilder head;
  Geometry skull = Sphere(0.15f, d.Count(20, 8), d.Count(14, 5));
  head.Add(skull, Place(Vec3(0.f, 0.17f, 0.f)), c);
  // Narrowed white eyes under angry brows read as the enemy from far away.
  Geometry eyes, brows;
  Geometry ball = Sphere(1.f, d.Count(10, 5), d.Count(6, 2));
  for (float side : {-1.f, 1.f}) {
    Stick(eyes, skull, Vec3(side * 0.38f, 0.16f, 1.f), ball, Vec3(0.032f, 0.022f, 0.014f));
    brows.Append(
        Transformed(Capsule(0.013f, 0.085f, d.Count(6, 3), d.Count(2, 1)),
                    Place(Vec3(side * 0.05f, 0.068f, 0.132f), Vec3(0.f, 0.f, 90.f + side * 25.f))));
  }
  brows.Tint(colors::kInk);
  head.Add(eyes, Place(Vec3(0.f, 0.17f, 0.f)));
  head.Add(brows, Place(Vec3(0.f, 0.17f, 0.f)));
  MeshBuilder arm;
  arm.Add(Limb(0.32f, 0.03f, c, d));
  arm.Add(Sphere(0.045f, d.Count(10, 4), d.Count(6, 2)), Place(Vec3(0.f, -0.35f, 0.f)), dark);
  MeshBuilder leg;
  leg.Add(Limb(kLeg - 0.05f, 0.035f, c, d));
  leg.Add(Sphere(1.f, d.Count(12, 4), d.Count(6, 2)),
          Place(Vec3(0.f, -(kLeg - 0.035f), 0.02f), Vec3(0.f), Vec3(0.05f, 0.035f, 0.075f)), dark);

  parts.body = body.Build();
  parts.body_material = VertexColorMaterial();
  parts.head = head.Build();
  parts.arm = arm.Build();
  parts.leg = leg.Build();
  return parts;
}

// The brute: same rig and colours, read apart by its silhouette: a broad barrel chest, thick
// arms and legs, a helmet with a brim over the eyes, a little taller than the stick-man.
FigureParts BuildEnemyBrute(const Detail& d) {
  const Color c = colors::kEnemy, dark = colors::kEnemyDark;
  constexpr float kLeg = 0.46f;
  FigureParts parts;
  parts.hip_at = Vec3(0.f, kLeg, 0.f);
  parts.leg_at = Vec3(0.12f, kLeg, 0.f);
  parts.head_at = Vec3(0.f, 0.5f, 0.f);
  parts.arm_r_at = Vec3(0.22f, 0.42f, 0.f);
  parts.arm_l_at = Vec3(-0.22f, 0.42f, 0.f);

  MeshBuilder body;
  // Small on screen, the chest's outline from behind is what reads: a rounded slab.
  if (d.amount > 0.4f)
    body.Add(RoundedBox(Vec3(0.4f, 0.52f, 0.28f), 0.12f, d.Count(3, 1)),
             Place(Vec3(0.f, 0.24f, 0.f)), c);
  else
    body.Add(Extrude(RoundedRectOutline({0.4f, 0.52f}, 0.12f, 2), 0.28f),
             Place(Vec3(0.f, 0.24f, 0.f)), c);
  // A dark belt across the hips.
  body.Add(RoundedBox(Vec3(0.42f, 0.07f, 0.3f), 0.03f, d.close() ? 2 : 0),
           Place(Vec3(0.f, 0.04f, 0.f)), dark);
  MeshBuilder head;
  Geometry skull = Sphere(0.14f, d.Count(20, 8), d.Count(14, 4));
  head.Add(skull, Place(Vec3(0.f, 0.13f, 0.f)), c);
  Geometry eyes, ball = Sphere(1.f, d.Count(10, 5), d.Count(6, 2));
  for (float side : {-1.f, 1.f})
    Stick(eyes, skull, Vec3(side * 0.4f, 0.05f, 1.f), ball, Vec3(0.03f, 0.018f, 0.014f));
  head.Add(eyes, Place(Vec3(0.f, 0.13f, 0.f)));
  // Helmet: a dome over the skull, a brim, and a short crest on top.
  head.Add(Sphere(0.165f, d.Count(20, 8), d.amount > 0.4f ? d.Count(12, 3) : 3),
           Place(Vec3(0.f, 0.18f, -0.01f), Vec3(0.f), Vec3(1.f, 0.78f, 1.f)), dark);
  head.Add(Cylinder(0.19f, 0.025f, d.Count(24, 8)), Place(Vec3(0.f, 0.17f, 0.02f)), dark);
  head.Add(RoundedBox(Vec3(0.04f, 0.07f, 0.24f), 0.018f, d.close() ? 2 : 0),
           Place(Vec3(0.f, 0.31f, -0.01f)), c);
  MeshBuilder arm;
  arm.Add(Limb(0.28f, 0.055f, c, d));
  arm.Add(Sphere(0.075f, d.Count(12, 4), d.Count(8, 2)), Place(Vec3(0.f, -0.33f, 0.f)), dark);
  MeshBuilder leg;
  leg.Add(Limb(kLeg - 0.07f, 0.06f, c, d));
  leg.Add(RoundedBox(Vec3(0.13f, 0.07f, 0.19f), 0.03f, d.close() ? 2 : 0),
          Place(Vec3(0.f, -(kLeg - 0.035f), 0.03f)), dark);

  parts.body = body.Build();
  parts.body_material = VertexColorMaterial();
  parts.head = head.Build();
  parts.arm = arm.Build();
  parts.leg = leg.Build();
  return parts;
}

// The cup thief: a lanky stick-man in a striped jumper, a bandit's mask and a beanie, in colours
// apart from both the fruit and the purple enemies.
FigureParts BuildThief(const Detail& d) {
  const Color skin = Rgb(255, 214, 170), navy = Rgb(40, 60, 120), mask = colors::kInk;
  const Color beanie = Rgb(240, 70, 70);
  constexpr float kLeg = 0.46f;
  FigureParts parts;
  parts.hip_at = Vec3(0.f, kLeg, 0.f);
  parts.leg_at = Vec3(0.08f, kLeg, 0.f);
  parts.head_at = Vec3(0.f, 0.44f, 0.f);
  parts.arm_r_at = Vec3(0.13f, 0.36f, 0.f);
  parts.arm_l_at = Vec3(-0.13f, 0.36f, 0.f);

  MeshBuilder body;
  Geometry jumper = Capsule(0.13f, 0.46f, d.Count(12, 6), d.Count(4, 1));
  ColorBy(jumper, [navy](const Vec3& p, const Vec3&, const Vec2&) {
    return int(std::floor((p.y + 1.f) / 0.08f)) % 2 ? navy : colors::kWhite;
  });
  body.Add(jumper, Place(Vec3(0.f, 0.2f, 0.f)));
  MeshBuilder head;
  Geometry skull = Sphere(0.15f, d.Count(18, 8), d.Count(12, 5));
  head.Add(skull, Place(Vec3(0.f, 0.15f, 0.f)), skin);
  // The mask: a dark band round the eyes with white eyes peeking out.
  head.Add(Cylinder(0.155f, 0.07f, d.Count(18, 8), Caps::kNone), Place(Vec3(0.f, 0.17f, 0.f)),
           mask);
  Geometry eyes, ball = Sphere(1.f, d.Count(8, 4), d.Count(5, 2));
  for (float side : {-1.f, 1.f})
    Stick(eyes, skull, Vec3(side * 0.4f, 0.1f, 1.f), ball, Vec3(0.03f, 0.026f, 0.02f));
  eyes.Tint(colors::kWhite);
  head.Add(eyes, Place(Vec3(0.f, 0.16f, 0.005f), Vec3(0.f), Vec3(1.06f)));
  head.Add(Sphere(0.16f, d.Count(16, 8), d.Count(6, 3)),
           Place(Vec3(0.f, 0.22f, -0.01f), Vec3(0.f), Vec3(1.f, 0.8f, 1.f)), beanie);
  head.Add(Sphere(0.05f, d.Count(8, 4), d.Count(5, 2)), Place(Vec3(0.f, 0.36f, -0.02f)),
           colors::kWhite);
  MeshBuilder arm;
  Geometry sleeve = Limb(0.3f, 0.035f, navy, d);
  arm.Add(sleeve);
  arm.Add(Sphere(0.055f, d.Count(10, 4), d.Count(6, 2)), Place(Vec3(0.f, -0.34f, 0.f)), skin);
  MeshBuilder leg;
  leg.Add(Limb(kLeg - 0.05f, 0.04f, mask, d));
  leg.Add(Sphere(1.f, d.Count(12, 4), d.Count(6, 2)),
          Place(Vec3(0.f, -(kLeg - 0.035f), 0.02f), Vec3(0.f), Vec3(0.055f, 0.04f, 0.085f)),
          beanie);

  parts.body = body.Build();
  parts.body_material = VertexColorMaterial();
  parts.head = head.Build();
  parts.arm = arm.Build();
  parts.leg = leg.Build();
  return parts;
}

// Where each bone (kRigBones order) rests in the root's space.
std::array<Vec3, 6> RestPivots(const FigureParts& p) {
  const Vec3 mirror(-1.f, 1.f, 1.f);
  return {p.hip_at,
          p.hip_at + p.head_at,
          p.hip_at + p.arm_l_at,
          p.hip_at + p.arm_r_at,
          p.leg_at * mirror,
          p.leg_at};
}

// The six parts in one mesh at rest in the root's space, each vertex tagged with its bone;
// submesh 0 is the body, then the other parts when the body has a material of its own.
std::shared_ptr<eng::Mesh> PosedMesh(const FigureParts& p) {
  const std::array<Vec3, 6> rest = RestPivots(p);
  const eng::Mesh* part_of_bone[6] = {p.body.get(), p.head.get(), p.arm.get(),
                                      p.arm.get(),  p.leg.get(),  p.leg.get()};
  const bool body_apart = p.body_material != VertexColorMaterial();
  std::vector<Vec3> positions, normals;
  std::vector<Vec2> uvs;
  std::vector<Color> colors;
  std::vector<uint8_t> bones;
  std::vector<std::vector<uint32_t>> submeshes(body_apart ? 2 : 1);
  std::vector<glm::mat4> bind;
  for (size_t k = 0; k < rest.size(); ++k) {
    const eng::Mesh& m = *part_of_bone[k];
    const uint32_t base = uint32_t(positions.size());
    for (size_t v = 0; v < m.positions().size(); ++v) {
      positions.push_back(m.positions()[v] + rest[k]);
      normals.push_back(m.normals().empty() ? Vec3(0, 1, 0) : m.normals()[v]);
      uvs.push_back(m.uvs().empty() ? Vec2(0.f) : m.uvs()[v]);
      colors.push_back(m.colors().empty() ? kWhite : m.colors()[v]);
      bones.push_back(uint8_t(k));
    }
    auto& out = submeshes[body_apart && k > 0 ? 1 : 0];
    for (int s = 0; s < m.submesh_count(); ++s)
      for (uint32_t i : m.indices(s)) out.push_back(base + i);
    bind.push_back(glm::translate(glm::mat4(1.f), -rest[k]));
  }
  auto mesh = std::make_shared<eng::Mesh>();
  mesh->set_positions(std::move(positions));
  mesh->set_normals(std::move(normals));
  mesh->set_uvs(std::move(uvs));
  mesh->set_colors(std::move(colors));
  mesh->set_bone_indices(std::move(bones));
  mesh->set_bind_poses(std::move(bind));
  for (size_t s = 0; s < submeshes.size(); ++s) mesh->set_indices(std::move(submeshes[s]), int(s));
  mesh->RecalculateBounds();
  return mesh;
}

// The levels a figure draws at by its bounding sphere's size on screen, in pixels: the full
// figure from close up, then coarser cuts for the crowd (see game/art/README.md).
struct FigureLevel {
  float below_pixels;
  Detail detail;
};
constexpr FigureLevel kFigureLevels[] = {{300.f, {0.45f}}, {130.f, {0.3f}}, {55.f, {0.2f}}};

// Names the full-detail parts, builds the coarser figures and the posed mesh with its stand-ins.
void Finish(FigureParts& p, const std::string& base,
            const std::function<FigureParts(const Detail&)>& build) {
  p.body->name = base + "Body";
  p.head->name = base + "Head";
  p.arm->name = base + "Arm";
  p.leg->name = base + "Leg";
  for (const auto& m : {p.body, p.head, p.arm, p.leg}) eng::AssetRegistry::Register(m->name, m);
  p.posed = PosedMesh(p);
  p.posed->name = base + "Posed";
  std::vector<eng::MeshLod> lods;
  for (size_t i = 0; i < std::size(kFigureLevels); ++i) {
    auto lod = PosedMesh(build(kFigureLevels[i].detail));
    lod->name = p.posed->name + "/Lod" + std::to_string(i + 1);
    eng::AssetRegistry::Register(lod->name, lod);
    lods.push_back({lod, kFigureLevels[i].below_pixels});
  }
  p.posed->set_lods(std::move(lods));
  eng::AssetRegistry::Register(p.posed->name, p.posed);
}

}  // namespace

// The bones are empty pivots; the root draws every part in one posed instance.
void RegisterRig(const std::string& path, const std::string& root_name, const FigureParts& p,
                 bool hand, std::function<void(ModelBuilder&, eng::GameObject*)> on_hand) {
  RegisterModel(path, root_name, [p, hand, on_hand](ModelBuilder& b) {
    const std::array<Vec3, 6> rest = RestPivots(p);
    eng::GameObject* body = b.Pivot("Body", nullptr, rest[0]);
    eng::GameObject* bones[6] = {body,
                                 b.Pivot("Head", body, p.head_at),
                                 b.Pivot("ArmL", body, p.arm_l_at),
                                 b.Pivot("ArmR", body, p.arm_r_at),
                                 b.Pivot("LegL", nullptr, rest[4]),
                                 b.Pivot("LegR", nullptr, rest[5])};
    auto* r = b.root()->AddComponent<eng::SkinnedMeshRenderer>();
    r->shared_mesh = p.posed;
    r->shared_materials = {p.body_material};
    if (p.posed->submesh_count() > 1) r->shared_materials.push_back(VertexColorMaterial());
    for (eng::GameObject* bone : bones)
      r->bones.push_back(eng::Handle<eng::Transform>(bone->transform()));
    if (hand) {
      eng::GameObject* h = b.Pivot("Hand", bones[3], Vec3(0.f, -0.36f, 0.f));
      if (on_hand) on_hand(b, h);
    }
  });
}

Geometry FigureFace(const Geometry& surface, float eye_height, float spread) {
  return Face(surface, eye_height, spread, Detail{});
}

// Built once and kept while the asset registry still holds the built meshes (a cleared registry
// means a fresh start: build again).
const FigureParts& FigurePartsOf(Fruits kind) {
  static std::array<std::optional<FigureParts>, kFruitKindCount> cache;
  auto& slot = cache[size_t(std::clamp(int(kind), 0, kFruitKindCount - 1))];
  if (!slot || eng::AssetRegistry::Find<eng::Mesh>(slot->posed->name) != slot->posed) {
    auto build = [kind](const Detail& d) { return BuildFruitFigure(kind, d); };
    slot = build(Detail{});
    Finish(*slot, std::string("Art/Meshes/Figure/") + FruitsName(kind) + "/", build);
  }
  return *slot;
}

const FigureParts& EnemyParts() {
  static std::optional<FigureParts> parts;
  if (!parts || eng::AssetRegistry::Find<eng::Mesh>(parts->posed->name) != parts->posed) {
    parts = BuildEnemy(Detail{});
    Finish(*parts, "Art/Meshes/Enemy/", BuildEnemy);
  }
  return *parts;
}

const FigureParts& EnemyBruteParts() {
  static std::optional<FigureParts> parts;
  if (!parts || eng::AssetRegistry::Find<eng::Mesh>(parts->posed->name) != parts->posed) {
    parts = BuildEnemyBrute(Detail{});
    Finish(*parts, "Art/Meshes/EnemyBrute/", BuildEnemyBrute);
  }
  return *parts;
}

namespace {

const FigureParts& ThiefParts() {
  static std::optional<FigureParts> parts;
  if (!parts) {
    parts = BuildThief(Detail{});
    Finish(*parts, "Art/Meshes/Thief/", BuildThief);
  }
  return *parts;
}

}  // namespace

void RegisterFigureModels() {
  for (int k = 0; k < kFruitKindCount; ++k) {
    const FigureParts& p = FigurePartsOf(Fruits(k));
    RegisterRig(std::string("Art/Figure/") + FruitsName(Fruits(k)), FruitsName(Fruits(k)), p);
  }
  RegisterRig("Art/Figure", "Figure", FigurePartsOf(Fruits::elma));
  RegisterRig("Art/Enemy", "Enemy", EnemyParts());
  RegisterRig("Art/EnemyBrute", "EnemyBrute", EnemyBruteParts());
  RegisterRig("Art/Thief", "Thief", ThiefParts(), /*hand=*/true);
}

}  // namespace art
