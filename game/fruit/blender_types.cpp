// Registration of Blender and Wobble. Run state that code sets is registered too, so a copy made
// mid-level keeps it.
#include "game/fruit/blender_types.h"

#include "engine/anim/animator.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/resources/asset.h"
#include "engine/scene/type_registry.h"
#include "game/fruit/Blender.h"
#include "game/fruit/Wobble.h"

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
      .Field(ENG_MEMBER(finishQueue))
      .Field(ENG_MEMBER(startQueue))
      .Field(ENG_MEMBER(Smoothie))
      .Field(ENG_MEMBER(SmoothieMt))
      .Field(ENG_MEMBER(rend))
      .Field(ENG_MEMBER(Bardaklar))
      .Field(ENG_MEMBER(havedColors))
      .Field(ENG_MEMBER(FruitsCount))
      .Field(ENG_MEMBER(colorr))
      .Field(ENG_MEMBER(k))
      .Field(ENG_MEMBER(n))
      .Field(ENG_MEMBER(sleep));
  eng::RegisterType<Wobble>("Wobble")
      .Field(ENG_MEMBER(MaxWobble))
      .Field(ENG_MEMBER(MaxWobbleX))
      .Field(ENG_MEMBER(WobbleSpeed))
      .Field(ENG_MEMBER(RecoveryRate))
      .Field(ENG_MEMBER(index))
      .Field(ENG_MEMBER(mat))
      .Field(ENG_MEMBER(prevPos))
      .Field(ENG_MEMBER(prevRot))
      .Field(ENG_MEMBER(wobbleAmountToAddX))
      .Field(ENG_MEMBER(wobbleAmountToAddZ));
}
