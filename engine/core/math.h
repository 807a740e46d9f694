// Maths helpers on GLM. Left-handed, y up, +z forward. Euler angles are degrees applied z, then x,
// then y (q = qy * qx * qz), read back in [0, 360).
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
// RGBA, each channel 0..1.
using Color = glm::vec4;

namespace math {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.f;
constexpr float kRad2Deg = 180.f / kPi;

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }

// t is clamped to [0, 1].
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
inline Vec4 Lerp(const Vec4& a, const Vec4& b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

// Float remainder that is never negative for a positive length (0 <= result < length).
float Repeat(float t, float length);

float MoveTowards(float current, float target, float max_delta);
// Moves at most max_delta towards target and never past it.
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float max_delta);
// Turns direction `current` towards `target` by at most max_radians; the length moves towards the
// target's length by at most max_magnitude.
Vec3 RotateTowards(const Vec3& current, const Vec3& target, float max_radians, float max_magnitude);

// Squared distance below 1e-10 counts as the same position.
inline bool Approximately(const Vec3& a, const Vec3& b) {
  Vec3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}
inline bool Approximately(const Color& a, const Color& b) {
  Vec4 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w < 1e-10f;
}
bool Approximately(float a, float b);

Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
// Euler angles in degrees, each in [0, 360).
Vec3 EulerAngles(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose +z looks along forward and whose +y is as close to up as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
Quat Slerp(const Quat& a, const Quat& b, float t);
// Normalised linear blend along the shorter arc.
Quat Nlerp(const Quat& a, const Quat& b, float t);
Quat RotateTowards(const Quat& from, const Quat& to, float max_degrees);
// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);

inline Vec3 Forward(const Quat& q) { return q * Vec3(0, 0, 1); }
inline Vec3 Right(const Quat& q) { return q * Vec3(1, 0, 0); }
inline Vec3 Up(const Quat& q) { return q * Vec3(0, 1, 0); }

}  // namespace math
}  // namespace eng
