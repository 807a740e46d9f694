// Scene data names of the render components and their fields. Per-renderer material copies are
// deliberately not fields: Instantiate copies shared_materials only.
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sky_settings.h"
#include "engine/render/text_mesh.h"
#include "engine/render/render_types.h"
#include "engine/scene/type_registry.h"

namespace eng {
namespace {
using MaterialList = std::vector<std::shared_ptr<Material>>;
// The member pointer of the common base, seen as one of the concrete type.
template <class T>
MaterialList T::*SharedMaterials() {
  return static_cast<MaterialList T::*>(&Renderer::shared_materials);
}
template <class T>
bool T::*CastShadows() {
  return static_cast<bool T::*>(&Renderer::cast_shadows);
}
}  // namespace

void RegisterRenderTypes() {
  RegisterType<MeshFilter>("MeshFilter").Field("mesh", &MeshFilter::mesh);
  RegisterType<SkySettings>("SkySettings")
      .Field("skybox", &SkySettings::skybox)
      .Field("ambient_light", &SkySettings::ambient_light);
  RegisterType<MeshRenderer>("MeshRenderer")
      .Field("shared_materials", SharedMaterials<MeshRenderer>())
      .Field("cast_shadows", CastShadows<MeshRenderer>());
  RegisterType<SkinnedMeshRenderer>("SkinnedMeshRenderer")
      .Field("shared_materials", SharedMaterials<SkinnedMeshRenderer>())
      .Field("cast_shadows", CastShadows<SkinnedMeshRenderer>())
      .Field("shared_mesh", &SkinnedMeshRenderer::shared_mesh)
      .Field("bones", &SkinnedMeshRenderer::bones)
      .Field("root_bone", &SkinnedMeshRenderer::root_bone);
  RegisterType<Camera>("Camera")
      .Field("field_of_view", &Camera::field_of_view)
      .Field("near_clip_plane", &Camera::near_clip_plane)
      .Field("far_clip_plane", &Camera::far_clip_plane)
      .Field("depth", &Camera::depth)
      .Field("sensor_size", &Camera::sensor_size)
      .Field("depth_texture_mode", &Camera::depth_texture_mode)
      .Field("background_color", &Camera::background_color);
  RegisterType<Light>("Light").Field("color", &Light::color).Field("intensity", &Light::intensity);
  RegisterType<TextMesh>("TextMesh")
      .Field("text", &TextMesh::text)
      .Field("color", &TextMesh::color)
      .Field("character_size", &TextMesh::character_size)
      .Field("anchor", &TextMesh::anchor);
  RegisterType<ParticleSystem>("ParticleSystem")
      .Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("play_on_awake", &ParticleSystem::play_on_awake)
      .Field("lifetime", &ParticleSystem::lifetime)
      .Field("start_speed", &ParticleSystem::start_speed)
      .Field("start_size", &ParticleSystem::start_size)
      .Field("start_color", &ParticleSystem::start_color)
      .Field("gravity_modifier", &ParticleSystem::gravity_modifier)
      .Field("burst_count", &ParticleSystem::burst_count)
      .Field("rate_over_time", &ParticleSystem::rate_over_time)
      .Field("shape_radius", &ParticleSystem::shape_radius)
      .Field("emit_angle", &ParticleSystem::emit_angle)
      .Field("max_particles", &ParticleSystem::max_particles)
      .Field("stop_action", &ParticleSystem::stop_action)
      .Field("random_seed", &ParticleSystem::random_seed)
      .Field("render_mesh", &ParticleSystem::render_mesh)
      .Field("material", &ParticleSystem::material);
}

}  // namespace eng
