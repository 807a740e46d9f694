// RoadBardak, RoadBardakSpawner: collecting road cups and scattering them.
#include "game/stack/RoadBardak.h"

void RoadBardak::OnTriggerEnter(eng::Collider*) {}
void RoadBardakSpawner::Awake() {}
void RoadBardakSpawner::OnTriggerEnter(eng::Collider*) {}
void RoadBardakSpawner::SpawnBardaks() {}
eng::Vec3 RoadBardakSpawner::RandomPos() const { return eng::Vec3(0.f); }
