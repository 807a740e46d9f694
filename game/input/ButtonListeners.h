// Two listeners that sit beside a UI Button and raise events bound in the scene: one when the
// button has been held for holdDuration, one when it is released. Both stay quiet while the
// button is not interactable.
#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_event.h"

class ButtonLongPressListener : public eng::Component, public eng::PointerHandler {
 public:
  float holdDuration = 0.5f;  // seconds; scene value
  eng::UiEvent onLongPress;
  bool isPointerDown = false;
  bool isLongPressed = false;
  float elapsedTime = 0.f;
  eng::Handle<eng::Button> button;

  void Awake() override;
  void Update() override;
  void OnPointerDown() override;
  void OnPointerUp() override;
};

class ButtonPointerUpListener : public eng::Component, public eng::PointerHandler {
 public:
  eng::UiEvent onPointerUp;
  eng::Handle<eng::Button> button;

  void Awake() override;
  void OnPointerUp() override;
};
