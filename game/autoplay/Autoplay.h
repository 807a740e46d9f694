// Autoplay: a bot that plays the runner level through the pointer, the way a person does: touch
// to start, hold to run, drag to steer toward fruit pieces and the better gate and away from
// hazards, and keep holding while the blender mixes. With the whole level it goes on: presses
// once the smoothie screen has gone, drags the chain of cups toward the glass gate, the garnishes
// its recipe shows and road cups and away from thieves and hazards, and presses next on the
// result screen. It only reads the scene and pushes pointer events into the world's input, so a
// seed replays the same level and the same play.
//
//   Autoplay bot;
//   while (!bot.finished()) { bot.Step(world); world.Frame(dt); }
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/input/input.h"
#include "game/autoplay/AdvertCloser.h"

class Gate;
class GameManager;
class AraUI;
class CoffeStackController;
class Finish;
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
  // kHandedOver ends a first-chapter run; kFinished a whole level (next pressed on the result
  // screen).
  enum class Outcome { kPlaying, kHandedOver, kLost, kFinished };

  // Looks at the scene and queues this frame's pointer events (they are read on the next frame,
  // like a finger's). Call once before every World::Frame.
  void Step(eng::World& world);

  Outcome outcome() const { return outcome_; }
  bool finished() const { return outcome_ != Outcome::kPlaying; }
  // Cups the blender handed to the level manager (valid once handed over).
  int cups() const { return cups_; }
  // Crowd figures at their largest, for reports.
  int peak_crowd() const { return peak_crowd_; }
  // The result screen's counts (valid once finished): plain and complete cups over the finish.
  int plain_cups() const { return plain_cups_; }
  int complete_cups() const { return complete_cups_; }
  // Why the run was lost, for reports.
  const std::string& note() const { return note_; }

  // Plays badly on purpose: dodges every fruit piece and takes shrinking gates, so the seed
  // figure bursts into no crowd (for tests of losing).
  void set_avoid_pickups(bool avoid) { avoid_pickups_ = avoid; }
  // Holds the finger still in the middle: runs and blends but never steers (for measuring how
  // much the level asks of steering).
  void set_steering(bool steer) { steering_ = steer; }
  // Plays on after the hand-over: the stack chapter and the result screen's next button.
  void set_whole_level(bool whole) { whole_level_ = whole; }
  // With the whole level: finishes once the result screen shows, and leaves it to the player
  // (plain_cups and complete_cups are not read then).
  void set_stop_at_result(bool stop) { stop_at_result_ = stop; }
  // Where the bot's finger goes: by default straight into the world's input; given a sink, the
  // pointer events go there instead (the browser turns them into touch events on the page, so
  // the game is played through the page's own touch handling).
  using PointerSink = std::function<void(eng::PointerKind kind, float x, float y)>;
  void set_pointer_sink(PointerSink sink) { sink_ = std::move(sink); }
  // Writes a line about the run every second of game time (headless runs with --verbose).
  void set_trace(bool trace) { trace_ = trace; }
  // Taps the game-over screen's restart button; false when it is not on screen.
  bool TapRestart(eng::World& world);
  // Between levels (the reload after next, the café transition panel that leads on by itself,
  // or the game-over screen, whose restart it taps): true once a level other than `previous`
  // (the manager of the level left) is loaded.
  bool LeaveLevel(eng::World& world, const eng::Handle<GameManager>& previous);
  // The level manager of the level played now (to wait for the next one with LeaveLevel).
  eng::Handle<GameManager> level() const { return seen_.manager; }

  // Touch pixels per road unit of steering: the runner's drag factor is 0.01 units per pixel.
  static constexpr float kPixelsPerUnit = 100.f;

 private:
  void Push(eng::World& world, eng::PointerKind kind, float x, float y);
  // Keeps the finger down at (x, y), pressing again after a re-grip wait; true while it is not
  // held yet (the caller waits for the next frame).
  bool Grip(eng::World& world, float x, float y);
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
    // The stack chapter, found once its container is switched on.
    eng::Handle<CoffeStackController> stack;
    eng::Handle<Finish> result;
    std::vector<eng::Handle<eng::Component>> stack_gates;
    std::vector<eng::Handle<eng::Component>> road_cups;
    std::vector<eng::Handle<eng::Component>> thieves;
    std::vector<eng::Handle<eng::Component>> stack_hazards;
  };
  void Look(eng::Scene& scene);
  void LookAtStack(eng::Scene& scene);
  void StepStack(eng::World& world, CoffeStackController& stack);
  float ChooseStackLane(CoffeStackController& stack);
  // Taps the centre of the first active button under `panel`; false when none shows.
  bool TapButtonIn(eng::World& world, eng::GameObject* panel);
  void Drag(eng::World& world, float target_x, float center_x, float max_x);
  // Lifts the finger of a tap begun last frame; false when none was.
  bool FinishTap(eng::World& world);
  float DodgePieces(float z);
  float ChooseTarget(float runner_z, float current_x, int chapter);
  void Press(eng::World& world, float x, float y);
  void Release(eng::World& world);
  // Presses an advert's close button when one waits for it (its up follows next step).
  bool TapAdvertClose(eng::World& world);

  Outcome outcome_ = Outcome::kPlaying;
  int cups_ = 0;
  int peak_crowd_ = 0;
  int plain_cups_ = 0;
  int complete_cups_ = 0;
  std::string note_;
  bool whole_level_ = false;
  bool stop_at_result_ = false;
  bool handed_over_ = false;
  int stack_frames_ = 0;   // frames since the stack chapter's runner appeared
  int result_frames_ = 0;  // frames since the result screen's next button showed
  float stack_target_ = 0.f;
  int restart_frames_ = 0;
  bool next_pressed_ = false;
  bool tap_up_pending_ = false;
  eng::Vec2 tap_up_{0.f};
  bool avoid_pickups_ = false;
  bool trace_ = false;
  PointerSink sink_;
  bool steering_ = true;
  int frames_seen_ = 0;
  bool started_ = false;
  bool held_ = false;
  int regrip_wait_ = 0;
  int start_press_frames_ = 0;  // frames the stack chapter's first press has been held
  static constexpr int kStartPressFrames = 20;
  eng::Vec2 finger_{0.f};
  AdvertCloser advert_;
  Seen seen_;
};

