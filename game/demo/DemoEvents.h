// The demo scene's components: a timed call, a sequence, a tween and a trigger, each printing
// what happens so the headless runner shows the engine at work.
#pragma once

#include <string>

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/time/sequence.h"

// Prints "[f 31 t 0.52] text" to standard output.
void DemoPrint(const std::string& text);

// Calls "Ping" after `delay` seconds, `repeats` times.
class DemoTimer : public eng::Component {
 public:
  float delay = 0.5f;
  int repeats = 3;
  void Start() override;

 private:
  void Ping();
  int fired_ = 0;
};

// A sequence: waits a frame, then `steps` times `interval` seconds, then the end of a frame.
class DemoSequence : public eng::Component {
 public:
  int steps = 3;
  float interval = 0.25f;
  void Start() override;

 private:
  eng::Routine Blink();
};

// Tweens its object to `target` and back, then reports the arrival.
class DemoMover : public eng::Component {
 public:
  eng::Vec3 target{0, 0, 10};
  float duration = 1.5f;
  void Start() override;
};

// A trigger volume that reports what enters and leaves it.
class DemoGate : public eng::Component {
 public:
  void OnTriggerEnter(eng::Collider* other) override;
  void OnTriggerExit(eng::Collider* other) override;
};

// Counts the runs of the demo in the stored progress ("DemoRuns"), to show it persists.
class DemoCounter : public eng::Component {
 public:
  void Awake() override;
};

void RegisterDemoTypes();
