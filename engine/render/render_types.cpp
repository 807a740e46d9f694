// Scene data names of the render components and their fields. Per-renderer material copies are
// deliberately not fields: Instantiate copies shared_materials only.
#include "engine/render/render_types.h"

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sky_settings.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/type_registry.h"

namespace eng {

// Registers each render component under its scene data name, together with the members exposed as
// fields. Each registration chains its own field list, so a new member stays out of the scene data
// until it is added here. Type and field names are therefore part of the data format, and renaming
// one affects scenes that use it.
void RegisterRenderTypes() {
  // MeshRenderer draws this mesh, looking the filter up on its own object.
  RegisterType<MeshFilter>("MeshFilter").Field(ENG_MEMBER(mesh));
  RegisterType<SkySettings>("SkySettings")
      .Field(ENG_MEMBER(skybox))
      .Field(ENG_MEMBER(ambient_light));
  RegisterType<MeshRenderer>("MeshRenderer")
      .Field(ENG_MEMBER(shared_materials))
      .Field(ENG_MEMBER(cast_shadows));
  // Lists the material and shadow fields again, as MeshRenderer does, so a new field common to
  // both belongs in both chains.
  RegisterType<SkinnedMeshRenderer>("SkinnedMeshRenderer")
      .Field(ENG_MEMBER(shared_materials))
      .Field(ENG_MEMBER(cast_shadows))
      .Field(ENG_MEMBER(shared_mesh))
      .Field(ENG_MEMBER(bones))
      .Field(ENG_MEMBER(root_bone));
  RegisterType<Camera>("Camera")
      .Field(ENG_MEMBER(field_of_view))
      .Field(ENG_MEMBER(near_clip_plane))
      .Field(ENG_MEMBER(far_clip_plane))
      .Field(ENG_MEMBER(depth))
      .Field(ENG_MEMBER(sensor_size))
      .Field(ENG_MEMBER(depth_texture_mode))
      .Field(ENG_MEMBER(background_color));
  RegisterType<Light>("Light").Field(ENG_MEMBER(color)).Field(ENG_MEMBER(intensity));
  RegisterType<TextMesh>("TextMesh")
      .Field(ENG_MEMBER(text))
      .Field(ENG_MEMBER(color))
      .Field(ENG_MEMBER(character_size))
      .Field(ENG_MEMBER(anchor))
      .Field(ENG_MEMBER(outline_width))
      .Field(ENG_MEMBER(outline_color));
  // Only settings are fields. Particles, cycle time and the playing flag are running state, which
  // Play and Simulate build up, so play_on_awake decides whether an enabled system starts.
  RegisterType<ParticleSystem>("ParticleSystem")
      .Field(ENG_MEMBER(duration))
      .Field(ENG_MEMBER(looping))
      .Field(ENG_MEMBER(play_on_awake))
      .Field(ENG_MEMBER(lifetime))
      .Field(ENG_MEMBER(start_speed))
      .Field(ENG_MEMBER(start_size))
      .Field(ENG_MEMBER(start_color))
      .Field(ENG_MEMBER(gravity_modifier))
      .Field(ENG_MEMBER(burst_count))
      .Field(ENG_MEMBER(rate_over_time))
      .Field(ENG_MEMBER(shape_radius))
      .Field(ENG_MEMBER(emit_angle))
      .Field(ENG_MEMBER(max_particles))
      .Field(ENG_MEMBER(stop_action))
      .Field(ENG_MEMBER(random_seed))
      .Field(ENG_MEMBER(render_mesh))
      .Field(ENG_MEMBER(material));
}

}  // namespace eng
