// The interpolation demo's sequences: end points, leg switching and the coinciding points.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "engine/core/screen.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_system.h"
#include "engine/world/world.h"
#include "game/demo/LerpManager.h"
#include "support/fresh_game.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

struct LerpWorld {
  eng::World world;
  eng::Scene* scene = world.scenes().CreateEmpty();
  LerpManager* lerp = nullptr;
  eng::GameObject* rect = nullptr;
  eng::GameObject* second = nullptr;
  eng::GameObject* label = nullptr;

  eng::Transform* Point(const char* name, const eng::Vec3& p) {
    eng::GameObject* go = scene->CreateObject(name);
    go->transform()->set_position(p);
    return go->transform();
  }
  explicit LerpWorld(const eng::Vec3& end = eng::Vec3(4, 0, 0)) {
    rect = scene->CreateObject("Rect");
    second = scene->CreateObject("SecondRect");
    label = scene->CreateObject("Label");
    lerp = scene->CreateObject("Lerp")->AddComponent<LerpManager>();
    lerp->Rect = eng::Handle<eng::GameObject>(rect);
    lerp->SecondRect = eng::Handle<eng::GameObject>(second);
    lerp->Texts = {eng::Handle<eng::GameObject>(label)};
    lerp->StartPoint = eng::Handle<eng::Transform>(Point("Start", eng::Vec3(0.f)));
    lerp->CenterTarget = eng::Handle<eng::Transform>(Point("Center", eng::Vec3(2, 1, 0)));
    lerp->EndPoint = eng::Handle<eng::Transform>(Point("End", end));
    lerp->LerpSpeed = 2.f;  // half a second a leg
    world.Frame(kFrame);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }
  float X() const { return rect->transform()->position().x; }
};

TEST(Lerp, ButtonsCarryTheirLabelsInOrder) {
  const char* want[] = {"Vector3 Lerp Fixed Time", "Vector3 Lerp Fixed Speed",
                        "Quaternion Lerp/Slerp Fixed Time", "Quaternion \"Lerp\" Fixed Speed",
                        "Lerp Color"};
  for (int i = 0; i < LerpManager::kSequenceCount; ++i)
    EXPECT_STREQ(LerpManager::kLabels[i], want[i]);
}

TEST(Lerp, FixedTimeMovementAlternatesLegs) {
  LerpWorld w;
  w.lerp->Play(LerpManager::kMoveFixedTime);
  EXPECT_FALSE(w.second->active_self());
  EXPECT_FALSE(w.label->active_self());
  EXPECT_EQ(w.X(), 0.f);  // the first frame applies t = 0
  w.Frames(15);           // t = 0.5
  EXPECT_NEAR(w.X(), 2.f, 1e-3f);
  w.Frames(15);  // t reaches 1: the way back starts at its t = 0, at EndPoint
  EXPECT_NEAR(w.X(), 4.f, 1e-3f);
  w.Frames(1);
  EXPECT_NEAR(w.X(), 4.f - 4.f / 30, 1e-3f);
  w.Frames(14);
  EXPECT_NEAR(w.X(), 2.f, 1e-3f);
  w.Frames(15);  // and leg one again from StartPoint
  EXPECT_NEAR(w.X(), 0.f, 1e-3f);
}

TEST(Lerp, FixedSpeedMovementRestartsAndHoldsWhenThePointsCoincide) {
  {
    LerpWorld w;
    w.lerp->MoveSpeed = 2.f;  // 2 s for the 4 units
    w.lerp->Play(LerpManager::kMoveFixedSpeed);
    w.Frames(60);
    EXPECT_NEAR(w.X(), 2.f, 1e-3f);
    w.Frames(60);
    EXPECT_NEAR(w.X(), 4.f, 1e-3f);
    w.Frames(1);  // restarted from StartPoint
    EXPECT_LT(w.X(), 0.1f);
  }
  {
    LerpWorld w(eng::Vec3(0.f));
    w.lerp->Play(LerpManager::kMoveFixedSpeed);
    w.Frames(30);
    const eng::Vec3 p = w.rect->transform()->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_EQ(p, eng::Vec3(0.f));
  }
}

TEST(Lerp, RotationComparisonShowsExtrasAndDiffersMidLeg) {
  LerpWorld w;
  w.second->SetActive(false);
  w.label->SetActive(false);
  w.lerp->Play(LerpManager::kRotateFixedTime);
  EXPECT_TRUE(w.second->active_self());
  EXPECT_TRUE(w.label->active_self());
  EXPECT_EQ(w.second->transform()->position(), eng::Vec3(4, 0, 0));
  w.Frames(8);  // t near a quarter: the normalised lerp lags the slerp
  const float lerp = LerpManager::Heading(w.rect->transform()->rotation());
  const float slerp = LerpManager::Heading(w.second->transform()->rotation());
  EXPECT_NEAR(slerp, 180.f * 8 / 30, 0.5f);
  EXPECT_LT(lerp, slerp - 5.f);
  w.Frames(22);  // the end of leg one, at 180 degrees
  EXPECT_NEAR(LerpManager::Heading(w.rect->transform()->rotation()), 180.f, 0.01f);
  w.Frames(15);  // half way through leg two: still turning the same way round
  EXPECT_NEAR(LerpManager::Heading(w.second->transform()->rotation()), 270.f, 0.5f);
}

