// BeachChar: one café customer. It waits in the queue (walking spot to spot; at the ordering
// spot it waves and shows the cup kind it wants in a bubble), walks to a chair once served, or
// sits at a table and goes through the drinking cycle the table drives, which ends with money
// on the table. The customer manager starts its sequences by name.
#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/time/sequence.h"

namespace eng {
class Animator;
class Rigidbody;
class Transform;
}  // namespace eng

class BeachChar : public eng::Component {
 public:
  float characterspeed = 2.f;  // scene data: walking speed toward a chair, units per fixed step
  float rotateSpeed = 5.f;     // scene data: rate of the turn into the seated pose
  float OturmaSpeed = 5.f;     // scene data: rate of the slide onto the seat
  eng::Handle<eng::Rigidbody> rb;
  eng::Handle<eng::Animator> anim;
  eng::Handle<eng::Transform> hand;  // scene data: first child is the cup shown while drinking
  bool Moving = false;
  bool Iciyor = false;
  std::vector<eng::Handle<eng::Transform>> BardakBalonlar;  // scene data: bubbles by cup kind

  // The cup kind asked for by the customer that last reached the ordering spot.
  static inline int IstenenTarif = 0;

  void Start() override;

  eng::Routine MoveToQueue(eng::Transform* NexWaypoint);
  eng::Routine MoveTo(eng::Transform* Sandalye);
  void MasaBardakVer();
  void IcmeyeBasla();
  void BardakBaloncuk();

  // The ordering spot at the counter; queue spot 0 stands there.
  static constexpr eng::Vec3 kOrderSpot{0.f, 0.f, 4.2f};
  static constexpr float kQueueWalkTime = 2.f;
  static constexpr float kSeatedTilt = 90.f;  // degrees about the chair's x axis

 private:
  void Fetch();
};
