// Enemy: hearts and death.
#include "game/fruit/Enemy.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "game/fruit/Destroy.h"
#include "game/fruit/EnemyBase.h"

void Enemy::Start() {
  if (!destroy) return;
  eng::Handle<Enemy> self(this);
  destroy->OnTakeDamage = [self] {
    if (self) self->TakeDamage();
  };
}

void Enemy::TakeDamage() {
  // A dying enemy can still be touched before the end of the frame; it counts once.
  if (Heart <= 0) return;
  Heart -= 1;
  if (Heart > 0) return;
  if (auto* base = game_object()->GetComponentInParent<EnemyBase>()) base->EnemyDestroy();
  eng::Destroy(game_object());
}