TEST(Lerp, FixedSpeedRotationTurnsToTheHalfTurnThenSnapsBack) {
  LerpWorld w;
  w.lerp->LerpSpeed = 60.f;  // degrees per second; a grows by a degree per frame
  w.lerp->Play(LerpManager::kRotateFixedSpeed);
  EXPECT_EQ(w.rect->transform()->position(), eng::Vec3(2, 1, 0));
  // Frame n turns n degrees; 1 + 2 + ... reaches 180 on frame 180.
  w.Frames(89);
  EXPECT_NEAR(LerpManager::Heading(w.rect->transform()->rotation()), 90.f, 0.05f);
  w.Frames(90);
  EXPECT_EQ(LerpManager::Heading(w.rect->transform()->rotation()), 180.f);
  w.Frames(1);  // back upright at once
  EXPECT_EQ(LerpManager::Heading(w.rect->transform()->rotation()), 0.f);
  w.Frames(2);  // a restarted: one degree, then two
  EXPECT_NEAR(LerpManager::Heading(w.rect->transform()->rotation()), 2.f, 0.05f);
}

TEST(Lerp, ColourSequenceFadesTheVertexColoursToBlackAndBack) {
  LerpWorld w;
  auto mesh = std::make_shared<eng::Mesh>();
  mesh->set_positions({eng::Vec3(0.f), eng::Vec3(1, 0, 0), eng::Vec3(0, 1, 0)});
  mesh->set_colors({eng::Color(1, 0, 0, 1), eng::Color(0, 1, 0, 1), eng::Color(0, 0, 1, 0.5f)});
  w.rect->AddComponent<eng::MeshFilter>()->mesh = mesh;
  auto other_user = mesh;  // shared with another object: the demo paints a copy
  w.lerp->Play(LerpManager::kColor);
  const eng::Mesh& own = *w.rect->GetComponent<eng::MeshFilter>()->mesh;
  EXPECT_NE(&own, mesh.get());
  w.Frames(15);
  EXPECT_NEAR(own.colors()[0].r, 0.5f, 1e-3f);
  EXPECT_NEAR(own.colors()[2].a, 0.75f, 1e-3f);
  w.Frames(15);
  EXPECT_EQ(own.colors()[1], eng::Color(0, 0, 0, 1));
  w.Frames(30);  // back to the start colours
  EXPECT_NEAR(own.colors()[1].g, 1.f, 1e-3f);
  EXPECT_EQ(mesh->colors()[0], eng::Color(1, 0, 0, 1));
}

}  // namespace

// The "Lerp Demo" scene is in motion from its first frames, and its five buttons are 44-point
// touch targets on the screen of a 360- to 430-point-wide phone at three device pixels a point.
TEST(LerpDemoScene, MovesFromTheStartAndItsButtonsAreThumbSized) {
  struct Size {
    int width, height;
  };
  for (const Size& size : {Size{360, 800}, Size{390, 844}, Size{430, 932}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    const float ratio = 3.f;
    eng::Screen::SetSize(int(float(size.width) * ratio), int(float(size.height) * ratio), ratio);
    FreshGame game(1);
    ASSERT_TRUE(game.world().scenes().LoadSceneNow("Lerp Demo"));
    game.world().Frame(kFrame);
    LerpManager* lerp = game.world().active_scene()->FindObjectOfType<LerpManager>();
    ASSERT_NE(lerp, nullptr);
    const eng::Vec3 first = lerp->Rect->transform()->position();
    for (int i = 0; i < 20; ++i) game.world().Frame(kFrame);
    EXPECT_GT(glm::length(lerp->Rect->transform()->position() - first), 0.5f);

    const auto& buttons = game.world().ui().debug_buttons();
    ASSERT_EQ(int(buttons.size()), LerpManager::kSequenceCount);
    for (const auto& b : buttons) {
      SCOPED_TRACE(b.label);
      EXPECT_GE(b.rect.height / ratio, 44.f);
      EXPECT_GE(b.rect.width / ratio, 44.f);
      EXPECT_GE(b.rect.x, 0.f);
      EXPECT_LE(b.rect.x + b.rect.width, float(eng::Screen::width()));
      EXPECT_LE(b.rect.y + b.rect.height, float(eng::Screen::height()));
    }
  }
  eng::Screen::SetSize(1080, 1920);
}
