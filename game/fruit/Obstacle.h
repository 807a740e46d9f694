// Obstacle: a static or moving road hazard that destroys the crowd figures it touches, with a
// throttled hit sound; the runner leaving it sometimes makes the crowd re-form.
#pragma once

#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

enum class ObstacleType { Static = 0, Drill, Pendulum, Squash, Cotter, Sümük };

constexpr int kObstacleTypeCount = int(ObstacleType::Sümük) + 1;
// The kind's name, which is also its animator bool ("Sümük" in UTF-8).
std::string_view ObstacleTypeName(ObstacleType type);

class Obstacle : public eng::Component {
 public:
  // The sound re-arms after this, whatever sleepDuration holds (only its zero matters).
  static constexpr float kWakeDelay = 0.5f;

  eng::Handle<eng::Animator> anim;
  eng::Handle<eng::Transform> ObsBase;  // squash base, may be empty
  ObstacleType type = ObstacleType::Static;
  eng::Vec3 vec{0.f};          // alternative world euler angles of ObsBase (degrees)
  eng::Vec3 PosVec{0.f};       // alternative local position of ObsBase
  float sleepDuration = 0.4f;  // 0 silences the obstacle
  bool sleep = false;

  void Start() override;
  void OnTriggerEnter(eng::Collider* other) override;
  void OnTriggerExit(eng::Collider* other) override;
  void WakeUp() { sleep = false; }
};
