/*
 * On waking, passes this component's skybox and ambient light to RenderSettings.
 */
#include "engine/render/sky_settings.h"

#include "engine/render/light.h"

namespace eng {

void SkySettings::Awake() {
  RenderSettings::set_skybox(skybox);
  RenderSettings::set_ambient_light(ambient_light);
}

}  // namespace eng
