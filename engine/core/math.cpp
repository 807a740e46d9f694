/*
 * Scalar, vector and quaternion helpers built on GLM. The stepping functions limit how far one
 * call may go and return the target once it is within reach, so repeated calls settle on it
 * instead of oscillating. Directions and axes too short to normalise are caught before any
 * division.
 */
#include "engine/core/math.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace eng::math {

float Repeat(float t, float length) {
  if (length <= 0.f) return 0.f;
  // floor rounds down, not towards zero, so negative input wraps upwards: Repeat(-30, 360) is -30
  // + 360 = 330.
  float r = t - std::floor(t / length) * length;
  return Clamp(r, 0.f, length);
}

bool Approximately(float a, float b) {
  // The tolerance is relative above magnitude 1 and fixed at 1e-6 below it, so values near zero
  // can still match.
  float scale = std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), 1e-6f);
  return std::fabs(b - a) < scale;
}

float MoveTowards(float current, float target, float max_delta) {
  if (std::fabs(target - current) <= max_delta) return target;
  return current + (target > current ? max_delta : -max_delta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float max_delta) {
  Vec3 d = target - current;
  float dist = glm::length(d);
  if (dist <= max_delta || dist == 0.f) return target;
  return current + d / dist * max_delta;
}

Vec3 RotateTowards(const Vec3& current, const Vec3& target, float max_radians,
                   float max_magnitude) {
  float len_a = glm::length(current), len_b = glm::length(target);
  // A vector of almost no length has no direction to turn, so it moves in a straight line instead.
  if (len_a < 1e-12f || len_b < 1e-12f) return MoveTowards(current, target, max_magnitude);
  Vec3 a = current / len_a, b = target / len_b;
  float cos_angle = Clamp(glm::dot(a, b), -1.f, 1.f);
  float angle = std::acos(cos_angle);
  float len = MoveTowards(len_a, len_b, max_magnitude);
  // Within reach, the target direction is returned exactly; nearly equal directions also stop
  // here, before their tiny cross product is needed as an axis.
  if (angle <= max_radians || angle < 1e-7f) return b * len;
  Vec3 axis = glm::cross(a, b);
  if (glm::dot(axis, axis) < 1e-12f) {
    // Opposite directions: any perpendicular axis turns the shortest way.
    axis = std::fabs(a.y) < 0.99f ? glm::cross(a, Vec3(0, 1, 0)) : glm::cross(a, Vec3(1, 0, 0));
  }
  Quat q = glm::angleAxis(max_radians, glm::normalize(axis));
  return glm::normalize(q * a) * len;
}

Quat Euler(const Vec3& d) {
  Quat qx = glm::angleAxis(d.x * kDeg2Rad, Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(d.y * kDeg2Rad, Vec3(0, 1, 0));
  Quat qz = glm::angleAxis(d.z * kDeg2Rad, Vec3(0, 0, 1));
  // The rightmost factor acts first on a vector: z, then x, then y. EulerAngles depends on this
  // order.
  return qy * qx * qz;
}

namespace {
float Wrap360(float deg) {
  float r = Repeat(deg, 360.f);
  // Rounding can turn a tiny negative angle into exactly 360, which must read as 0.
  return r >= 360.f ? 0.f : r;
}
}  // namespace

Vec3 EulerAngles(const Quat& q) {
  // R = Ry * Rx * Rz; glm matrices are column-major: m[col][row].
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  float m12 = m[2][1];  // row 1, column 2 = -sin(x)
  // Rounding can push the sine slightly past 1, where asin would give NaN.
  float x = std::asin(Clamp(-m12, -1.f, 1.f));
  float y, z;
  // Near x = ±90 degrees, the y and z turns share one axis and both atan2 calls would get
  // arguments near zero.
  if (std::fabs(m12) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put the whole turn into y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.f;
  }
  return Vec3(Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg));
}

Quat AngleAxis(float degrees, const Vec3& axis) {
  float len = glm::length(axis);
  if (len < 1e-12f) return Quat(1, 0, 0, 0);
  return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  float flen = glm::length(forward);
  if (flen < 1e-12f) return Quat(1, 0, 0, 0);
  Vec3 z = forward / flen;
  Vec3 x = glm::cross(up, z);
  if (glm::dot(x, x) < 1e-12f) {
    // Looking straight along up: pick any right vector.
    x = glm::cross(std::fabs(z.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 0, 1), z);
  }
  x = glm::normalize(x);
  Vec3 y = glm::cross(z, x);
  glm::mat3 m(x, y, z);
  return glm::normalize(glm::quat_cast(m));
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

Quat Nlerp(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  // q and -q are the same rotation; flipping one when the dot product is negative keeps the blend
  // on the shorter arc.
  Quat bb = glm::dot(a, b) < 0.f ? -b : b;
  Quat r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
         a.z + (bb.z - a.z) * t);
  return glm::normalize(r);
}

float Angle(const Quat& a, const Quat& b) {
  // The dot product is the cosine of half the angle, hence the doubling; fabs makes q and -q count
  // as equal.
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return 2.f * std::acos(Clamp(d, 0.f, 1.f)) * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float max_degrees) {
  float angle = Angle(from, to);
  if (angle < 1e-5f) return to;
  // The step becomes a fraction of the whole turn: 30 degrees allowed out of 90 gives a third.
  return glm::slerp(from, glm::dot(from, to) < 0.f ? -to : to, Clamp01(max_degrees / angle));
}

}  // namespace eng::math
