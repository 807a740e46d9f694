// The runner at the road's edges on the narrowest phone: the camera's sideways range and the
// steering limit of the shipped level keep the seed figure and the crowd inside the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"
#include "game/autoplay/Autoplay.h"
#include "game/core/Common.h"
#include "game/fruit/PlayerController.h"
#include "support/fresh_game.h"

namespace {

constexpr float kDt = 1.f / 60.f;

struct Extent {
  float left = 1e9f, right = -1e9f;  // viewport x of the leftmost and rightmost points
};

// Viewport x range of `points` seen by the main camera.
Extent Seen(const eng::Camera& cam, const std::vector<eng::Vec3>& points) {
  Extent e;
  for (const eng::Vec3& p : points) {
    const eng::Vec3 s = cam.WorldToScreenPoint(p);
    const float x = s.x / float(eng::Screen::width());
    e.left = std::min(e.left, x);
    e.right = std::max(e.right, x);
  }
  return e;
}

void ExpectInside(const Extent& e) {
  EXPECT_GT(e.left, 0.02f);
  EXPECT_LT(e.right, 0.98f);
}

// The figure's sides: its runner transform's position widened by its scale.
std::vector<eng::Vec3> Sides(const eng::Transform* t, float half, float height) {
  const eng::Vec3 p = t->position();
  const float s = t->lossy_scale().x;
  std::vector<eng::Vec3> out;
  for (float side : {-1.f, 1.f})
    for (float y : {0.f, height * s}) out.push_back(p + eng::Vec3(side * half * s, y, 0.f));
  return out;
}

// Holds the finger down and drags `px` screen pixels, a little each frame, for `seconds`.
void Drag(eng::World& world, float px, float seconds) {
  const float y = float(eng::Screen::height()) * 0.5f;
  float x = float(eng::Screen::width()) * 0.5f;
  world.input().PushPointer(eng::PointerKind::kDown, x, y);
  const int frames = int(seconds / kDt);
  for (int i = 0; i < frames; ++i) {
    x += px / float(frames);
    world.input().PushPointer(eng::PointerKind::kMove, x, y);
    world.Frame(kDt);
  }
  world.input().PushPointer(eng::PointerKind::kUp, x, y);
  world.Frame(kDt);
}

TEST(RoadEdge, SeedFigureStaysInThePictureAtBothEdges) {
  for (auto [w, h] : {std::pair{390, 844}, std::pair{360, 800}}) {
    eng::Screen::SetSize(w, h);
    FreshGame game(3);
    ASSERT_TRUE(game.Load());
    game.world().Run(3);
    auto* runner = game.world().scenes().active()->FindObjectOfType<PlayerController>();
    auto* cam = eng::Camera::main();
    ASSERT_TRUE(runner && cam);
    for (float px : {4000.f, -8000.f}) {
      Drag(game.world(), px, 1.5f);
      SCOPED_TRACE(testing::Message() << w << "x" << h << " drag " << px);
      ASSERT_NEAR(std::abs(runner->Center->position().x), runner->Max, 0.05f);  // at the edge
      ExpectInside(Seen(*cam, Sides(runner->transform(), 0.45f, 1.6f)));
    }
  }
  eng::Screen::SetSize(1080, 1920);
}

TEST(RoadEdge, CrowdStaysInThePictureAtBothEdges) {
  eng::Screen::SetSize(360, 800);
  FreshGame game(3);
  ASSERT_TRUE(game.Load());
  Autoplay bot;
  PlayerController* runner = nullptr;
  for (int frame = 0; frame < 60 * 90 && !runner; ++frame) {
    bot.Step(game.world());
    game.world().Frame(kDt);
    auto* r = game.world().scenes().active()->FindObjectOfType<PlayerController>();
    if (r && r->chapterIndex == 1 && r->Fruits.size() > 30 && !r->attack) runner = r;
  }
  ASSERT_NE(runner, nullptr) << "the bot never reached a crowd";
  auto* cam = eng::Camera::main();
  for (float px : {4000.f, -8000.f}) {
    Drag(game.world(), px, 1.5f);
    std::vector<eng::Vec3> points;
    for (const auto& f : runner->Fruits)
      if (f && f != runner->Fruits[0]) {
        auto side = Sides(f.get(), 0.3f, 0.8f);
        points.insert(points.end(), side.begin(), side.end());
      }
    SCOPED_TRACE(testing::Message() << "drag " << px);
    ASSERT_NEAR(std::abs(runner->Center->position().x), runner->Max, 0.1f);
    ExpectInside(Seen(*cam, points));
  }
  eng::Screen::SetSize(1080, 1920);
}

}  // namespace
