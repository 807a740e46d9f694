// StackFinish: the finish line at the end of the stack road. The first cup or the hand to reach
// it raises chapter 3 (the runner counts the chain and starts the finishing run), switches on the
// finish effect (child 0) and opens the door (the parent's child 0, animator bool "Open"). When
// the chain has run through, the runner calls KapiKapanma: the door closes and 2 s later the
// result screen is asked for.
#pragma once

#include "engine/scene/component.h"

namespace eng {
class Animator;
}  // namespace eng

class StackFinish : public eng::Component {
 public:
  void OnTriggerEnter(eng::Collider* other) override;

  void KapiKapanma();
  void FinishUIOpen();

  static constexpr float kResultDelay = 2.f;
  static constexpr int kResultScreen = 1;

 private:
  eng::Animator* Door() const;
};
