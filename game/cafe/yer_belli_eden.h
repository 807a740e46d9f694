// yer_belli_eden: the counter's pick-up area. Its floor marker cycles through colours, and while
// the barista stands in its trigger volume cups jump onto the tray, one every 0.2 s, as long as
// the tray's capacity lasts.
#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/time/sequence.h"

namespace eng {
class GameObject;
class Renderer;
class Transform;
}  // namespace eng

class yer_belli_eden : public eng::Component {
 public:
  float lerpTime = 2.f;                      // scene data: colour blend rate per second
  std::vector<eng::Color> myColor;           // scene data: the marker's colours
  eng::Handle<eng::Renderer> yerbelliedici;  // scene data: the floor marker
  int colorIndex = 0;
  float t = 0.f;
  eng::Handle<eng::GameObject> DefBardak;  // scene data: the cup copied onto the tray
  eng::Handle<eng::Transform> Spawnpoint;  // scene data: where a new cup starts its jump

  void Update() override;
  void OnTriggerEnter(eng::Collider* other) override;
  void OnTriggerExit(eng::Collider* other) override;

  eng::Routine BardaklarTepsiye();

  static constexpr float kPass = 0.2f;
  static constexpr float kJumpHeight = 0.2f;
  static constexpr float kJumpTime = 0.2f;
};
