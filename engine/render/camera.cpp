// Camera projection, screen rays, the main camera and the draw order of cameras.
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace eng {
namespace {
// Tracks the enabled cameras in one shared list and converts between world space and the screen
// for a perspective view. OnEnable and OnDisable maintain the list; main(), enabled_cameras() and
// RenderOrder() read it. Rays, screen points and the projection matrix all derive from the same
// vertical field of view and the current Screen size, so they must change together. The last part
// reads depth texture flags from scene data.
render_internal::OrderedLiveList<Camera>& Live() {
  static render_internal::OrderedLiveList<Camera> list;
  return list;
}
}  // namespace

// Half the sensor height over the tangent of half the angle: the defaults, 24 mm and 60 degrees,
// give 12 / tan(30°), about 20.8 mm.
float Camera::focal_length() const {
  float half = field_of_view * 0.5f * math::kDeg2Rad;
  return sensor_size.y * 0.5f / std::tan(half);
}

void Camera::set_focal_length(float millimetres) {
  // Written as a negation so that NaN is rejected along with zero and negatives; the field of view
  // then stays as it was.
  if (!(millimetres > 0.f)) return;
  field_of_view = 2.f * std::atan(sensor_size.y * 0.5f / millimetres) * math::kRad2Deg;
}

float Camera::aspect() const { return float(Screen::width()) / float(Screen::height()); }

Ray Camera::ViewportPointToRay(const Vec2& viewport) const {
  float tan_half = std::tan(field_of_view * 0.5f * math::kDeg2Rad);
  Vec2 ndc = viewport * 2.f - Vec2(1.f);
  // With z = 1, multiplying by near_clip_plane puts the origin exactly on the near plane, so the
  // vector is normalized only for the direction.
  Vec3 dir_camera(ndc.x * tan_half * aspect(), ndc.y * tan_half, 1.f);
  Quat rotation = transform()->rotation();
  Ray ray;
  ray.origin = transform()->position() + rotation * (dir_camera * near_clip_plane);
  ray.direction = glm::normalize(rotation * dir_camera);
  return ray;
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
  return ViewportPointToRay(
      Vec2(screen.x / float(Screen::width()), screen.y / float(Screen::height())));
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  Vec3 p = glm::inverse(transform()->rotation()) * (world - transform()->position());
  float tan_half = std::tan(field_of_view * 0.5f * math::kDeg2Rad);
  // A point level with the camera would divide by almost zero; x and y of 0 are a placeholder
  // here, not a real corner hit.
  if (std::fabs(p.z) < 1e-6f) return Vec3(0.f, 0.f, p.z);
  // Behind the camera p.z is negative, which mirrors x and y, so callers must check z before using
  // them.
  Vec2 ndc(p.x / (p.z * tan_half * aspect()), p.y / (p.z * tan_half));
  return Vec3((ndc.x + 1.f) * 0.5f * float(Screen::width()),
              (ndc.y + 1.f) * 0.5f * float(Screen::height()), p.z);
}

glm::mat4 Camera::projection_matrix() const {
  return glm::perspectiveLH_NO(field_of_view * math::kDeg2Rad, aspect(), near_clip_plane,
                               far_clip_plane);
}

glm::mat4 Camera::world_to_camera_matrix() const {
  // The translation applies first, then the inverse rotation. The object's scale is left out, as
  // in WorldToScreenPoint.
  return glm::mat4_cast(glm::inverse(transform()->rotation())) *
         glm::translate(glm::mat4(1.f), -transform()->position());
}

Camera* Camera::main() {
  const auto& cameras = Live().items();
  for (Camera* c : cameras)
    if (c->game_object()->CompareTag("MainCamera")) return c;
  return cameras.empty() ? nullptr : cameras.front();
}

const std::vector<Camera*>& Camera::enabled_cameras() { return Live().items(); }

std::vector<Camera*> Camera::RenderOrder() {
  // Sorts a copy, because the live list must keep enabling order for main() and for ties.
  std::vector<Camera*> order = Live().items();
  std::stable_sort(order.begin(), order.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return order;
}

Camera::~Camera() { Live().Remove(this); }
void Camera::OnEnable() { Live().Add(this); }
void Camera::OnDisable() { Live().Remove(this); }

void FieldTraits<DepthTextureMode>::Read(DepthTextureMode& out, const Json& j, ReadContext&) {
  if (j.is_number_integer()) {
    int v = j.get<int>();
    // 7 is all three flags together (1 | 2 | 4).
    if (v < 0 || v > 7) FieldFail("depth texture flags are 0 to 7");
    out = DepthTextureMode(v);
    return;
  }
  auto by_name = [](const Json& n) {
    if (!n.is_string()) FieldFail("expected a depth texture mode name");
    std::string s = n.get<std::string>();
    if (s == "none") return DepthTextureMode::kNone;
    if (s == "depth") return DepthTextureMode::kDepth;
    if (s == "depth_normals") return DepthTextureMode::kDepthNormals;
    if (s == "motion_vectors") return DepthTextureMode::kMotionVectors;
    FieldFail("unknown depth texture mode " + s + " (none, depth, depth_normals, motion_vectors)");
  };
  if (j.is_array()) {
    DepthTextureMode mode = DepthTextureMode::kNone;
    // Names combine by OR: "depth" with "motion_vectors" gives 5, and an empty list gives kNone.
    for (const Json& n : j) mode = mode | by_name(n);
    out = mode;
    return;
  }
  out = by_name(j);
}

}  // namespace eng
