// A frame of the stack chapter: the runner walking with a 100-cup chain through a road of
// cocktail gates (juice, glass and garnish gates every 12 units, so some cups are always entering
// one), headless. The target is 0.05 ms of CPU per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/world/world.h"
#include "game/core/Common.h"
#include "game/stack/Bardak.h"
#include "game/stack/CoctailGate.h"
#include "game/stack/CoffeStackController.h"
#include "game/stack/stack_types.h"
#include "support/fresh_game.h"

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr int kCups = 100;
constexpr int kGates = 60;
constexpr float kGateGap = 12.f;

// Answers the cup and gate queries the scene manager would.
class Answers : public eng::Component {
 public:
  // The same mesh and texture answer every index, so a query in a timed frame hands out an
  // existing asset and creates none.
  std::shared_ptr<eng::Mesh> mesh = std::make_shared<eng::Mesh>();
  std::shared_ptr<eng::Texture> texture = std::make_shared<eng::Texture>(2, 2);
  std::shared_ptr<eng::Mesh> Mesh(int) { return mesh; }
  std::shared_ptr<eng::Texture> Cup(int) { return texture; }
  // Red grows by 0.1 per index and the rest is fixed: index 3 gives (0.3, 0.5, 0.5, 1).
  eng::Color Colour(int i) { return eng::Color(0.1f * float(i), 0.5f, 0.5f, 1.f); }
};

// Each call makes two materials of its own, so changing the fill on one model cannot show on
// another. The second one carries the fill and starts at the empty level.
eng::GameObject* Model(eng::Scene& s, const char* name, eng::Transform* parent, bool on) {
  eng::GameObject* go = s.CreateObject(name, parent);
  go->SetActive(on);
  go->AddComponent<eng::MeshFilter>();
  auto* r = go->AddComponent<eng::MeshRenderer>();
  r->shared_materials = {std::make_shared<eng::Material>(), std::make_shared<eng::Material>()};
  r->shared_materials[1]->SetFloat("_FillAmount", Bardak::kEmptyFill);
  return go;
}

// Builds one cup with both of its looks: the glass starts hidden and the plain cup shown. Each
// look is parented to the root, so it travels with the cup's collider and body.
void MakeCup(eng::Scene& s, eng::Transform* stack, float z) {
  eng::GameObject* root = s.CreateObject("Cup");
  root->set_tag("Bardak");
  root->transform()->set_position(eng::Vec3(0.f, 0.f, z));
  root->AddComponent<eng::BoxCollider>()->set_size(eng::Vec3(0.6f));
  // Kinematic, so gravity and contacts do not push the cup about; its position comes from code.
  root->AddComponent<eng::Rigidbody>()->set_is_kinematic(true);
  eng::GameObject* glass = Model(s, "Glass", root->transform(), false);
  eng::GameObject* plain = Model(s, "Plain", root->transform(), true);
  auto* b = root->AddComponent<Bardak>();
  b->BardakNo = 0;
  // Adds one hidden garnish per decor type to each list, so index d is valid in both Decors and
  // CupDecors for every d below kDecorTypeCount.
  for (int d = 0; d < kDecorTypeCount; ++d)
    for (auto [list, parent] : {std::pair{&b->Decors, glass}, std::pair{&b->CupDecors, plain}}) {
      eng::GameObject* g = s.CreateObject("Garnish", parent->transform());
      g->AddComponent<eng::MeshFilter>();
      g->SetActive(false);
      list->emplace_back(g);
    }
  root->transform()->SetParent(stack, true);
}

// The root stays inactive until the materials, the trigger, the particle system and GateInfo are
// in place, so the gate is never active with a default GateInfo. Keep the activation last when
// adding parts here.
void MakeGate(eng::Scene& s, CoctailGateInfo info, float z) {
  eng::GameObject* parent = s.CreateObject("GateRoot");
  parent->SetActive(false);
  parent->transform()->set_position(eng::Vec3(0.f, 0.f, z));
  eng::GameObject* go = s.CreateObject("Gate", parent->transform());
  go->AddComponent<eng::MeshFilter>();
  auto* r = go->AddComponent<eng::MeshRenderer>();
  for (int i = 0; i < 3; ++i) r->shared_materials.push_back(std::make_shared<eng::Material>());
  auto* box = go->AddComponent<eng::BoxCollider>();
  // A trigger reports the overlap without blocking, so cups can pass through the gate.
  box->set_is_trigger(true);
  box->set_size(eng::Vec3(8.f, 2.f, 0.5f));
  // A sibling of the gate under the same root. Without play_on_awake off, activating the root
  // could start the particles before any cup arrives.
  s.CreateObject("Pieces", parent->transform())
      ->AddComponent<eng::ParticleSystem>()
      ->play_on_awake = false;
  auto* gate = go->AddComponent<CoctailGate>();
  gate->GateInfo = info;
  parent->SetActive(true);
}

