// Registration of Blender and Wobble: the blender's targets and parts, the wobble's tuning.
#include "game/fruit/blender_types.h"

#include "engine/anim/animator.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/resources/asset.h"
#include "engine/scene/type_registry.h"
#include "game/fruit/Blender.h"
#include "game/fruit/Wobble.h"

// Registers the fields of Blender and Wobble that scene data may set and copies carry over.
void RegisterBlenderTypes() {
  eng::RegisterType<Blender>("Blender")
      .Field(ENG_MEMBER(target))
      .Field(ENG_MEMBER(cameratarget))
      .Field(ENG_MEMBER(SpawnTarget))
      .Field(ENG_MEMBER(JumpTarget))
      .Field(ENG_MEMBER(BTarget))
      .Field(ENG_MEMBER(ZoomTarget))
      .Field(ENG_MEMBER(CoffeTarget))
      .Field(ENG_MEMBER(isFinish))
      .Field(ENG_MEMBER(anim))
      .Field(ENG_MEMBER(Smoothie))
      .Field(ENG_MEMBER(rend));
  // Only tuning is listed. The material, the previous pose and the wobble amounts are run-time
  // state: Start fetches the material from the renderer slot given by index, and Step updates the
  // rest each frame.
  eng::RegisterType<Wobble>("Wobble")
      .Field(ENG_MEMBER(MaxWobble))
      .Field(ENG_MEMBER(MaxWobbleX))
      .Field(ENG_MEMBER(WobbleSpeed))
      .Field(ENG_MEMBER(RecoveryRate))
      .Field(ENG_MEMBER(index));
}
