// Registration of PlayerController, EnemyBase, Enemy and Destroy. Only fields that scene data
// sets or a copy must keep are listed; run-time state starts from its defaults in every copy.
#include "game/fruit/runner_types.h"

#include "engine/scene/type_registry.h"
#include "engine/tween/ease.h"
#include "game/fruit/Destroy.h"
#include "game/fruit/Enemy.h"
#include "game/fruit/EnemyBase.h"
#include "game/fruit/PlayerController.h"

void RegisterRunnerTypes() {
  eng::RegisterType<PlayerController>("PlayerController")
      .Field("Fruits", &PlayerController::Fruits)
      .Field("SpawnFruits", &PlayerController::SpawnFruits)
      .Field("fruitsParent", &PlayerController::fruitsParent)
      .Field("Center", &PlayerController::Center)
      .Field("player", &PlayerController::player)
      .Field("countSpeed", &PlayerController::countSpeed)
      .Field("sidewaySpeed", &PlayerController::sidewaySpeed)
      .Field("forwardSpeed", &PlayerController::forwardSpeed)
      .Field("attackSpeed", &PlayerController::attackSpeed)
      .Field("capsule", &PlayerController::capsule)
      .Field("DistanceFactor", &PlayerController::DistanceFactor)
      .Field("Radius", &PlayerController::Radius)
      .Field("blood", &PlayerController::blood)
      .Field("blood2", &PlayerController::blood2)
      .Field("ease", &PlayerController::ease)
      .Field("ScaleEase", &PlayerController::ScaleEase)
      .Field("sizeValue", &PlayerController::sizeValue)
      .Field("MeyvisPart", &PlayerController::MeyvisPart)
      .Field("Emojiler", &PlayerController::Emojiler)
      .Field("Max", &PlayerController::Max)
      .Field("CountText", &PlayerController::CountText)
      .Field("sensitivityMultiplier", &PlayerController::sensitivityMultiplier);
  eng::RegisterType<EnemyBase>("EnemyBase")
      .Field("DistanceFactor", &EnemyBase::DistanceFactor)
      .Field("Radius", &EnemyBase::Radius)
      .Field("Enemy", &EnemyBase::Enemy);
  eng::RegisterType<Enemy>("Enemy").Field("destroy", &Enemy::destroy).Field("Heart", &Enemy::Heart);
  eng::RegisterType<Destroy>("Destroy")
      .Field("sleepDuration", &Destroy::sleepDuration)
      .Field("Civ", &Destroy::Civ);
}
