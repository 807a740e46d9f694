// World: the running engine. Owns the clock, timed calls, sequences, tweens, physics, input,
// UI dispatch and the scenes, and runs one frame at a time (Frame) so the browser can drive it
// from its animation callback. One world exists at a time; tests make a fresh one each.
//
// Windows and pages call Advance with the real time since their last display frame: the game
// then runs whole steps of 1/60 s (StepPacer), each a frame below, and draws after the last one
// only. Input pushed between two calls is folded into the first step, so each event lands on
// exactly one step.
//
// One frame:
//  1. input sampled, the advert overlay's turn with the pointer (held from the game while a
//     full-screen advert shows)
//  2. a scene change requested last frame takes effect, then UI pointer events are dispatched
//     (to the scene now active, so a touch never reaches a scene that is going)
//  3. Start for components that have not started
//  4. fixed steps: FixedUpdate, physics, trigger events
//  5. Update, next-frame/seconds sequence waits, timed calls, tweens, LateUpdate
//  6. render (when a render hook is set; in an Advance, after its last step only)
//  7. end-of-frame sequence waits
//  8. deferred destruction
//  9. the step's stored writes are committed together (Prefs::Commit)
#pragma once

#include <functional>
#include <memory>

#include "engine/core/context.h"
#include "engine/time/time.h"
#include "engine/world/step_pacer.h"

namespace eng {

// The parts themselves are declared with the context.
class Scene;
class AdOverlay;

struct WorldOptions {
  uint64_t seed = 1;
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* CurrentOrNull();

  Clock& clock() { return clock_; }
  Invoker& invoker() { return *invoker_; }
  Sequencer& sequencer() { return *sequencer_; }
  TweenRunner& tweens() { return *tweens_; }
  PhysicsWorld& physics() { return *physics_; }
  InputState& input() { return *input_; }
  UiSystem& ui() { return *ui_; }
  SceneManager& scenes() { return *scenes_; }
  Scene* active_scene();
  // Engine-drawn adverts; their UI is drawn over the game's.
  AdOverlay& ad_overlay() { return *ad_overlay_; }

  void Frame(float dt) { Step(dt, true); }
  // Runs the steps of 1/60 s that `elapsed` seconds of real time owe; draws once if any ran.
  // Returns the steps run. `speed` fast-forwards (StepPacer::Advance).
  int Advance(double elapsed, int speed = 1);
  // After a pause: the time away is not owed.
  void ResetPacer() { pacer_.Reset(); }
  // Real time owed towards the next step.
  double pacer_owed() const { return pacer_.owed(); }
  // True inside a step: a scene loaded now loads within a frame, after that frame's input.
  bool stepping() const { return stepping_; }
  // The clock as it stood before the current step advanced it (between steps: the clock).
  const Clock& clock_before_step() const { return stepping_ ? clock_before_ : clock_; }
  // Steps `frames` frames of dt each (headless runs).
  void Run(int frames, float dt = 1.f / 60.f);

  // Application quit: OnApplicationQuit for every component, then the loop should stop.
  void Quit();
  bool quit_requested() const { return quit_requested_; }

  std::function<void()> render_hook;
  // Runs at the start of every step, before input is folded: a player that is a program (the
  // bot, a replay) pushes its input here, once per step whatever the display's rate.
  std::function<void()> before_step;

 private:
  void Step(float dt, bool draw);

  Clock clock_;
  Clock clock_before_;
  bool stepping_ = false;
  StepPacer pacer_;
  std::unique_ptr<Invoker> invoker_;
  std::unique_ptr<Sequencer> sequencer_;
  std::unique_ptr<TweenRunner> tweens_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<InputState> input_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<AdOverlay> ad_overlay_;
  Context context_;
  World* previous_;
  bool quit_requested_ = false;
  bool quit_sent_ = false;
};

}  // namespace eng
