// Helpers for physics tests: a listener that writes trigger events as "frame:enter Self<Other"
// lines, and one-line builders for collider objects.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/world/world.h"

namespace eng::test {

using Lines = std::vector<std::string>;

// Turns trigger callbacks into text that tests compare as one string, and lets a test inject its
// own code into an update or an enter. Tests build objects with the helpers below, run frames,
// then join the lines.
class TriggerLog : public Component {
 public:
  TriggerLog() = default;
  explicit TriggerLog(Lines* lines) : lines_(lines) {}
  // Runs after the line is written, so the event is recorded even if the callback disables or
  // destroys something.
  std::function<void(Collider*)> on_enter;
  std::function<void()> on_update;

  void Update() override {
    if (on_update) on_update();
  }
  void OnTriggerEnter(Collider* other) override {
    Write("enter", other);
    if (on_enter) on_enter(other);
  }
  void OnTriggerExit(Collider* other) override { Write("exit", other); }

 private:
  // Without a vector nothing is recorded, which suits components used only for their callbacks.
  void Write(const char* what, Collider* other) {
    if (lines_)
      lines_->push_back(std::to_string(Time::frame_count()) + ":" + what + " " +
                        game_object()->name() + "<" + other->game_object()->name());
  }
  // Not owned; the vector must outlive the component.
  Lines* lines_ = nullptr;
};

// No lines give an empty string, so "no events" compares equal to "".
inline std::string Join(const Lines& lines) {
  std::string out;
  for (const auto& l : lines) out += (out.empty() ? "" : " ") + l;
  return out;
}

// Sets position(), not the local position, after parenting.
inline GameObject* MakeObject(Scene* scene, const std::string& name, const Vec3& pos,
                              Transform* parent = nullptr) {
  GameObject* go = scene->CreateObject(name, parent);
  go->transform()->set_position(pos);
  return go;
}

// Size is the full edge length: 2 reaches 1 from the centre.
inline BoxCollider* AddBox(GameObject* go, const Vec3& size, bool trigger) {
  auto* c = go->AddComponent<BoxCollider>();
  c->set_size(size);
  c->set_is_trigger(trigger);
  return c;
}

inline SphereCollider* AddSphere(GameObject* go, float radius, bool trigger) {
  auto* c = go->AddComponent<SphereCollider>();
  c->set_radius(radius);
  c->set_is_trigger(trigger);
  return c;
}

// Gives a collider the body its pairs need without letting gravity move it.
inline Rigidbody* AddKinematicBody(GameObject* go) {
  auto* rb = go->AddComponent<Rigidbody>();
  rb->set_is_kinematic(true);
  return rb;
}

// One frame of exactly one fixed step at the default 0.02 s.
constexpr float kStepFrame = 0.02f;

}  // namespace eng::test
