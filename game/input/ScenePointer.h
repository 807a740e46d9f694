// The primary pointer as the scene's input helpers read it: a touch that goes down on a UI
// element (a button, a label that catches touches, a debug button) belongs to the UI, so until it
// lifts it reads as no touch at all. Without this one tap on an on-screen button also swerves,
// drags and throws whatever the helpers drive.
#pragma once

#include "engine/core/math.h"

class ScenePointer {
 public:
  // Once per frame, before the other calls.
  void Read();

  bool down() const { return down_; }
  bool held() const { return held_; }
  bool up() const { return up_; }
  eng::Vec2 position() const;

 private:
  bool on_ui_ = false;
  bool down_ = false;
  bool held_ = false;
  bool up_ = false;
};
