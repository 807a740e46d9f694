// Scene-data registration of the game core's components.
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/scene/type_registry.h"
#include "game/core/CameraFollow.h"
#include "game/core/GameManager.h"

void RegisterCoreTypes() {
  eng::RegisterType<GameManager>("GameManager")
      .Field("PlayerSeedMan", &GameManager::PlayerSeedMan)
      .Field("SeedRoad", &GameManager::SeedRoad)
      .Field("CoffeStackRoad", &GameManager::CoffeStackRoad)
      .Field("RoatParent", &GameManager::RoatParent)
      .Field("Semsiyeler", &GameManager::Semsiyeler)
      .Field("CutFruits", &GameManager::CutFruits)
      .Field("Pipes", &GameManager::Pipes)
      .Field("CutFrGates", &GameManager::CutFrGates)
      .Field("Parts", &GameManager::Parts)
      .Field("colors", &GameManager::colors)
      .Field("SkyMats", &GameManager::SkyMats);
  eng::RegisterType<CameraFollow>("CameraFollow")
      .Field("speed", &CameraFollow::speed)
      .Field("updateSpeed", &CameraFollow::updateSpeed)
      .Field("desiredFOV", &CameraFollow::desiredFOV)
      .Field("LookDistance", &CameraFollow::LookDistance)
      .Field("desiredLookDistance", &CameraFollow::desiredLookDistance)
      .Field("owner", &CameraFollow::owner)
      .Field("CameraDistance", &CameraFollow::CameraDistance)
      .Field("clampDist", &CameraFollow::clampDist);
}
