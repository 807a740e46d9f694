// Render data costs per frame: gathering hundreds of cups that each own their material copies
// into instanced batches, animator parameter writes for a crowd, and particle simulation.
#include <benchmark/benchmark.h>

#include "engine/anim/animator.h"
#include "engine/render/draw_list.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"

namespace eng {
namespace {

std::shared_ptr<Mesh> Box() {
  auto mesh = std::make_shared<Mesh>();
  mesh->set_positions({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  mesh->set_indices({0, 1, 2, 0, 2, 3}, 0);
  mesh->set_indices({0, 2, 3}, 1);
  return mesh;
}

// N cups (design + liquid slots), each with its own copies, their fill written every frame as
// the blender and the chain do; then the frame's draw list.
void BM_CupsWithOwnMaterialsToDrawList(benchmark::State& state) {
  World world;
  Scene* scene = world.scenes().CreateEmpty();
  auto mesh = Box();
  auto design = std::make_shared<Material>();
  auto liquid = std::make_shared<Material>();
  liquid->set_render_queue(Material::kTransparentQueue);
  std::vector<MeshRenderer*> cups;
  for (int i = 0; i < state.range(0); ++i) {
    GameObject* go = scene->CreateObject("Cup");
    go->transform()->set_position(Vec3(float(i % 10), 0, float(i / 10)));
    go->AddComponent<MeshFilter>()->mesh = mesh;
    auto* r = go->AddComponent<MeshRenderer>();
    r->shared_materials = {design, liquid};
    r->materials();
    cups.push_back(r);
  }
  DrawList list;
  float t = 0.f;
  for (auto _ : state) {
    t += 0.01f;
    for (MeshRenderer* r : cups) {
      r->material(1)->SetFloat("_FillAmount", t);
      r->material(1)->SetColor("_Colour", Color(t, 0.5f, 0.2f, 1.f));
    }
    list.Build(Vec3(0, 5, -10));
    benchmark::DoNotOptimize(list.instances().data());
  }
  state.counters["opaque_batches"] = double(list.opaque().size());
  state.counters["transparent_batches"] = double(list.transparent().size());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CupsWithOwnMaterialsToDrawList)->Arg(100)->Arg(500)->Arg(2000);

// A crowd sets "Run" and "CycleOffset" on every figure every frame.
void BM_CrowdAnimatorWrites(benchmark::State& state) {
  World world;
  Scene* scene = world.scenes().CreateEmpty();
  std::vector<Animator*> figures;
  for (int i = 0; i < state.range(0); ++i) {
    auto* a = scene->CreateObject("karpuz")->AddComponent<Animator>();
    a->parameters = {{"Run", AnimatorParameterType::kBool},
                     {"Attack", AnimatorParameterType::kBool},
                     {"Boom", AnimatorParameterType::kTrigger},
                     {"Size", AnimatorParameterType::kTrigger},
                     {"CycleOffset", AnimatorParameterType::kFloat}};
    figures.push_back(a);
  }
  bool run = false;
  for (auto _ : state) {
    run = !run;
    for (Animator* a : figures) {
      a->SetBool("Run", run);
      a->SetFloat("CycleOffset", 1.5f);
    }
    benchmark::DoNotOptimize(figures.back()->GetBool("Run"));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CrowdAnimatorWrites)->Arg(250);

// Live effects simulated for one frame.
void BM_ParticleEffectsFrame(benchmark::State& state) {
  World world;
  Scene* scene = world.scenes().CreateEmpty();
  std::vector<ParticleSystem*> effects;
  for (int i = 0; i < state.range(0); ++i) {
    GameObject* go = scene->CreateObject("Splash");
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->looping = true;
    ps->burst_count = 30;
    ps->lifetime = 1.f;
    ps->gravity_modifier = 1.f;
    go->SetActive(true);
    effects.push_back(ps);
  }
  for (auto _ : state) {
    for (ParticleSystem* ps : effects) ps->Simulate(1.f / 60);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParticleEffectsFrame)->Arg(50);

}  // namespace
}  // namespace eng
