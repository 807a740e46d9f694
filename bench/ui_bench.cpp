// Cost of the per-frame UI pass (refresh, layout, hit test, routing) on a canvas of panels, each
// a vertical layout of buttons with labels, while the pointer drags across them.
#include <benchmark/benchmark.h>

#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/world/world.h"

namespace eng {
namespace {

RectTransform* AddRect(Scene* scene, const char* name, Transform* parent, Vec2 size) {
  GameObject* go = scene->CreateObject(name, parent);
  auto* rt = go->AddComponent<RectTransform>();
  rt->size_delta = size;
  return rt;
}

void BM_UiDispatch(benchmark::State& state) {
  World world;
  Scene* scene = world.scenes().CreateEmpty();
  GameObject* root = scene->CreateObject("Canvas");
  root->AddComponent<Canvas>();
  const int panels = int(state.range(0));
  int clicks = 0;
  for (int p = 0; p < panels; ++p) {
    RectTransform* panel = AddRect(scene, "Panel", root->transform(), Vec2(200.f, 1800.f));
    // Five columns 220 apart, at x = -440, -220, 0, 220 and 440. From the sixth panel on they lie
    // over earlier ones, so 25 panels are five deep and the hit test has overlaps to sort out.
    panel->set_anchored_position(Vec2(-440.f + float(p % 5) * 220.f, 0.f));
    panel->game_object()->AddComponent<Image>();
    panel->game_object()->AddComponent<VerticalLayoutGroup>()->spacing = 10.f;
    // Ten rows of 150 and nine gaps of 10 need 1590 units, which fits the panel's height of 1800.
    for (int b = 0; b < 10; ++b) {
      RectTransform* row = AddRect(scene, "Button", panel->transform(), Vec2(180.f, 150.f));
      row->game_object()->AddComponent<Image>();
      row->game_object()->AddComponent<Button>()->AddListener([&clicks] { ++clicks; });
      RectTransform* label = AddRect(scene, "Label", row->transform(), Vec2(160.f, 60.f));
      // The label covers part of its button; leaving it out of the hit test lets the pointer reach
      // the button's image.
      label->game_object()->AddComponent<Text>()->raycast_target = false;
    }
  }
  InputState& input = world.input();
  float x = 0.f;
  double now = 0.0;
  for (auto _ : state) {
    // The pointer moves 7 units a frame up to 1001 and then returns to 0, where the next press is
    // pushed.
    x = x > 1000.f ? 0.f : x + 7.f;
    input.PushPointer(x < 5.f ? PointerKind::kDown : PointerKind::kMove, x, 900.f);
    if (x > 990.f) input.PushPointer(PointerKind::kUp, x, 900.f);
    // A simulated clock, so input timing does not depend on how fast the loop runs.
    now += 1.0 / 60.0;
    input.BeginFrame(now);
    world.ui().Dispatch(*scene, input);
  }
  benchmark::DoNotOptimize(clicks);
  // Each panel counts itself, ten buttons and ten labels: 21 elements, so 100 panels give 2100.
  // The canvas root is not included.
  state.counters["elements"] = double(panels * 21);
}
BENCHMARK(BM_UiDispatch)->Arg(5)->Arg(25)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace eng
