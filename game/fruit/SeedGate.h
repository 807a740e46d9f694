// SeedGate: a gate on the seed-stage road that grows ("positive") or shrinks ("negative") the
// seed figure passing it, then sinks its whole group below the road.
#pragma once

#include "engine/core/handle.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/component.h"
#include "game/core/GateInfo.h"

class SeedGate : public eng::Component {
 public:
  static constexpr float kSinkHeight = -10.f;
  static constexpr float kSinkSeconds = 0.4f;

  eng::Handle<eng::TextMesh> GateNo;  // may be empty
  SeedGateInfo Info;                  // name comes with the scene; value is drawn at start

  void Start() override;
  void OnTriggerEnter(eng::Collider* other) override;
};
