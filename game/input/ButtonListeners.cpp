// The long-press and release listeners of a button.
#include "game/input/ButtonListeners.h"

#include "engine/scene/game_object.h"
#include "engine/time/time.h"

namespace {

bool Interactable(const eng::Handle<eng::Button>& button) {
  const eng::Button* b = button.get();
  return b && b->interactable;
}

}  // namespace

void ButtonLongPressListener::Awake() {
  button = eng::Handle<eng::Button>(game_object()->GetComponent<eng::Button>());
}

void ButtonLongPressListener::Update() {
  if (!isPointerDown || isLongPressed) return;
  elapsedTime += eng::Time::delta_time();
  if (elapsedTime < holdDuration) return;
  elapsedTime = 0.f;
  // Handled even when the button is off, so a hold never fires later than its duration.
  isLongPressed = true;
  if (Interactable(button)) onLongPress.Invoke("onLongPress of " + game_object()->name());
}

void ButtonLongPressListener::OnPointerDown() { isPointerDown = true; }

void ButtonLongPressListener::OnPointerUp() {
  elapsedTime = 0.f;
  isPointerDown = false;
  isLongPressed = false;
}

void ButtonPointerUpListener::Awake() {
  button = eng::Handle<eng::Button>(game_object()->GetComponent<eng::Button>());
}

void ButtonPointerUpListener::OnPointerUp() {
  if (Interactable(button)) onPointerUp.Invoke("onPointerUp of " + game_object()->name());
}
