// StartPointerEvent: the full-screen touch area over the play field; the first touch starts the
// run, later touches are left to the runner.
#pragma once

#include "engine/scene/component.h"
#include "engine/ui/ui_event.h"

class StartPointerEvent : public eng::Component, public eng::PointerHandler {
 public:
  void OnPointerDown() override;
};
