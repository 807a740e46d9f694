// Accessibility of every shipped scene: every button is at least 44 x 44 points on the 390 x 844
// phone, and every label stays inside the panel it is written on at the narrowest and widest
// supported phones (360 x 800 and 430 x 932). Hidden panels count: each screen is checked as it
// would show. At these sizes one screen pixel is one point.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/screen.h"
#include "engine/render/font.h"
#include "engine/render/texture.h"
#include "engine/resources/asset.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_system.h"
#include "engine/world/world.h"
#include "game/core/Fruits.h"
#include "support/fresh_game.h"

namespace {

constexpr float kMinPoints = 44.f;
constexpr float kSlack = 1.f;  // a pixel of rounding

std::string PathOf(const eng::GameObject* go) {
  std::string path = go->name();
  for (eng::Transform* t = go->transform()->parent(); t; t = t->parent())
    path = t->game_object()->name() + "/" + path;
  return path;
}

bool OnScreenCanvas(const eng::GameObject* go) {
  const eng::Canvas* canvas = go->GetComponentInParent<eng::Canvas>();
  return canvas && !canvas->world_space;
}

// Loads every shipped scene at one screen size and hands it to `check`.
template <class Check>
void EachScene(int width, int height, Check check) {
  FreshGame game(1);
  eng::Screen::SetSize(width, height);
  std::string error;
  ASSERT_TRUE(eng::LoadDefaultFont(&error)) << error;
  for (const std::string& name : game.world().scenes().names()) {
    SCOPED_TRACE(name + " at " + std::to_string(width) + "x" + std::to_string(height));
    ASSERT_TRUE(game.world().scenes().LoadSceneNow(name));
    game.world().Frame(1.f / 60);
    eng::Scene* scene = game.world().active_scene();
    ASSERT_NE(scene, nullptr);
    check(name, *scene, game.world());
  }
}

TEST(Accessibility, EveryButtonOfEveryShippedSceneIsAtLeast44Points) {
  std::vector<std::string> small;
  int buttons = 0;
  EachScene(390, 844, [&](const std::string& scene_name, eng::Scene& scene, eng::World& world) {
    for (eng::Button* b : scene.FindObjectsOfType<eng::Button>(/*include_inactive=*/true)) {
      if (!OnScreenCanvas(b->game_object())) continue;
      const auto* rect = b->game_object()->GetComponent<eng::RectTransform>();
      ASSERT_NE(rect, nullptr) << PathOf(b->game_object());
      ++buttons;
      const eng::Rect r = rect->GetScreenRect();
      if (r.width + kSlack < kMinPoints || r.height + kSlack < kMinPoints)
        small.push_back(scene_name + ": " + PathOf(b->game_object()) + " is " +
                        std::to_string(int(r.width)) + "x" + std::to_string(int(r.height)) + " pt");
    }
    // The immediate-mode buttons some tools draw over their scene, as drawn this frame.
    for (const auto& b : world.ui().debug_buttons()) {
      ++buttons;
      if (b.rect.width + kSlack < kMinPoints || b.rect.height + kSlack < kMinPoints)
        small.push_back(scene_name + ": button \"" + b.label + "\" is " +
                        std::to_string(int(b.rect.width)) + "x" +
                        std::to_string(int(b.rect.height)) + " pt");
    }
  });
  EXPECT_GT(buttons, 0);
  std::string list;
  for (const std::string& s : small) list += "\n  " + s;
  EXPECT_TRUE(small.empty()) << "buttons under 44 x 44 points:" << list;
}

// The panel a label is written on: the nearest object above it with a visible image, not
// covering the whole screen, under the middle of the label's box (a card, a button, a pill; a
// caption set just below its pill is written on the card); the screen when there is none.
eng::Rect PanelOf(const eng::GameObject* label, const eng::Rect& screen) {
  const eng::Vec2 middle = label->GetComponent<eng::RectTransform>()->GetScreenRect().center();
  for (eng::Transform* t = label->transform()->parent(); t; t = t->parent()) {
    const eng::GameObject* go = t->game_object();
    const auto* image = go->GetComponent<eng::Image>();
    const auto* rect = go->GetComponent<eng::RectTransform>();
    if (!image || !rect || image->color.a <= 0.f) continue;
    const eng::Rect r = rect->GetScreenRect();
    if (r.width >= screen.width - kSlack && r.height >= screen.height - kSlack) continue;
    if (r.Contains(middle)) return r;
  }
  return screen;
}

TEST(Accessibility, EveryLabelStaysInsideItsPanelOnTheNarrowestAndWidestPhones) {
  for (auto [w, h] : {std::pair{360, 800}, std::pair{430, 932}}) {
    std::vector<std::string> outside;
    int labels = 0;
    const eng::Rect screen{0.f, 0.f, float(w), float(h)};
    EachScene(w, h, [&](const std::string& scene_name, eng::Scene& scene, eng::World&) {
      for (eng::Text* text : scene.FindObjectsOfType<eng::Text>(/*include_inactive=*/true)) {
        if (text->text.empty() || !OnScreenCanvas(text->game_object())) continue;
        const auto* rect = text->game_object()->GetComponent<eng::RectTransform>();
        std::shared_ptr<eng::Font> font = eng::FindFont(text->font);
        if (!rect || !font) continue;
        ++labels;
        // Laid out as the UI draws it, in the label's own units, then placed on the screen.
        const eng::Rect own = rect->local_rect();
        eng::TextStyle style;
        style.size = text->font_size;
        style.alignment = text->alignment;
        const eng::TextLayout layout =
            eng::LayoutText(*font, text->text, style, eng::TextBox{own.min(), own.size()});
        const eng::Rect on_screen = rect->GetScreenRect();
        const float scale = own.width > 0.f ? on_screen.width / own.width : 1.f;
        const eng::Vec2 lo = on_screen.min() + (layout.bounds.min - own.min()) * scale;
        const eng::Vec2 hi = lo + layout.bounds.size * scale;
        const eng::Rect panel = PanelOf(text->game_object(), screen);
        if (lo.x < panel.x - kSlack || lo.y < panel.y - kSlack ||
            hi.x > panel.x + panel.width + kSlack || hi.y > panel.y + panel.height + kSlack)
          outside.push_back(scene_name + ": " + PathOf(text->game_object()) + " \"" + text->text +
                            "\"");
      }
    });
    EXPECT_GT(labels, 0);
    std::string list;
    for (const std::string& s : outside) list += "\n  " + s;
    EXPECT_TRUE(outside.empty()) << w << "x" << h << ", labels outside their panels:" << list;
  }
}

// A phone turned to landscape: both scenes keep the layout of a portrait phone as tall as the
// screen, in a column in the middle, and a hint to turn the phone shows beside it.
TEST(Accessibility, TurnedPhoneKeepsThePortraitColumnWithAHintBesideIt) {
  FreshGame game(1);
  std::string error;
  ASSERT_TRUE(eng::LoadDefaultFont(&error)) << error;
  for (const char* name : {"Game Map", "Beach"}) {
    SCOPED_TRACE(name);
    // Button rects of the scene at a screen size, by path.
    auto layout = [&](int w, int h) {
      eng::Screen::SetSize(w, h);
      EXPECT_TRUE(game.world().scenes().LoadSceneNow(name));
      game.world().Frame(1.f / 60);
      std::vector<std::pair<std::string, eng::Rect>> out;
      for (eng::Button* b :
           game.world().active_scene()->FindObjectsOfType<eng::Button>(/*include_inactive=*/true))
        if (OnScreenCanvas(b->game_object()))
          out.emplace_back(PathOf(b->game_object()),
                           b->game_object()->GetComponent<eng::RectTransform>()->GetScreenRect());
      return out;
    };
    const auto turned = layout(844, 390);
    eng::Canvas* canvas = nullptr;
    for (eng::Canvas* c : game.world().active_scene()->FindObjectsOfType<eng::Canvas>())
      if (!c->world_space) canvas = c;
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->portrait_column);
    const float left = canvas->ColumnLeft(), width = canvas->ColumnWidth();
    EXPECT_NEAR(width, std::round(390.f * eng::Canvas::kColumnAspect), 0.5f);
    EXPECT_NEAR(left, (844.f - width) / 2.f, 1.f);
    // A hint is drawn right of the column; nothing else draws there.
    int beside = 0;
    for (const eng::UiVertex& v : eng::BuildUiDrawList(*game.world().active_scene()).vertices)
      beside += v.position.x > left + width + 4.f;
    EXPECT_GT(beside, 0);

    const auto upright = layout(int(width), 390);
    ASSERT_EQ(turned.size(), upright.size());
    ASSERT_FALSE(turned.empty());
    for (size_t i = 0; i < turned.size(); ++i) {
      SCOPED_TRACE(turned[i].first);
      const eng::Rect& t = turned[i].second;
      const eng::Rect& u = upright[i].second;
      EXPECT_NEAR(t.width, u.width, 0.5f);
      EXPECT_NEAR(t.height, u.height, 0.5f);
      EXPECT_NEAR(t.x - left, u.x, 0.5f);
      EXPECT_NEAR(t.y, u.y, 0.5f);
    }
  }
}

