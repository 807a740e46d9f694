#include "game/game_types.h"

#include "game/art/anim/anim_clips.h"
#include "game/art/art.h"
#include "game/cafe/cafe_types.h"
#include "game/cafe/store_types.h"
#include "game/core/GameManager.h"
#include "game/demo/DemoEvents.h"
#include "game/demo/Showroom.h"
#include "game/fruit/blender_types.h"
#include "game/fruit/fruit_types.h"
#include "game/fruit/hazard_types.h"
#include "game/fruit/runner_types.h"
#include "game/menus/menus_types.h"
#include "game/services/services_types.h"
#include "game/stack/stack_types.h"

namespace {

void RegisterTypesOnce() {
  RegisterAnimClips();
  RegisterDemoTypes();
  RegisterCoreTypes();
  RegisterMenusTypes();
  RegisterFruitTypes();
  RegisterRunnerTypes();
  RegisterHazardTypes();
  RegisterBlenderTypes();
  RegisterStackTypes();
  RegisterCafeTypes();
  RegisterServicesTypes();
  RegisterStoreTypes();
}

}  // namespace

void RegisterGameTypes() {
  static const bool registered = (RegisterTypesOnce(), true);
  (void)registered;
  // What registers assets goes through every call, so that what a cleared asset registry lost
  // (tests and benchmarks clear it) comes back: the art keeps what is still registered, and
  // the showroom's few types and two assets cost next to nothing.
  RegisterArt();
  RegisterShowroomTypes();
}
