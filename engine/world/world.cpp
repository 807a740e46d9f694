/*
 * Builds the engine's parts, drives them through each step and takes them down again. The
 * constructor makes the new world current through g_current and the shared context, which static
 * calls such as UiSystem::DebugButton read; the destructor hands both back to the previous world.
 * Frame and Advance both end in Step, whose order decides what each part sees of the others' work.
 * Quit sets a flag that the loops in Advance and Run test between steps.
 */
#include "engine/world/world.h"

#include <cassert>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/ad_overlay.h"
#include "engine/storage/prefs.h"
#include "engine/time/invoker.h"
#include "engine/time/sequence.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_system.h"
#include "engine/world/engine_types.h"

namespace eng {
namespace {
World* g_current = nullptr;
}

World::World(WorldOptions options)
    : invoker_(std::make_unique<Invoker>()),
      sequencer_(std::make_unique<Sequencer>()),
      tweens_(std::make_unique<TweenRunner>()),
      physics_(std::make_unique<PhysicsWorld>()),
      input_(std::make_unique<InputState>()),
      ui_(std::make_unique<UiSystem>()),
      scenes_(std::make_unique<SceneManager>()),
      previous_(g_current) {
  g_current = this;
  context_ = Context{&clock_,        invoker_.get(), sequencer_.get(), tweens_.get(),
                     physics_.get(), input_.get(),   ui_.get(),        scenes_.get()};
  SetCurrentContext(&context_);
  Random::Seed(options.seed);
  // A function-local static runs its initializer once per process, so later worlds do not register
  // the types again.
  static const bool registered = (RegisterEngineTypes(), true);
  (void)registered;
  Resources::ClearCache();  // what was loaded or failed belongs to an earlier world
  ad_overlay_ = std::make_unique<AdOverlay>();
}

World::~World() {
  ad_overlay_.reset();  // its canvas leaves the UI while this world is still current
  // Scenes first: their OnDisable/OnDestroy hooks may still use the other parts.
  scenes_->UnloadAll();
  // The queues are cleared after this, so calls, tweens or sequences that the unload hooks started
  // are dropped too.
  scenes_.reset();
  tweens_->Clear();
  sequencer_->Clear();
  invoker_->Clear();
  // Worlds must be destroyed in the reverse order of their creation, or previous_ could point to
  // one already gone.
  SetCurrentContext(previous_ ? &previous_->context_ : nullptr);
  g_current = previous_;
}

World& World::Current() {
  assert(g_current && "no engine world exists");
  return *g_current;
}
World* World::CurrentOrNull() { return g_current; }

Scene* World::active_scene() { return scenes_->active(); }

int World::Advance(double elapsed, int speed) {
  const int steps = pacer_.Advance(elapsed, speed);
  for (int i = 0; i < steps && !quit_requested_; ++i) Step(float(StepPacer::kStep), i + 1 == steps);
  return steps;
}

void World::Step(float dt, bool draw) {
  if (before_step) before_step();
  if (dt < 0.f || !std::isfinite(dt)) dt = 0.f;
  clock_before_ = clock_;
  stepping_ = true;
  clock_.delta_time = dt;
  clock_.time += dt;
  clock_.frame_count += 1;

  input_->BeginFrame(clock_.time);
  ad_overlay_->Frame(*input_);
  scenes_->ApplyPending();
  Scene* scene = scenes_->active();
  if (scene) ui_->Dispatch(*scene, *input_);

  if (scene) scene->RunStarts();

  clock_.fixed_accumulator += std::fmin(dt, clock_.maximum_delta_time);
  const double step = clock_.fixed_delta_time;
  // A little slack so that 1/60 frames against a 0.02 step do not drift by rounding.
  while (clock_.fixed_accumulator + 1e-9 >= step) {
    // With a fixed step of 0.02 and dt of 1/60, the first frame only banks 0.0167; the second
    // reaches 0.0333, runs one step and keeps 0.0133.
    clock_.fixed_accumulator -= step;
    clock_.in_fixed_step = true;
    if (scene) scene->RunFixedUpdate();
    physics_->Step(float(step));
    clock_.in_fixed_step = false;
    physics_->DeliverEvents();
  }

  if (scene) scene->RunUpdate();
  sequencer_->ResumeFrameWaits();
  invoker_->RunDue(clock_.time);
  tweens_->Update(dt);
  if (scene) scene->RunLateUpdate();
  Audio::Update(dt);

  if (draw && render_hook) render_hook();

  sequencer_->ResumeEndOfFrame();
  // Asked for again rather than reusing scene, as the active scene may have changed during the
  // step.
  if (Scene* s = scenes_->active()) s->FlushDestroyed();
  // The step's stored writes land together, or not at all.
  Prefs::Commit();
  stepping_ = false;
}

void World::Run(int frames, float dt) {
  for (int i = 0; i < frames && !quit_requested_; ++i) Frame(dt);
}

void World::Quit() {
  quit_requested_ = true;
  if (quit_sent_) return;
  quit_sent_ = true;
  if (Scene* s = scenes_->active()) s->SendApplicationQuit();
  Prefs::Commit();
}

}  // namespace eng
