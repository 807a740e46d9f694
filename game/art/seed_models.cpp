// The seed figure and its swappable fruit parts.
#include "game/art/seed_models.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/resources/asset.h"
#include "game/art/figure_models.h"
#include "game/art/fruit_models.h"
#include "game/art/model_builder.h"
#include "game/art/palette.h"
#include "game/art/primitives.h"

namespace art {
namespace {

constexpr float kLegSpread = 0.12f;  // hip joints off the centre line
constexpr float kNeck = 0.78f;       // Head above the hips, in Body's space
// A little under full: the parts double as the pickups on the road, which keep to a prop's
// triangles; from close up the difference does not show.
constexpr Detail kSeedDetail{0.8f};

// The fruit upright (the banana stood on end), its texture pattern baked into the vertex
// colours: a swap changes meshes only, so the parts cannot lean on a per-kind material.
FruitShape UprightFruit(Fruits kind, bool for_figure) {
  FruitShape f = MakeFruitShape(kind, for_figure, kSeedDetail);
  if (kind == Fruits::muz) {
    glm::mat4 up = Place(Vec3(0.f), Vec3(0.f, 0.f, 90.f));
    f.body = Transformed(f.body, up);
    f.top = Transformed(f.top, up);
    f.core = Vec3(up * glm::vec4(f.core, 1.f));
  }
  if (f.skin && f.skin->width() > 0) {
    const eng::Texture& skin = *f.skin;
    for (size_t i = 0; i < f.body.colors.size(); ++i) {
      Vec2 uv = f.body.uvs[i];
      int x = std::clamp(int((uv.x - std::floor(uv.x)) * float(skin.width())), 0, skin.width() - 1);
      int y =
          std::clamp(int(std::clamp(uv.y, 0.f, 1.f) * float(skin.height())), 0, skin.height() - 1);
      Color c = skin.GetPixel(x, y);
      f.body.colors[i] = Color(Vec3(f.body.colors[i]) * Vec3(c), 1.f);
    }
  }
  return f;
}

// Moves `g` so its bounds are centred on the origin in x and z and its bottom sits at `bottom`
// (or its centre on the origin when `bottom` is not given).
Geometry Seated(const Geometry& g, const float* bottom) {
  eng::Bounds b = g.ComputeBounds();
  Vec3 shift = -b.center;
  if (bottom) shift.y = *bottom - b.min().y;
  return Transformed(g, Place(shift));
}

Geometry BuildHead(Fruits kind) {
  FruitShape f = UprightFruit(kind, /*for_figure=*/true);
  eng::Bounds b = f.body.ComputeBounds();
  const bool slim = kind == Fruits::muz || kind == Fruits::limon;
  // Faces are sized for a 0.62 fruit; the head is that with the top (crown, stem) above it.
  const float s = 0.62f * (slim ? 1.1f : 1.f) / std::max(b.size.x, b.size.y);
  glm::mat4 scale = Place(-f.core * s, Vec3(0.f), s);
  Geometry body = Transformed(f.body, scale);
  Geometry head = body;
  head.Append(Transformed(f.top, scale));
  const float half_width = 0.5f * b.size.x * s;
  float spread = std::clamp(0.28f * (0.31f / std::max(half_width, 0.2f)), 0.2f, 0.34f);
  head.Append(FigureFace(body, kind == Fruits::cilek ? 0.24f : 0.12f, spread));
  head = Seated(head, nullptr);
  // A tall crown could break the size limit: shrink the whole head to fit.
  eng::Bounds hb = head.ComputeBounds();
  float largest = std::max({hb.size.x, hb.size.y, hb.size.z});
  if (largest > kSeedHeadSize)
    head = Transformed(head, Place(Vec3(0.f), Vec3(0.f), kSeedHeadSize / largest));
  return head;
}

Geometry BuildTorso(Fruits kind) {
  FruitShape f = UprightFruit(kind, /*for_figure=*/true);
  eng::Bounds b = f.body.ComputeBounds();
  const float s = 0.5f / std::max({b.size.x, b.size.y, b.size.z});
  Geometry torso = Transformed(f.body, Place(Vec3(0.f), Vec3(0.f), s));
  // A collar in the fruit's detail colour where the neck would be.
  const FruitLook& look = LookOf(kind);
  eng::Bounds tb = torso.ComputeBounds();
  Geometry collar = Torus(0.09f, 0.035f, 20, 8);
  collar.Tint(Shade(look.detail, -0.05f));
  torso.Append(Transformed(collar, Place(Vec3(tb.center.x, tb.max().y - 0.02f, tb.center.z))));
  return Seated(torso, &kSeedTorsoBottom);
}

float LegRadius(Fruits kind) {
  switch (kind) {
    case Fruits::karpuz:
    case Fruits::seftali:
    case Fruits::elma:
      return 0.078f;
    case Fruits::muz:
    case Fruits::limon:
      return 0.056f;
    default:
      return 0.066f;
  }
}

// One leg in its bone's space: hip at the origin, sole at -kSeedHipHeight, toes towards +z.
Geometry Leg(Fruits kind) {
  const FruitLook& look = LookOf(kind);
  const float r = LegRadius(kind);
  const float shoe_h = 0.06f;
  const float length = kSeedHipHeight - shoe_h;
  Geometry leg = Transformed(Capsule(r, length + r, 12, 3), Place(Vec3(0.f, -0.5f * length, 0.f)));
  leg.Tint(Shade(look.body, -0.3f));
  // A cuff in the fruit's detail colour and a rounded shoe.
  Geometry cuff = Torus(r, 0.022f, 16, 6);
  cuff.Tint(look.detail);
  leg.Append(Transformed(cuff, Place(Vec3(0.f, -length + 0.03f, 0.f))));
  Geometry shoe = Sphere(1.f, 14, 8);
  shoe.Tint(Shade(look.detail, -0.15f));
  leg.Append(Transformed(shoe, Place(Vec3(0.f, -kSeedHipHeight + 0.5f * shoe_h, 0.03f), Vec3(0.f),
                                     Vec3(r + 0.03f, 0.5f * shoe_h + 0.005f, r + 0.07f))));
  return leg;
}

std::shared_ptr<eng::Mesh> BuildLegs(Fruits kind) {
  MeshBuilder b;
  Geometry leg = Leg(kind);
  b.Add(leg, kWhite, 0);  // left
  b.Add(leg, kWhite, 1);  // right
  return b.Build();
}

std::shared_ptr<eng::Mesh> ArmMesh() {
  return SharedMesh("Art/Meshes/Seed/Arm", [] {
    MeshBuilder arm;
    const float length = 0.24f, r = 0.05f;
    arm.Add(Transformed(Capsule(r, length + 2.f * r, 12, 3), Place(Vec3(0.f, -0.5f * length, 0.f))),
            Shade(colors::kCream, -0.12f));
    arm.Add(Sphere(0.072f, 12, 8), Place(Vec3(0.f, -length - 0.04f, 0.f)), colors::kWhite);
    return arm.Build();
  });
}

eng::SkinnedMeshRenderer* Skin(eng::GameObject* on, std::shared_ptr<eng::Mesh> mesh, int slots) {
  auto* r = on->AddComponent<eng::SkinnedMeshRenderer>();
  r->shared_mesh = std::move(mesh);
  r->shared_materials.assign(size_t(slots), VertexColorMaterial());
  r->cast_shadows = true;
  return r;
}

}  // namespace

std::string SeedMeshPath(SeedPart part, Fruits kind) {
  const char* folder = part == SeedPart::kHead    ? "Head"
                       : part == SeedPart::kTorso ? "Torso"
                                                  : "Legs";
  return std::string("Art/Meshes/Seed/") + folder + "/" + FruitsName(kind);
}

std::shared_ptr<eng::Mesh> SeedMesh(SeedPart part, Fruits kind) {
  return SharedMesh(SeedMeshPath(part, kind), [part, kind] {
    switch (part) {
      case SeedPart::kHead:
        return ToMesh(BuildHead(kind));
      case SeedPart::kTorso:
        return ToMesh(BuildTorso(kind));
      case SeedPart::kLegs:
        return BuildLegs(kind);
    }
    return std::shared_ptr<eng::Mesh>();
  });
}

void RegisterSeedModels() {
  for (int k = 0; k < kFruitKindCount; ++k)
    for (SeedPart part : {SeedPart::kHead, SeedPart::kTorso, SeedPart::kLegs})
      SeedMesh(part, Fruits(k));
  RegisterModel("Art/SeedFigure", "SeedFigure", [](ModelBuilder& b) {
    const Fruits start = Fruits::seed;
    MaterialList mat = {VertexColorMaterial()};
    eng::GameObject* body = b.Pivot("Body", nullptr, Vec3(0.f, kSeedHipHeight, 0.f));
    Skin(body, SeedMesh(SeedPart::kTorso, start), 1);
    eng::GameObject* head = b.Pivot("Head", body, Vec3(0.f, kNeck, 0.f));
    Skin(head, SeedMesh(SeedPart::kHead, start), 1);
    b.Part("ArmL", ArmMesh(), mat, body, Vec3(-0.24f, 0.34f, 0.f), Vec3(0.f, 0.f, -8.f));
    b.Part("ArmR", ArmMesh(), mat, body, Vec3(0.24f, 0.34f, 0.f), Vec3(0.f, 0.f, 8.f));
    eng::GameObject* leg_l = b.Pivot("LegL", nullptr, Vec3(-kLegSpread, kSeedHipHeight, 0.f));
    eng::GameObject* leg_r = b.Pivot("LegR", nullptr, Vec3(kLegSpread, kSeedHipHeight, 0.f));
    eng::GameObject* legs = b.Pivot("Legs", nullptr, Vec3(0.f, kSeedHipHeight, 0.f));
    eng::SkinnedMeshRenderer* r = Skin(legs, SeedMesh(SeedPart::kLegs, start), 2);
    r->bones = {eng::Handle<eng::Transform>(leg_l->transform()),
                eng::Handle<eng::Transform>(leg_r->transform())};
    r->cast_shadows = false;  // the torso's shadow covers the feet
  });
}

}  // namespace art
