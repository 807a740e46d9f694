// Scene-data registration of the game core's components.
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/scene/type_registry.h"
#include "game/core/CameraFollow.h"
#include "game/core/GameManager.h"

// Ties two type names to their classes and lists the members that scene data may set by name,
// spelled just as the classes spell them.
void RegisterCoreTypes() {
  eng::RegisterType<GameManager>("GameManager")
      .Field(ENG_MEMBER(PlayerSeedMan))
      .Field(ENG_MEMBER(SeedRoad))
      .Field(ENG_MEMBER(CoffeStackRoad))
      .Field(ENG_MEMBER(RoatParent))
      .Field(ENG_MEMBER(Semsiyeler))
      .Field(ENG_MEMBER(CutFruits))
      .Field(ENG_MEMBER(Pipes))
      .Field(ENG_MEMBER(CutFrGates))
      .Field(ENG_MEMBER(Parts))
      .Field(ENG_MEMBER(colors))
      .Field(ENG_MEMBER(SkyMats));
  // Only members listed here are offered to scene data under this type name, so a new tunable of
  // the class needs its own entry.
  eng::RegisterType<CameraFollow>("CameraFollow")
      .Field(ENG_MEMBER(speed))
      .Field(ENG_MEMBER(updateSpeed))
      .Field(ENG_MEMBER(desiredFOV))
      .Field(ENG_MEMBER(LookDistance))
      .Field(ENG_MEMBER(desiredLookDistance))
      .Field(ENG_MEMBER(owner))
      .Field(ENG_MEMBER(CameraDistance))
      .Field(ENG_MEMBER(clampDist));
}
