// RoadBardak, RoadBardakSpawner: cups waiting on the stack road. A road cup's root carries the
// RoadBardak and a box trigger; its child 0 is the cup itself (a Bardak, tag "Bardak"), whose box
// collider starts off. When a cup of the chain touches the root, the child joins the chain and
// can then collect further road cups and pass gates. The spawner scatters 1 to 7 road cups
// around itself a second after it is made.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

class RoadBardak : public eng::Component {
 public:
  void OnTriggerEnter(eng::Collider* other) override;
};

class RoadBardakSpawner : public eng::Component {
 public:
  void Awake() override;
  void OnTriggerEnter(eng::Collider* other) override;

  void SpawnBardaks();
  eng::Vec3 RandomPos() const;

  static constexpr float kSpawnDelay = 1.f;
  static constexpr float kSpreadX = 2.f;
  static constexpr float kSpreadZ = 4.f;
  static constexpr float kRoadEdge = 3.f;  // no cup beyond x = ±3
};
