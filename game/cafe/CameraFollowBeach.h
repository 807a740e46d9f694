// CameraFollowBeach: the café camera. It trails the barista and, while nobody touches the screen,
// drops to an idle mode that moves it on one frame in 30 with a larger blend, so an idle café
// costs little. A scene button toggles a close-up offset.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

class CameraFollowBeach : public eng::Component {
 public:
  static constexpr float kActiveSpeed = 3.f;
  static constexpr float kIdleSpeed = 10.f;
  static constexpr float kIdleFrameDivisor = 30.f;
  static constexpr float kIdleAfterStart = 2.f;    // s
  static constexpr float kIdleAfterRelease = 1.f;  // s

  float updateSpeed = kActiveSpeed;
  float LookSensitive = 3.f;
  eng::Handle<eng::Transform> owner;
  eng::Handle<eng::Transform> cameraTr;
  eng::Vec3 targetPosition{0.f, 0.f, 0.f};
  eng::Vec3 Camera3DDistance{0.f, 8.f, -8.f};
  eng::Vec3 NearCamera3DDistance{0.f, 5.f, -5.f};
  eng::Vec3 DesiredCamera3DDistance{0.f, 8.f, -8.f};
  bool Near = false;
  float timePercent = 1.f;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Bound to the scene's near/far button.
  void CameraToggle();
  // Idle mode.
  void DecreasePercent();

 private:
  void ActiveMode();
};
