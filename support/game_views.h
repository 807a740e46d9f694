// The views of "Game Map" that cost the most to draw, reached headless by the bot, for the art
// budget test and the rendering benchmarks: the start screen, the fight with the biggest crowd
// and the crowd pouring into the blender.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class Autoplay;

namespace eng {
class World;
}

enum class GameView { kStartScreen, kBusiestFight, kBlender };

const char* GameViewName(GameView view);

struct GameViewFound {
  bool reached = false;
  int frame = 0;    // game frames run to reach it
  int figures = 0;  // crowd figures when it was reached
  std::string why;  // when not reached
};

// Plays `world` (with "Game Map" loaded) forward until `view`: the start screen is the level
// before the first touch, once its panels have settled; the busiest fight is the first fight the
// crowd meets with more than 40 figures; the blender view is the crowd halfway swallowed.
// `each_frame`, when given, is called after every frame with the frame's number.
GameViewFound PlayToView(eng::World& world, Autoplay& bot, GameView view,
                         const std::function<void(int frame)>& each_frame = nullptr);

// One frame of the view going on: the bot's input (none on the start screen), then the frame.
void StepView(eng::World& world, Autoplay& bot, GameView view);
