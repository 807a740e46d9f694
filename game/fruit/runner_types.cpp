// Registration of PlayerController, EnemyBase, Enemy and Destroy. Only fields that scene data
// sets or a copy must keep are listed; run-time state starts from its defaults in every copy.
#include "game/fruit/runner_types.h"

#include "engine/scene/type_registry.h"
#include "engine/tween/ease.h"
#include "game/fruit/Destroy.h"
#include "game/fruit/Enemy.h"
#include "game/fruit/EnemyBase.h"
#include "game/fruit/PlayerController.h"

// Enters four component types in the engine's type registry, each as one chained statement that
// names the type and then lists its members one Field call at a time. RegisterGameTypes reaches it
// through a static initialiser, so it runs once per process however often a scene is set up. A new
// member that scene data must set needs its own Field line here.
void RegisterRunnerTypes() {
  eng::RegisterType<PlayerController>("PlayerController")
      .Field(ENG_MEMBER(Fruits))
      .Field(ENG_MEMBER(SpawnFruits))
      .Field(ENG_MEMBER(fruitsParent))
      .Field(ENG_MEMBER(Center))
      .Field(ENG_MEMBER(player))
      .Field(ENG_MEMBER(countSpeed))
      .Field(ENG_MEMBER(sidewaySpeed))
      .Field(ENG_MEMBER(forwardSpeed))
      .Field(ENG_MEMBER(attackSpeed))
      .Field(ENG_MEMBER(capsule))
      .Field(ENG_MEMBER(DistanceFactor))
      .Field(ENG_MEMBER(Radius))
      .Field(ENG_MEMBER(blood))
      .Field(ENG_MEMBER(blood2))
      .Field(ENG_MEMBER(ease))
      .Field(ENG_MEMBER(ScaleEase))
      .Field(ENG_MEMBER(sizeValue))
      .Field(ENG_MEMBER(MeyvisPart))
      .Field(ENG_MEMBER(Emojiler))
      .Field(ENG_MEMBER(Max))
      .Field(ENG_MEMBER(CountText))
      .Field(ENG_MEMBER(sensitivityMultiplier));
  // The member Enemy shares its name with the component type registered next; the two entries are
  // independent.
  eng::RegisterType<EnemyBase>("EnemyBase")
      .Field(ENG_MEMBER(DistanceFactor))
      .Field(ENG_MEMBER(Radius))
      .Field(ENG_MEMBER(Enemy));
  eng::RegisterType<Enemy>("Enemy").Field(ENG_MEMBER(destroy)).Field(ENG_MEMBER(Heart));
  eng::RegisterType<Destroy>("Destroy").Field(ENG_MEMBER(sleepDuration)).Field(ENG_MEMBER(Civ));
}
