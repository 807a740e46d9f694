// Light: the directional sun (its rays travel along its object's forward), and RenderSettings:
// the scene-wide look (sky material, ambient colour, which light is the sun). RenderSettings is
// process-wide: a scene that wants another sky sets it when it starts.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/live_list.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace eng {

class Light : public Component {
 public:
  Color color{1.f, 0.96f, 0.84f, 1.f};
  float intensity = 1.f;

  // World direction the light travels in: the object's forward; turn the object to turn it.
  Vec3 direction() const;

  // Enabled lights on active objects, in the order they were enabled.
  static const std::vector<Light*>& enabled_lights();

  ~Light() override;
  void OnEnable() override;
  void OnDisable() override;
};

class RenderSettings {
 public:
  static std::shared_ptr<Material> skybox();
  static void set_skybox(std::shared_ptr<Material> material);
  static Color ambient_light();
  static void set_ambient_light(const Color& c);
  // The light given to set_sun while it exists and is enabled on an active object; else the
  // first enabled light; else null.
  static Light* sun();
  static void set_sun(Light* light);
  // Back to no sky, the default ambient colour and no chosen sun.
  static void Reset();
};

}  // namespace eng
