// CountGateCont: the pair's draw.
#include "game/fruit/CountGateCont.h"

#include "engine/core/random.h"
#include "engine/scene/game_object.h"

// One draw of 0, 1 or 2 decides the pair: 0 or 1 activates that child alone, 2 activates both.
void CountGateCont::Start() {
  const int r = eng::Random::Range(0, 3);
  eng::Transform* t = transform();
  for (int i = 0; i < 2 && i < t->child_count(); ++i)
    if (r == 2 || r == i) t->GetChild(i)->game_object()->SetActive(true);
}
