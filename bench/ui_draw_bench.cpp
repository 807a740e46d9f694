// Cost of the text and UI draw work: baking the default font at start-up, laying out a label,
// and building the UI draw list of a busy menu (rounded outlined buttons with outlined labels,
// progress bars, radial timers) every frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/render/font.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw.h"
#include "engine/world/world.h"

namespace eng {
namespace {

// Loading the shipped font and baking what the first text needs (0: ASCII), or every range the
// font offers (1), as a game that shows all of its letters would over time.
void BM_BakeDefaultFont(benchmark::State& state) {
  const std::string path = Resources::root() + "/fonts/Comfortaa-Bold.ttf";
  const bool every_range = state.range(0) != 0;
  for (auto _ : state) {
    std::string error;
    std::shared_ptr<Font> font = Font::LoadFile(path, &error);
    if (!font) {
      state.SkipWithError(error.c_str());
      return;
    }
    if (every_range) {
      for (auto [first, last] : FontBakeOptions::DefaultRanges())
        for (uint32_t cp = first; cp <= last; ++cp)
          if (font->Find(cp)) break;
    } else {
      benchmark::DoNotOptimize(font->Find('A'));
    }
    benchmark::DoNotOptimize(font);
  }
}
BENCHMARK(BM_BakeDefaultFont)
    ->ArgName("every_range")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_LayoutWrappedLabel(benchmark::State& state) {
  std::string error;
  if (!LoadDefaultFont(&error)) state.SkipWithError(error.c_str());
  std::shared_ptr<Font> font = FindFont("");
  TextStyle style;
  style.size = 52.f;
  style.alignment = Alignment::kMiddleCenter;
  const TextBox box{Vec2(0.f), Vec2(800.f, 200.f)};
  for (auto _ : state) {
    TextLayout layout =
        LayoutText(*font, "Çilek, şeftali ve üzüm: 150 Money! İyi oyunlar", style, box);
    benchmark::DoNotOptimize(layout);
  }
}
BENCHMARK(BM_LayoutWrappedLabel);

RectTransform* AddRect(Scene* scene, Transform* parent, Vec2 position, Vec2 size) {
  GameObject* go = scene->CreateObject("Element", parent);
  auto* rt = go->AddComponent<RectTransform>();
  rt->size_delta = size;
  rt->set_anchored_position(position);
  return rt;
}

// `state.range(0)` buttons, each with a label, and a bar and a timer for every fifth.
void BM_BuildUiDrawList(benchmark::State& state) {
  std::string error;
  if (!LoadDefaultFont(&error)) state.SkipWithError(error.c_str());
  World world;
  Scene* scene = world.scenes().CreateEmpty();
  GameObject* root = scene->CreateObject("Canvas");
  root->AddComponent<Canvas>();
  const int buttons = int(state.range(0));
  for (int i = 0; i < buttons; ++i) {
    const Vec2 at(-400.f + float(i % 5) * 200.f, -850.f + float(i / 5 % 12) * 150.f);
    RectTransform* button = AddRect(scene, root->transform(), at, Vec2(180.f, 130.f));
    auto* image = button->game_object()->AddComponent<Image>();
    image->corner_radius = 30.f;
    image->outline_width = 8.f;
    RectTransform* label = AddRect(scene, button->transform(), Vec2(0.f), Vec2(160.f, 100.f));
    auto* text = label->game_object()->AddComponent<Text>();
    text->text = std::to_string(i * 25);
    text->text.insert(text->text.begin(), '+');
    text->font_size = 60.f;
    text->alignment = Alignment::kMiddleCenter;
    text->outline_width = 5.f;
    if (i % 5 == 0) {
      auto* bar = AddRect(scene, root->transform(), at, Vec2(160.f, 20.f))
                      ->game_object()
                      ->AddComponent<Image>();
      bar->fill_method = Image::FillMethod::kHorizontal;
      bar->set_fill_amount(0.6f);
      auto* timer = AddRect(scene, root->transform(), at, Vec2(60.f, 60.f))
                        ->game_object()
                        ->AddComponent<Image>();
      timer->fill_method = Image::FillMethod::kRadial;
      timer->set_fill_amount(0.7f);
    }
  }
  world.Frame(1.f / 60);
  UiDrawList list;
  for (auto _ : state) {
    BuildUiDrawList(*scene, list);
    benchmark::DoNotOptimize(list.indices.data());
  }
  state.counters["vertices"] = double(list.vertices.size());
  state.counters["batches"] = double(list.batches.size());
}
BENCHMARK(BM_BuildUiDrawList)->Arg(20)->Arg(100);

}  // namespace
}  // namespace eng
