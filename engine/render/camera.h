// Camera: a perspective view from its object's transform (+z forward, y up, left-handed).
//
// Which camera renders: every enabled camera on an active object renders, in ascending `depth`
// (ties in the order they were enabled); the highest depth draws last, on top. Switching views
// is done by activating one camera and deactivating the other.
// Camera::main(): the first enabled camera on an active object tagged "MainCamera", else the
// first enabled camera, else null ("first" = earliest enabled of those enabled now).
//
// Screen points are pixels of eng::Screen with the origin at the bottom left, y up.
// Focal length and sensor size are in millimetres; the field of view is vertical, in degrees,
// and the stored value: setting the focal length sets the field of view from the sensor height.
#pragma once

#include <glm/mat4x4.hpp>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ray.h"
#include "engine/render/live_list.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace eng {

// Flags: which depth textures the camera renders for its effects.
enum class DepthTextureMode : int { kNone = 0, kDepth = 1, kDepthNormals = 2, kMotionVectors = 4 };
inline DepthTextureMode operator|(DepthTextureMode a, DepthTextureMode b) {
  return DepthTextureMode(int(a) | int(b));
}
inline bool HasFlag(DepthTextureMode mode, DepthTextureMode flag) {
  return (int(mode) & int(flag)) != 0;
}

class Camera : public Component {
 public:
  float field_of_view = 60.f;
  float near_clip_plane = 0.3f;
  float far_clip_plane = 1000.f;
  float depth = 0.f;
  Vec2 sensor_size{36.f, 24.f};
  DepthTextureMode depth_texture_mode = DepthTextureMode::kNone;
  Color background_color{0.19f, 0.30f, 0.47f, 1.f};

  float focal_length() const;
  void set_focal_length(float millimetres);
  // Width over height of the screen.
  float aspect() const;

  // From the near plane through the screen point.
  Ray ScreenPointToRay(const Vec2& screen) const;
  // Viewport: (0, 0) bottom left to (1, 1) top right.
  Ray ViewportPointToRay(const Vec2& viewport) const;
  // x, y in screen pixels; z is the distance in front of the camera (negative behind it).
  Vec3 WorldToScreenPoint(const Vec3& world) const;

  // Left-handed view, clip z in [-1, 1] (OpenGL).
  glm::mat4 projection_matrix() const;
  glm::mat4 world_to_camera_matrix() const;

  static Camera* main();
  // Enabled cameras on active objects, in the order they were enabled.
  static const std::vector<Camera*>& enabled_cameras();
  // The order they draw in: ascending depth, ties in enabling order.
  static std::vector<Camera*> RenderOrder();

  ~Camera() override;
  void OnEnable() override;
  void OnDisable() override;
};

// Scene data: an integer of flags, one name, or a list of names ("depth", "depth_normals",
// "motion_vectors"; "none").
template <>
struct FieldTraits<DepthTextureMode> {
  static void Read(DepthTextureMode& out, const Json& j, ReadContext& ctx);
  static void Copy(DepthTextureMode& dst, const DepthTextureMode& src, const CloneContext&) {
    dst = src;
  }
};

}  // namespace eng
