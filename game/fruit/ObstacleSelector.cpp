// ObstacleSelector: the pick at start.
#include "game/fruit/ObstacleSelector.h"

#include "engine/core/random.h"
#include "engine/scene/scene_manager.h"

// Draws one template with equal odds and copies it under tr; an empty list or entry places
// nothing.
void ObstacleSelector::Start() {
  if (Obstacles.empty()) return;
  const int pick = eng::Random::Range(0, int(Obstacles.size()));
  if (eng::GameObject* chosen = Obstacles[size_t(pick)].get()) eng::Instantiate(chosen, tr.get());
}
