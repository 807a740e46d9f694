// The showroom scene's components: turning props, a cup that fills and wobbles, and a button
// that plays a synthesised sound. A first look at art, liquid, text, UI and sound together.
#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/component.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

// Turns about the vertical axis and bobs gently.
class ShowroomSpin : public eng::Component {
 public:
  float speed = 40.f;  // degrees per second
  float bob = 0.08f;   // bob height
  float phase = 0.f;   // seconds
  void Start() override;
  void Update() override;

 private:
  eng::Vec3 home_{0.f};
};

// Fills the cup's liquid from empty to full and back, with a wobble that follows the motion.
class ShowroomCup : public eng::Component {
 public:
  eng::Handle<eng::Renderer> liquid;  // renderer whose slot `slot` is the liquid material
  int slot = 1;
  bool show_glass = false;  // shows the see-through glass (child 0) instead of the cup
  float period = 5.f;       // seconds for empty → full → empty
  eng::Color colour{1.f, 0.45f, 0.3f, 1.f};
  std::vector<eng::Handle<eng::GameObject>> garnishes;  // switched on at start
  void Start() override;
  void Update() override;

 private:
  float last_fill_ = -0.6f;
  float wobble_ = 0.f;
  float wobble_speed_ = 0.f;
};

// Plays the sound on its object when the button is clicked and counts the clicks on a label.
class ShowroomButton : public eng::Component {
 public:
  eng::Handle<eng::Button> button;
  eng::Handle<eng::Text> label;
  eng::Handle<eng::TextMesh> world_label;
  void Awake() override;

 private:
  void Clicked();
  int clicks_ = 0;
};

void RegisterShowroomTypes();
