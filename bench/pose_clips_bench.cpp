// Pose clip cost per frame: a full running crowd (251 figures, the growth cap) with random
// cycle offsets, and the same crowd switching "Run" every few frames so cross-fades stay live.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/pose_clips.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"
#include "game/art/anim/anim_clips.h"

namespace eng {
namespace {

constexpr float kFrame = 1.f / 60.f;

std::vector<Animator*> MakeCrowd(Scene* scene, int n) {
  std::vector<Animator*> out;
  for (int i = 0; i < n; ++i) {
    GameObject* root = scene->CreateObject("karpuz");
    Animator* a = root->AddComponent<Animator>();
    a->controller = game_anim::kFigureController;
    a->parameters = {{"Run", AnimatorParameterType::kBool},
                     {"CycleOffset", AnimatorParameterType::kFloat}};
    root->AddComponent<AnimatorPoser>();
    Transform* body = scene->CreateObject("Body", root->transform())->transform();
    for (const char* name : {"Head", "ArmL", "ArmR"}) scene->CreateObject(name, body);
    for (const char* name : {"LegL", "LegR"}) scene->CreateObject(name, root->transform());
    a->SetBool("Run", true);
    a->SetFloat("CycleOffset", 0.5f + 9.5f * float(i % 97) / 97.f);
    out.push_back(a);
  }
  return out;
}

void BM_RunningCrowdFrame(benchmark::State& state) {
  RegisterAnimClips();
  World world;
  Scene* scene = world.scenes().CreateEmpty();
  MakeCrowd(scene, int(state.range(0)));
  world.Frame(kFrame);
  for (auto _ : state) world.Frame(kFrame);
  state.counters["figures"] = double(state.range(0));
}
BENCHMARK(BM_RunningCrowdFrame)->Arg(251)->Unit(benchmark::kMicrosecond);

void BM_SwitchingCrowdFrame(benchmark::State& state) {
  RegisterAnimClips();
  World world;
  Scene* scene = world.scenes().CreateEmpty();
  std::vector<Animator*> crowd = MakeCrowd(scene, int(state.range(0)));
  world.Frame(kFrame);
  int frame = 0;
  for (auto _ : state) {
    // Each figure flips every 6 frames, a few at a time: always some fading.
    for (size_t i = size_t(frame % 6); i < crowd.size(); i += 6)
      crowd[i]->SetBool("Run", !crowd[i]->GetBool("Run"));
    world.Frame(kFrame);
    ++frame;
  }
}
BENCHMARK(BM_SwitchingCrowdFrame)->Arg(251)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace eng
