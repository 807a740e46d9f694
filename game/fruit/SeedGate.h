// SeedGate: a gate on the seed-stage road that grows ("positive") or shrinks ("negative") the
// seed figure passing it, then sinks its whole group below the road.
#pragma once

#include "engine/render/text_mesh.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "game/fruit/GateInfo.h"

// Physics helpers shared with Gate, whose unit sees the render headers and so cannot include the
// physics ones (both declare eng::Bounds).
// Switches off the box collider of `go`; false when it has none.
bool DisableBox(eng::GameObject* go);
// The object a collider sits on.
eng::GameObject* ColliderObject(eng::Collider* c);

class SeedGate : public eng::Component {
 public:
  static constexpr float kSinkHeight = -10.f;
  static constexpr float kSinkSeconds = 0.4f;

  eng::Handle<eng::TextMesh> GateNo;  // may be empty
  SeedGateInfo Info;                  // name comes with the scene; value is drawn at start

  void Start() override;
  void OnTriggerEnter(eng::Collider* other) override;
};