// One bot-played run of the level already loaded in `world`, a fixed `dt` per frame, until the
// bot is done or `max_seconds` of game time have passed.
struct AutoplayRun {
  Autoplay::Outcome outcome = Autoplay::Outcome::kPlaying;
  int cups = 0;
  int plain = 0;
  int complete = 0;
  int peak_crowd = 0;
  int frames = 0;
  double seconds = 0.0;
};
AutoplayRun PlayLevel(eng::World& world, Autoplay& bot, double max_seconds, float dt = 1.f / 60.f);

// Whole levels in a row on one store, as a player plays them: "Game Map" is loaded, each level is
// played through the result screen's next button (or the game-over screen's restart), and the
// next level is waited for. A café visit on the way (after every fourth level) is played by
// CafeVisit. Level k plays with seed `seed` + k - 1: every load of the scene
// reseeds the random source before the scene wakes (a scene-load hook already set on the world's
// scene manager still runs, after the seed). Stops after a level that got stuck.
// What the bot bought on the start screen before a level: nothing when it could afford nothing.
struct Purchase {
  bool bought = false;
  const char* family = "";  // "cup", "recipe" or "emoji"
  int item = 0;
  int price = 0;
  int money_before = 0;
  int money_after = 0;  // stored "Money" once the shop closed
};
// On the start screen of a loaded level: when the stored money pays for an item not owned yet
// (advert items aside), opens the shop, taps the cheapest such item's page and the item, and
// closes the shop again, all through the pointer; back on the start screen when it returns.
Purchase BuyCheapest(eng::World& world, float dt = 1.f / 60.f);

struct LevelResult {
  int level = 0;    // 1, 2, ...
  Purchase bought;  // before the level, on its start screen (after the last result screen)
  uint64_t seed = 0;
  AutoplayRun run;
  std::string note;  // why a level was lost
  int money = 0;     // stored "Money" when the level ended
  int stored_level = 0;
};
// One café visit of PlayLevels: the "Beach" scene the result screen's fourth next press leads to,
// played by CafeVisit until its play button, and what the stored progress says after it.
struct CafeVisitResult {
  int visit = 0;           // 1, 2, ...
  int after_level = 0;     // the level whose next press led here
  bool finished = false;   // the play button was pressed
  int served = 0;          // cups delivered to tables
  int sold = 0;            // cups sold from the shelves
  int collected = 0;       // money taken from tables
  int money = 0;           // stored "Money" when the visit ended
  std::vector<int> queue;  // stored "CustomerQueue"
  int customer_count = 0;  // stored "CustomerCount"
  double seconds = 0.0;
  std::string note;  // what went wrong, if anything
};

struct LevelsOptions {
  int levels = 1;
  uint64_t seed = 1;
  double level_seconds = 600.0;  // game time a level may take
  bool steering = true;
  bool trace = false;  // the bot's lines about the run
  // Called as each level ends, before the next one is asked for (the level's scene still stands).
  std::function<void(const LevelResult&)> on_level;
  // Called as each café visit ends (the café scene still stands).
  std::function<void(const CafeVisitResult&)> on_visit;
  double visit_seconds = 600.0;  // game time a café visit may take
  // Before each level after the first, the bot buys the cheapest item its money pays for.
  bool shop = false;
};
std::vector<LevelResult> PlayLevels(eng::World& world, const LevelsOptions& options);
// One café visit played by CafeVisit on the "Beach" scene already loaded (or loading) in `world`,
// until its play button is pressed or `max_seconds` of game time have passed.
CafeVisitResult PlayCafeVisit(eng::World& world, double max_seconds, float dt = 1.f / 60.f);