// The count gates show a picture per fruit kind: a badge in the kind's colour with a white mark.
// Two kinds must differ by the mark's shape too, never by colour alone.
TEST(Accessibility, FruitPicturesDifferByShapeNotOnlyColour) {
  FreshGame game(1);  // registers the art
  std::vector<std::vector<bool>> marks;
  for (int k = 0; k < int(Fruits::seed); ++k) {
    const std::string path = std::string("Art/Textures/Fruit/") + FruitsName(Fruits(k));
    std::shared_ptr<eng::Texture> t = eng::AssetRegistry::Find<eng::Texture>(path);
    ASSERT_NE(t, nullptr) << path;
    const std::vector<uint8_t>& px = t->pixels();
    std::vector<bool> mark(px.size() / 4);
    // Inside the badge's rim (which is white on every badge).
    const int w = t->width(), h = t->height();
    int count = 0;
    for (size_t i = 0; i < mark.size(); ++i) {
      const float x = (float(i % size_t(w)) + 0.5f) / float(w) - 0.5f;
      const float y = (float(i / size_t(w)) + 0.5f) / float(h) - 0.5f;
      mark[i] = x * x + y * y < 0.36f * 0.36f && px[i * 4] > 230 && px[i * 4 + 1] > 230 &&
                px[i * 4 + 2] > 230 && px[i * 4 + 3] > 230;
      count += mark[i];
    }
    EXPECT_GT(count, int(mark.size()) / 50) << path << " shows no mark";
    marks.push_back(std::move(mark));
  }
  for (size_t a = 0; a < marks.size(); ++a)
    for (size_t b = a + 1; b < marks.size(); ++b) {
      ASSERT_EQ(marks[a].size(), marks[b].size());
      int both = 0, either = 0;
      for (size_t i = 0; i < marks[a].size(); ++i) {
        both += marks[a][i] && marks[b][i];
        either += marks[a][i] || marks[b][i];
      }
      EXPECT_LT(float(both), 0.8f * float(either))
          << FruitsName(Fruits(a)) << " and " << FruitsName(Fruits(b)) << " share one mark";
    }
}

}  // namespace
