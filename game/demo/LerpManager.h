// LerpManager: five debug buttons, each starting an endless animation that shows one way of
// interpolating: a fixed time per leg (t grows by LerpSpeed per second) or a fixed speed.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/time/sequence.h"

class LerpManager : public eng::Component {
 public:
  eng::Handle<eng::GameObject> Rect;
  eng::Handle<eng::GameObject> SecondRect;
  eng::Handle<eng::Transform> StartPoint;
  eng::Handle<eng::Transform> CenterTarget;
  eng::Handle<eng::Transform> EndPoint;
  std::vector<eng::Handle<eng::GameObject>> Texts;
  float LerpSpeed = 1.f;
  float MoveSpeed = 1.f;
  uint64_t LerpCoroutine = 0;  // the running sequence, 0 for none

  enum Sequence { kMoveFixedTime, kMoveFixedSpeed, kRotateFixedTime, kRotateFixedSpeed, kColor };
  static constexpr int kSequenceCount = 5;
  static const char* const kLabels[kSequenceCount];
  static constexpr float kPointsPerUnit = 44.f / 30.f;

  void Update() override;
  // What a button press does: stop the running sequence and start this one.
  void Play(int sequence);

  // Heading of a rotation about the vertical axis in [0, 360), read from where it faces.
  static float Heading(const eng::Quat& q);

 private:
  void HideExtras();
  eng::Routine MoveFixedTime();
  eng::Routine MoveFixedSpeed();
  eng::Routine RotateFixedTime();
  eng::Routine RotateFixedSpeed();
  eng::Routine LerpColor();
};

void RegisterLerpTypes();
