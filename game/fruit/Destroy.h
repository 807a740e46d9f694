// Destroy: a hit volume. On an enemy it destroys the crowd figures it touches, one per
// sleepDuration; on the stack road it knocks cups off the stack (Civ: sends them jumping instead
// of flattening them).
#pragma once

#include <functional>

#include "engine/scene/component.h"

class Destroy : public eng::Component {
 public:
  std::function<void()> OnTakeDamage;  // set by the owning Enemy; not scene data
  float sleepDuration = 0.3f;
  bool Civ = false;

  void OnTriggerEnter(eng::Collider* other) override;
  void BoxActiver();

 private:
  void SetOwnCollider(bool on);
};
