// Autoplay: a bot that plays the runner level through the pointer, the way a person does: touch
// to start, hold to run, drag to steer toward fruit pieces and the better gate and away from
// hazards, and keep holding while the blender mixes. It only reads the scene and pushes pointer
// events into the world's input, so a seed replays the same level and the same play.
//
//   Autoplay bot;
//   while (!bot.finished()) { bot.Step(world); world.Frame(dt); }
#pragma once

#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

class Gate;
class GameManager;
class AraUI;
class PlayerController;
class SeedGate;

namespace eng {
class Component;
class GameObject;
class World;
class Scene;
}  // namespace eng

class Autoplay {
 public:
  enum class Outcome { kPlaying, kHandedOver, kLost };

  // Looks at the scene and queues this frame's pointer events (they are read on the next frame,
  // like a finger's). Call once before every World::Frame.
  void Step(eng::World& world);

  Outcome outcome() const { return outcome_; }
  bool finished() const { return outcome_ != Outcome::kPlaying; }
  // Cups the blender handed to the level manager (valid once handed over).
  int cups() const { return cups_; }
  // Crowd figures at their largest, for reports.
  int peak_crowd() const { return peak_crowd_; }
  // Why the run was lost, for reports.
  const std::string& note() const { return note_; }

  // Plays badly on purpose: dodges every fruit piece and takes shrinking gates, so the seed
  // figure bursts into no crowd (for tests of losing).
  void set_avoid_pickups(bool avoid) { avoid_pickups_ = avoid; }
  // Holds the finger still in the middle: runs and blends but never steers (for measuring how
  // much the level asks of steering).
  void set_steering(bool steer) { steering_ = steer; }
  // Writes a line about the run every second of game time (headless runs with --verbose).
  void set_trace(bool trace) { trace_ = trace; }
  // Taps the game-over screen's restart button; false when it is not on screen.
  bool TapRestart(eng::World& world);

  // Touch pixels per road unit of steering: the runner's drag factor is 0.01 units per pixel.
  static constexpr float kPixelsPerUnit = 100.f;

 private:
  // What the bot looks at, gathered from the scene now and then rather than every frame (a
  // crowd of 250 makes a full scan costly).
  struct Seen {
    eng::Handle<PlayerController> runner;
    eng::Handle<GameManager> manager;
    eng::Handle<AraUI> screens;
    std::vector<eng::Handle<eng::GameObject>> pieces;
    std::vector<eng::Handle<SeedGate>> seed_gates;
    std::vector<eng::Handle<Gate>> gates;
    std::vector<eng::Handle<eng::Component>> hazards;
  };
  void Look(eng::Scene& scene);
  float DodgePieces(float z);
  float ChooseTarget(float runner_z, float current_x, int chapter);
  void Press(eng::World& world, float x, float y);
  void Release(eng::World& world);

  Outcome outcome_ = Outcome::kPlaying;
  int cups_ = 0;
  int peak_crowd_ = 0;
  std::string note_;
  bool avoid_pickups_ = false;
  bool trace_ = false;
  bool steering_ = true;
  int frames_seen_ = 0;
  bool started_ = false;
  bool held_ = false;
  int regrip_wait_ = 0;
  eng::Vec2 finger_{0.f};
  Seen seen_;
};

// One bot-played run of the level already loaded in `world`, a fixed `dt` per frame, until the
// bot is done or `max_seconds` of game time have passed.
struct AutoplayRun {
  Autoplay::Outcome outcome = Autoplay::Outcome::kPlaying;
  int cups = 0;
  int peak_crowd = 0;
  int frames = 0;
  double seconds = 0.0;
};
AutoplayRun PlayLevel(eng::World& world, Autoplay& bot, double max_seconds, float dt = 1.f / 60.f);
