// Fruit piece prefabs and their idle motion.
#include "game/art/pickup_models.h"

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"
#include "engine/time/time.h"
#include "game/art/model_builder.h"
#include "game/art/palette.h"
#include "game/art/primitives.h"
#include "game/art/seed_models.h"

namespace art {
namespace {

constexpr float kFloat = 0.6f;  // the part's centre above the ground

void BuildPiece(ModelBuilder& b, Fruits kind, int part) {
  eng::GameObject* root = b.root();
  root->set_tag("Fruit");
  auto* box = root->AddComponent<eng::BoxCollider>();
  box->set_is_trigger(true);
  box->set_size(Vec3(kPieceWidth, kPieceWidth, kPieceWidth));
  box->set_center(Vec3(0.f, 0.5f * kPieceWidth, 0.f));

  // The disc glows in the fruit's colour, lighter towards white so it reads on any road.
  Color glow = Shade(FruitColor(kind), 0.35f);
  glow.a = 0.55f;
  auto disc = SharedMesh("Art/Meshes/PieceDisc", [] { return ToMesh(Cylinder(0.5f, 0.04f, 24)); });
  b.Part("Glow", disc, {GlassMaterial(glow)}, nullptr, Vec3(0.f, 0.03f, 0.f), Vec3(0.f),
         Vec3(1.05f, 1.f, 1.05f));

  MaterialList mat = {VertexColorMaterial()};
  eng::GameObject* visual = b.Pivot("Visual", nullptr, Vec3(0.f, kFloat, 0.f));
  visual->AddComponent<PickupSpin>();
  switch (part) {
    case 0:
      b.Draw(visual, SeedMesh(SeedPart::kHead, kind), mat);
      break;
    case 1: {
      // The torso's pivot is at its bottom: lift it so its middle is the visual's centre.
      const float mid = kSeedTorsoBottom + 0.5f * kSeedTorsoSize;
      b.Part("Torso", SeedMesh(SeedPart::kTorso, kind), mat, visual, Vec3(0.f, -mid * 1.3f, 0.f),
             Vec3(0.f), Vec3(1.3f));
      break;
    }
    default: {
      // A pair of legs side by side, hips up (one slot draws the left leg's submesh).
      auto legs = SeedMesh(SeedPart::kLegs, kind);
      const float lift = 0.5f * kSeedHipHeight * 1.3f;
      for (float side : {-1.f, 1.f})
        b.Part(side < 0.f ? "LegL" : "LegR", legs, mat, visual, Vec3(side * 0.14f, lift, 0.f),
               Vec3(0.f), Vec3(1.3f));
      break;
    }
  }
  for (eng::Renderer* r : root->GetComponentsInChildren<eng::Renderer>(true))
    r->cast_shadows = false;  // the glowing disc is its shadow
}

}  // namespace

std::string PieceName(Fruits kind, int part) {
  return std::string(FruitsName(kind)) + char('0' + part);
}

bool ParsePieceName(std::string_view name, Fruits* kind, int* part) {
  if (name.size() < 2) return false;
  char digit = name.back();
  if (digit < '0' || digit >= char('0' + kPieceParts)) return false;
  std::string_view kind_name = name.substr(0, name.size() - 1);
  Fruits k = FruitsFromName(kind_name);
  // FruitsFromName reads unknown names as ananas: only a real name counts here.
  if (kind_name != FruitsName(k)) return false;
  *kind = k;
  *part = digit - '0';
  return true;
}

void RegisterPickupModels() {
  eng::RegisterType<PickupSpin>("PickupSpin")
      .Field("degrees_per_second", &PickupSpin::degrees_per_second)
      .Field("bob_height", &PickupSpin::bob_height)
      .Field("bob_period", &PickupSpin::bob_period);
  for (int k = 0; k < kPieceKinds; ++k)
    for (int part = 0; part < kPieceParts; ++part) {
      const std::string name = PieceName(Fruits(k), part);
      RegisterModel("Art/Piece/" + name, name,
                    [kind = Fruits(k), part](ModelBuilder& b) { BuildPiece(b, kind, part); });
    }
}

}  // namespace art

void PickupSpin::Start() { rest_ = transform()->local_position(); }

void PickupSpin::Update() {
  const float dt = eng::Time::delta_time();
  phase_ += dt;
  angle_ = std::fmod(angle_ + degrees_per_second * dt, 360.f);
  transform()->set_local_rotation(eng::math::Euler(0.f, angle_, 0.f));
  float bob = 0.f;
  if (bob_period > 0.f) bob = bob_height * std::sin(2.f * eng::math::kPi * phase_ / bob_period);
  transform()->set_local_position(rest_ + eng::Vec3(0.f, bob, 0.f));
}
