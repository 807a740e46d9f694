// Reaching the costly views of "Game Map" with the bot.
#include "support/game_views.h"

#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"
#include "game/autoplay/Autoplay.h"
#include "game/fruit/Blender.h"
#include "game/fruit/PlayerController.h"

namespace {

// Plays the game in fixed steps and checks after each one whether the wanted view has come up.
// PlayToView repeats StepView, where the bot acts before the frame runs, then reads the crowd and
// the blender from the active scene. It returns at the first frame that fits, or with a reason
// once the scene is gone, the bot has finished or the frames run out.
constexpr float kDt = 1.f / 60.f;
// 14400 frames, which is four minutes of game time at kDt.
constexpr int kMaxFrames = 240 * 60;
constexpr int kStartScreenFrames = 90;  // the start panels have slid in by then
constexpr int kFightCrowd = 40;

int CrowdOf(const PlayerController* runner) {
  int n = 0;
  // Empty handles in the list are not counted, so this can be less than its size.
  for (const auto& f : runner->Fruits) n += f ? 1 : 0;
  return n;
}

// The blender the crowd pours into (the finish line is a Blender too).
const Blender* PouringBlender(eng::Scene& scene) {
  for (const Blender* b : scene.FindObjectsOfType<Blender>())
    if (!b->isFinish) return b;
  return nullptr;
}

}  // namespace

const char* GameViewName(GameView view) {
  switch (view) {
    case GameView::kStartScreen:
      return "start screen";
    case GameView::kBusiestFight:
      return "busiest fight";
    case GameView::kBlender:
      return "blender";
  }
  return "?";
}

void StepView(eng::World& world, Autoplay& bot, GameView view) {
  if (view != GameView::kStartScreen) bot.Step(world);
  world.Frame(kDt);
}

GameViewFound PlayToView(eng::World& world, Autoplay& bot, GameView view,
                         const std::function<void(int frame)>& each_frame) {
  GameViewFound found;
  int poured_from = 0;  // crowd when the first figure reached the blender
  for (int frame = 1; frame <= kMaxFrames; ++frame) {
    StepView(world, bot, view);
    if (each_frame) each_frame(frame);
    eng::Scene* scene = world.scenes().active();
    if (!scene) break;
    if (view == GameView::kStartScreen) {
      if (frame < kStartScreenFrames) continue;
      found.reached = true;
      found.frame = frame;
      return found;
    }
    if (bot.finished()) break;
    auto* runner = scene->FindObjectOfType<PlayerController>();
    // No runner is not a failure; the next frame looks again.
    if (!runner) continue;
    int crowd = CrowdOf(runner);
    if (view == GameView::kBusiestFight) {
      // A crowd of exactly 40 does not count; it takes 41.
      if (!runner->attack || crowd <= kFightCrowd) continue;
    } else {
      const Blender* blender = PouringBlender(*scene);
      if (!blender || !blender->startQueue) continue;
      // Set once, when the queue is first seen started. Figures already swallowed are added back:
      // 48 in the crowd and 2 in the blender give 50.
      if (!poured_from) poured_from = crowd + blender->FruitsCount;
      // From 50, a count of 24 goes on (48 < 50) and 25 is halfway.
      if (blender->FruitsCount * 2 < poured_from) continue;
    }
    found.reached = true;
    found.frame = frame;
    found.figures = crowd;
    return found;
  }
  found.why = std::string("the bot never reached the ") + GameViewName(view);
  return found;
}
