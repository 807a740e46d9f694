// The same level at 15, 30 and 60 frames per second: the display's rate decides only how often
// the game is drawn, never how it plays.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/storage/prefs.h"
#include "engine/world/world.h"
#include "game/autoplay/Autoplay.h"
#include "game/core/Common.h"
#include "game/fruit/PlayerController.h"
#include "game/services/SoundManager.h"
#include "support/fresh_game.h"
#include "tests/support/hub_recorder.h"
#include "tests/support/recorder.h"

namespace {

struct RunEnd {
  Autoplay::Outcome outcome = Autoplay::Outcome::kPlaying;
  int cups = 0;
  std::string prefs;
  eng::test::Recorder trace;  // every hub raise and sound, in order
  int draws = 0;
  int64_t steps = 0;
  std::string note;
};

RunEnd PlayAt(int frames_per_second) {
  RunEnd end;
  FreshGame game(5, /*drawn=*/true);
  EXPECT_TRUE(game.Load());
  eng::World& world = game.world();
  game_test::HubRecorder hub{&end.trace};
  hub.Listen(Common::ChangeBodyMesh);
  hub.Listen(Common::GetSGateInfo);
  hub.Listen(Common::GetCountGateInfo);
  hub.Listen(Common::SpawnBlood);
  hub.Listen(Common::FormatCount);
  hub.Listen(Common::OnEnemyDestroyed);
  hub.Listen(Common::OnReloadProperties);
  hub.Listen(Common::OnGecisUIOpen);
  hub.Listen(Common::OnAddGlass);
  hub.Listen(Common::OnRemoveGlass);
  hub.Listen(Common::OnGlassesJump);
  hub.Listen(Common::OnGameStart);
  hub.Listen(Common::OnCameraUpdate);
  hub.Listen(Common::OnChapterCompleted);
  hub.Listen(Common::OnBardakSell);
  hub.Listen(Common::OnMenuToggle);
  hub.Listen(Common::OnParaAnim);
  world.render_hook = [&] { ++end.draws; };
  // The scene's sound player hooks itself up on its first step; listen in front of it.
  world.Advance(eng::StepPacer::kStep);
  std::function<void(int, bool)> player = SoundManager::OnPlaySound;
  SoundManager::OnPlaySound = [&](int sound, bool play) {
    end.trace.Add("sound " + std::to_string(sound) + (play ? " on" : " off"));
    if (player) player(sound, play);
  };

  // The bot plays once per step, so every run gets the same input at the same game time; only
  // the display's rate differs.
  Autoplay bot;
  world.before_step = [&] { bot.Step(world); };
  const double frame = 1.0 / frames_per_second;
  while (!bot.finished() && world.clock().time < 240.0 && !world.quit_requested())
    world.Advance(frame);
  world.before_step = nullptr;
  SoundManager::OnPlaySound = player;
  end.outcome = bot.outcome();
  end.cups = bot.cups();
  end.prefs = eng::Prefs::DumpJson();
  end.steps = world.clock().frame_count;
  end.note = bot.note();
  return end;
}

TEST(FrameRate, ALevelEndsTheSameAt15_30And60FramesPerSecond) {
  const RunEnd at60 = PlayAt(60);
  ASSERT_EQ(at60.outcome, Autoplay::Outcome::kHandedOver);
  EXPECT_GE(at60.cups, 3);
  EXPECT_EQ(at60.draws, at60.steps);
  for (int fps : {30, 15}) {
    const RunEnd run = PlayAt(fps);
    EXPECT_EQ(run.outcome, at60.outcome) << fps << " fps: " << run.note;
    EXPECT_EQ(run.cups, at60.cups) << fps << " fps";
    EXPECT_EQ(run.prefs, at60.prefs) << fps << " fps";
    EXPECT_EQ(run.trace.lines, at60.trace.lines) << fps << " fps";
    // Drawn at the display's rate; played in the same steps, give or take the display frame
    // the end falls in.
    EXPECT_NEAR(double(run.draws), double(run.steps) * fps / 60.0, 1.0) << fps << " fps";
    EXPECT_NEAR(double(run.steps), double(at60.steps), 60.0 / fps) << fps << " fps";
  }
}

// A finger seen once per display frame: at 15 frames per second each step that sees it gets
// four frames' worth of movement, and the runner must end up just as far to the side.
float SideAfterDrag(int frames_per_second) {
  FreshGame game(5);
  EXPECT_TRUE(game.Load());
  eng::World& world = game.world();
  const double frame = 1.0 / frames_per_second;
  const float y = eng::Screen::height() * 0.3f, x0 = eng::Screen::width() * 0.5f;
  world.Advance(frame);  // the start screen listens from its first step
  world.input().PushPointer(eng::PointerKind::kDown, x0, y);
  for (int i = 0; i < frames_per_second && !Common::GameIsStarted; ++i) world.Advance(frame);
  EXPECT_TRUE(Common::GameIsStarted);
  auto* runner = world.scenes().active()->FindObjectOfType<PlayerController>();
  EXPECT_TRUE(runner && runner->Center);
  if (!runner || !runner->Center) return 0.f;
  const float start = runner->Center->position().x;
  for (int i = 1; i <= frames_per_second; ++i) {  // 300 pixels over a second
    world.input().PushPointer(eng::PointerKind::kMove, x0 + 300.f * float(i) / frames_per_second,
                              y);
    world.Advance(frame);
  }
  for (int i = 0; i < frames_per_second; ++i) world.Advance(frame);  // held still
  return runner->Center->position().x - start;
}

TEST(FrameRate, TheSameDragSteersAsFarAt15And60FramesPerSecond) {
  const float at60 = SideAfterDrag(60);
  EXPECT_GT(std::abs(at60), 0.1f) << "the drag did not steer";
  EXPECT_NEAR(SideAfterDrag(15), at60, 1e-3f);
}

}  // namespace
