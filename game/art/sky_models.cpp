// The four skies: soft gradients, never dark, so the toon light stays bright under them.
#include "game/art/sky_models.h"

#include <string>

#include "engine/resources/asset.h"
#include "game/art/palette.h"

namespace art {
namespace {

struct SkyLook {
  Color top, horizon, bottom;
  float sun_size;
};

const SkyLook kSkies[kSkyCount] = {
    {Rgb(70, 160, 255), Rgb(190, 232, 255), Rgb(236, 246, 255), 2.5f},  // sunny
    {Rgb(150, 130, 220), Rgb(255, 184, 170), Rgb(255, 226, 190), 4.f},  // pastel sunset
    {Rgb(20, 190, 210), Rgb(160, 245, 232), Rgb(230, 255, 246), 2.5f},  // turquoise tropical
    {Rgb(176, 150, 230), Rgb(240, 214, 246), Rgb(255, 240, 236), 3.f},  // lilac morning
};

}  // namespace

std::shared_ptr<eng::Material> SkyMaterial(int index) {
  const std::string path = "Skies/" + std::to_string(index);
  if (auto found = eng::AssetRegistry::Find<eng::Material>(path)) return found;
  if (index < 0 || index >= kSkyCount) return nullptr;
  const SkyLook& look = kSkies[index];
  auto m = std::make_shared<eng::Material>("Sky");
  m->name = path;
  m->SetColor("_TopColor", look.top);
  m->SetColor("_HorizonColor", look.horizon);
  m->SetColor("_BottomColor", look.bottom);
  m->SetFloat("_SunSize", look.sun_size);
  eng::AssetRegistry::Register(path, m);
  return m;
}

void RegisterSkyMaterials() {
  for (int i = 0; i < kSkyCount; ++i) SkyMaterial(i);
}

}  // namespace art
