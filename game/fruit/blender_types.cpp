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
      .Field("target", &Blender::target)
      .Field("cameratarget", &Blender::cameratarget)
      .Field("SpawnTarget", &Blender::SpawnTarget)
      .Field("JumpTarget", &Blender::JumpTarget)
      .Field("BTarget", &Blender::BTarget)
      .Field("ZoomTarget", &Blender::ZoomTarget)
      .Field("CoffeTarget", &Blender::CoffeTarget)
      .Field("isFinish", &Blender::isFinish)
      .Field("anim", &Blender::anim)
      .Field("finishQueue", &Blender::finishQueue)
      .Field("startQueue", &Blender::startQueue)
      .Field("Smoothie", &Blender::Smoothie)
      .Field("SmoothieMt", &Blender::SmoothieMt)
      .Field("rend", &Blender::rend)
      .Field("Bardaklar", &Blender::Bardaklar)
      .Field("havedColors", &Blender::havedColors)
      .Field("FruitsCount", &Blender::FruitsCount)
      .Field("colorr", &Blender::colorr)
      .Field("k", &Blender::k)
      .Field("n", &Blender::n)
      .Field("sleep", &Blender::sleep);
  eng::RegisterType<Wobble>("Wobble")
      .Field("MaxWobble", &Wobble::MaxWobble)
      .Field("MaxWobbleX", &Wobble::MaxWobbleX)
      .Field("WobbleSpeed", &Wobble::WobbleSpeed)
      .Field("RecoveryRate", &Wobble::RecoveryRate)
      .Field("index", &Wobble::index)
      .Field("mat", &Wobble::mat)
      .Field("prevPos", &Wobble::prevPos)
      .Field("prevRot", &Wobble::prevRot)
      .Field("wobbleAmountToAddX", &Wobble::wobbleAmountToAddX)
      .Field("wobbleAmountToAddZ", &Wobble::wobbleAmountToAddZ);
}