void BM_StackChapterFrame(benchmark::State& state) {
  eng::World world;
  FreshGameState fresh;
  RegisterStackTypes();
  eng::Scene& s = *world.scenes().CreateEmpty();

  auto* answers = s.CreateObject("Answers")->AddComponent<Answers>();
  // Bound before the gates and the controller are activated, so a query made while they start up
  // already has an answer.
  Common::OnGetCup.Assign(answers, &Answers::Cup);
  Common::OnGetColor.Assign(answers, &Answers::Colour);
  // The four mesh queries share one function, because the bench needs some mesh to swap in and not
  // a particular shape.
  Common::OnGetCutFMesh.Assign(answers, &Answers::Mesh);
  Common::OnGetSemsiyeMesh.Assign(answers, &Answers::Mesh);
  Common::OnGetPipes.Assign(answers, &Answers::Mesh);
  Common::OnGetCutFrGate.Assign(answers, &Answers::Mesh);

  eng::Transform* player = s.CreateObject("Runner")->transform();
  eng::Transform* center = s.CreateObject("Center", player)->transform();
  eng::Transform* hand = s.CreateObject("El", center)->transform();
  hand->set_local_position(eng::Vec3(0.f, 0.f, 1.f));
  eng::Transform* stack = s.CreateObject("Stack")->transform();
  // Cups stand 1.2 apart from z = 1, so the last one is at 1 + 1.2 * 99 = 119.8, which leaves
  // about 20 units before the first gate at 140.
  for (int i = 0; i < kCups; ++i) MakeCup(s, stack, 1.f + 1.2f * float(i));

  // One juice, one glass and four garnish gates. The road repeats this list, so 60 gates make ten
  // of each kind, and gates of the same kind are 6 * 12 = 72 units apart.
  const CoctailGateInfo kinds[] = {
      {CoctailGateType::Juice, DecorType::None, Fruits::ananas, 0},
      {CoctailGateType::Glass, DecorType::None, Fruits::ananas, 0},
      {CoctailGateType::Decor, DecorType::Krema, Fruits::ananas, 0},
      {CoctailGateType::Decor, DecorType::Kiraz, Fruits::ananas, 0},
      {CoctailGateType::Decor, DecorType::CutFruit, Fruits::ananas, 0},
      {CoctailGateType::Decor, DecorType::Pipe, Fruits::ananas, 0},
  };
  for (int g = 0; g < kGates; ++g) MakeGate(s, kinds[g % 6], 140.f + kGateGap * float(g));

  eng::GameObject* host = s.CreateObject("Controller", player);
  // Inactive while its handles are filled in, for the same reason as the gates: the controller
  // must not become active without its transforms.
  host->SetActive(false);
  auto* c = host->AddComponent<CoffeStackController>();
  c->Center = eng::Handle<eng::Transform>(center);
  c->player = eng::Handle<eng::Transform>(player);
  c->stackParent = eng::Handle<eng::Transform>(stack);
  c->El = eng::Handle<eng::Transform>(hand);
  host->SetActive(true);

  // This flag is shared by the whole process, so it is set here and not left to whatever ran
  // earlier.
  Common::IgnoreImputs = false;
  // Pressed once with no release, so the pointer stays down through the warm-up and all the timed
  // frames.
  world.input().PushPointer(eng::PointerKind::kDown, 500.f, 500.f);
  // Let the chain gather behind the hand before timing.
  for (int i = 0; i < 120; ++i) world.Frame(kDt);

  // Counts timed frames only; the 120 warm-up frames, 2 s of game time, are left out of game_s.
  int frames = 0;
  for (auto _ : state) {
    world.Frame(kDt);
    ++frames;
  }
  // Slot 0 is not counted as a cup, here or in the sum below. The list must hold at least that
  // slot, since size() is unsigned and would wrap below zero.
  state.counters["cups"] = double(c->Glasses.size() - 1);
  state.counters["complete"] = [&] {
    int n = 0;
    // Adds up BardakDurumu from slot 1 on. Each of those entries must have a Bardak on its object,
    // as the result of GetComponent is used unchecked.
    for (size_t i = 1; i < c->Glasses.size(); ++i)
      n += c->Glasses[i]->game_object()->GetComponent<Bardak>()->BardakDurumu;
    return double(n);
  }();
  state.counters["game_s"] = double(frames) * kDt;
}
// 3000 frames: 50 s of game time, 450 units of road, every gate passed by the whole chain.
BENCHMARK(BM_StackChapterFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
