/*
 * Shows timed calls, a coroutine, a tween, trigger callbacks and a stored counter at work, each
 * reporting through DemoPrint. The timer, the sequence and the mover begin in Start and then carry
 * themselves on: a callback books the next call or tween, and the coroutine resumes after each
 * wait. The gate only reacts to colliders, and the counter does its work once in Awake. The
 * components share no state; RegisterDemoTypes ties their names and tunable fields to the classes.
 */
#include "game/demo/DemoEvents.h"

#include <cstdio>
#include <limits>

#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "engine/storage/prefs.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"

void DemoPrint(const std::string& text) {
  // The cast makes the frame count match %lld whatever integer type the clock returns.
  std::printf("[f %3lld t %5.2f] %s\n", (long long)eng::Time::frame_count(), eng::Time::time(),
              text.c_str());
  // Standard output is usually buffered in blocks when piped; flushing makes each line appear as
  // the event happens.
  std::fflush(stdout);
}

void DemoTimer::Start() {
  Invoke("Ping", delay, [this] { Ping(); });
}

void DemoTimer::Ping() {
  ++fired_;
  DemoPrint("timed call Ping " + std::to_string(fired_) + " of " + std::to_string(repeats));
  // Each call books the next one, so the chain ends by itself once fired_ reaches repeats. With
  // the defaults the calls come about 0.5, 1.0 and 1.5 seconds after Start.
  if (fired_ < repeats) Invoke("Ping", delay, [this] { Ping(); });
}

void DemoSequence::Start() { StartCoroutine("Blink", Blink()); }

eng::Routine DemoSequence::Blink() {
  DemoPrint("sequence Blink started");
  co_await eng::NextFrame();
  DemoPrint("sequence Blink: next frame");
  for (int i = 1; i <= steps; ++i) {
    // The waits add up: 3 steps of 0.25 seconds put the last step at least 0.75 seconds after the
    // first.
    co_await eng::Seconds(interval);
    DemoPrint("sequence Blink: step " + std::to_string(i));
  }
  co_await eng::EndOfFrame();
  DemoPrint("sequence Blink: done at the end of a frame");
}

void DemoMover::Start() {
  eng::Transform* t = transform();
  // Read before the tween moves the object; by the time the callback runs, the starting place
  // could no longer be read from the transform.
  eng::Vec3 home = t->position();
  char line[96];
  std::snprintf(line, sizeof line, "tween to (%.1f, %.1f, %.1f) started", target.x, target.y,
                target.z);
  DemoPrint(line);
  // The way back starts inside the completion callback, so the two tweens never pull on the object
  // at once. The callback holds its own copy of home because Start has long returned by then.
  eng::Tweens::Move(t, target, duration).SetEase(eng::Ease::kInOutSine).OnComplete([this, home] {
    DemoPrint("tween arrived; heading home");
    eng::Tweens::Move(transform(), home, duration).OnComplete([] { DemoPrint("tween back home"); });
  });
}

void DemoGate::OnTriggerEnter(eng::Collider* other) {
  DemoPrint("trigger: " + other->game_object()->name() + " entered " + game_object()->name());
}

void DemoGate::OnTriggerExit(eng::Collider* other) {
  DemoPrint("trigger: " + other->game_object()->name() + " left " + game_object()->name());
}

void DemoCounter::Awake() {
  int runs = eng::Prefs::GetInt("DemoRuns");
  if (runs < std::numeric_limits<int>::max()) ++runs;  // a counter saturates, never wraps
  eng::Prefs::SetInt("DemoRuns", runs);
  DemoPrint("demo run " + std::to_string(runs) + " (stored as DemoRuns)");
}

void RegisterDemoTypes() {
  eng::RegisterType<DemoTimer>("DemoTimer")
      .Field("delay", &DemoTimer::delay)
      .Field("repeats", &DemoTimer::repeats);
  eng::RegisterType<DemoSequence>("DemoSequence")
      .Field("steps", &DemoSequence::steps)
      .Field("interval", &DemoSequence::interval);
  eng::RegisterType<DemoMover>("DemoMover")
      .Field("target", &DemoMover::target)
      .Field("duration", &DemoMover::duration);
  // The gate and the counter have no fields to set, but still need an entry so that scene data can
  // name them.
  eng::RegisterType<DemoGate>("DemoGate");
  eng::RegisterType<DemoCounter>("DemoCounter");
}
