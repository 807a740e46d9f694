// LevelCheck: what a runner level ("Game Map") must hold for the game to play it through: the
// scene manager on an object tagged "GameController", its first chapter's runner and containers,
// the second chapter's container with its runner, a canvas, and the stored recipe's cup models
// and stack roads. A level without one of them stalls or plays wrongly later with no word why, so
// each missing piece is logged as one error naming it when the scene loads.
#pragma once

#include <string>
#include <vector>

namespace eng {
class Scene;
class SceneManager;
}  // namespace eng

struct LevelCheck {
  LevelCheck() = delete;

  static constexpr const char* kLevelScene = "Game Map";

  // One line per missing piece; empty when the level is whole.
  static std::vector<std::string> Missing(const eng::Scene& level);
  // Logs Missing as errors, one each.
  static void Report(const eng::Scene& level);
  // Checks every "Game Map" the manager loads from now on (chaining a hook already set).
  static void Install(eng::SceneManager& scenes);
};
