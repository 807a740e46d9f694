// BeachSky: a random sky and the matching sun.
#include "game/cafe/BeachSky.h"

#include "engine/core/random.h"
#include "engine/render/light.h"

void BeachSky::Start() {
  if (materials.empty()) return;
  ApplySky(eng::Random::Range(0, int(materials.size())));
}

void BeachSky::ApplySky(int i) {
  if (i < 0 || i >= int(materials.size())) return;
  eng::RenderSettings::set_skybox(materials[size_t(i)]);
  if (!Sun) return;
  // Sky 0 is the midday the scene's sun was placed for.
  switch (i) {
    case 1:
      Sun->set_euler_angles(gunBatimindanOnceDenOnce);
      break;
    case 2:
      Sun->set_euler_angles(gunBatimindanOnce);
      break;
    case 3:
      Sun->set_euler_angles(gunBatimi);
      break;
    default:
      break;
  }
}
