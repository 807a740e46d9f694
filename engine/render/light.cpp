// Lights and the scene-wide render settings.
#include "engine/render/light.h"

#include "engine/scene/transform.h"

namespace eng {
namespace {
// Built on the first call, so it exists whenever a light first needs it, whatever the order of
// static initialisation across files.
render_internal::OrderedLiveList<Light>& Live() {
  static render_internal::OrderedLiveList<Light> list;
  return list;
}

constexpr Color kDefaultAmbient{0.45f, 0.5f, 0.6f, 1.f};

struct Settings {
  std::shared_ptr<Material> skybox;
  Color ambient = kDefaultAmbient;
  Handle<Light> sun;
};
Settings& S() {
  static Settings s;
  return s;
}
}  // namespace

Vec3 Light::direction() const { return transform()->forward(); }

const std::vector<Light*>& Light::enabled_lights() { return Live().items(); }

// The list holds raw pointers, so a light must leave it before its memory goes, even if OnDisable
// never ran.
Light::~Light() { Live().Remove(this); }
void Light::OnEnable() { Live().Add(this); }
void Light::OnDisable() { Live().Remove(this); }

std::shared_ptr<Material> RenderSettings::skybox() { return S().skybox; }
void RenderSettings::set_skybox(std::shared_ptr<Material> material) {
  S().skybox = std::move(material);
}
Color RenderSettings::ambient_light() { return S().ambient; }
void RenderSettings::set_ambient_light(const Color& c) { S().ambient = c; }

Light* RenderSettings::sun() {
  // A chosen sun that is disabled is only passed over: the handle stays set, so it takes over
  // again once re-enabled.
  if (Light* chosen = S().sun.get(); chosen && chosen->is_active_and_enabled()) return chosen;
  const auto& lights = Live().items();
  return lights.empty() ? nullptr : lights.front();
}
void RenderSettings::set_sun(Light* light) { S().sun = Handle<Light>(light); }

// Assigning a fresh Settings also releases this class's share of the sky material.
void RenderSettings::Reset() { S() = Settings{}; }

}  // namespace eng
