// Shortest way out for sphere and box against box, by separating axes.
#include "engine/physics/contacts.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace eng {
namespace {

// Sliding speed lost per second while touching, as a fraction: enough that a ball rolled onto a
// floor comes to rest in a couple of seconds instead of sliding off it.
constexpr float kContactDrag = 1.5f;

bool SphereOutOfBox(const Vec3& c, float r, const WorldShape& box, Vec3* push) {
  const Vec3 d = c - box.center;
  Vec3 local;
  for (int i = 0; i < 3; ++i) local[i] = glm::dot(d, box.axis[i]);
  Vec3 closest;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    closest[i] = std::fmax(-box.half[i], std::fmin(box.half[i], local[i]));
    if (closest[i] != local[i]) inside = false;
  }
  if (!inside) {
    Vec3 out(0.f);
    for (int i = 0; i < 3; ++i) out += box.axis[i] * (local[i] - closest[i]);
    const float dist = glm::length(out);
    if (dist >= r || dist <= 0.f) return false;
    *push = out * ((r - dist) / dist);
    return true;
  }
  // The centre is inside: leave through the nearest face.
  int best = 0;
  float best_depth = INFINITY;
  for (int i = 0; i < 3; ++i) {
    const float depth = box.half[i] - std::fabs(local[i]);
    if (depth < best_depth) {
      best_depth = depth;
      best = i;
    }
  }
  const float side = local[best] < 0.f ? -1.f : 1.f;
  *push = box.axis[best] * (side * (best_depth + r));
  return true;
}

float Reach(const WorldShape& box, const Vec3& axis) {
  float r = 0.f;
  for (int i = 0; i < 3; ++i) r += box.half[i] * std::fabs(glm::dot(box.axis[i], axis));
  return r;
}

bool BoxOutOfBox(const WorldShape& a, const WorldShape& b, Vec3* push) {
  Vec3 axes[15];
  int n = 0;
  for (int i = 0; i < 3; ++i) axes[n++] = a.axis[i];
  for (int i = 0; i < 3; ++i) axes[n++] = b.axis[i];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const Vec3 c = glm::cross(a.axis[i], b.axis[j]);
      const float len = glm::length(c);
      if (len > 1e-4f) axes[n++] = c / len;  // parallel edges add nothing the faces miss
    }
  const Vec3 d = a.center - b.center;
  float best_depth = INFINITY;
  Vec3 best_axis(0.f);
  for (int k = 0; k < n; ++k) {
    const float along = glm::dot(d, axes[k]);
    const float depth = Reach(a, axes[k]) + Reach(b, axes[k]) - std::fabs(along);
    if (depth <= 0.f) return false;
    if (depth < best_depth) {
      best_depth = depth;
      best_axis = along < 0.f ? -axes[k] : axes[k];
    }
  }
  *push = best_axis * best_depth;
  return true;
}

}  // namespace

bool ContactPush(const WorldShape& mover, const WorldShape& fixed, Vec3* push) {
  if (fixed.kind != ShapeKind::kBox) return false;
  if (mover.kind == ShapeKind::kSphere) return SphereOutOfBox(mover.p0, mover.radius, fixed, push);
  if (mover.kind == ShapeKind::kBox) return BoxOutOfBox(mover, fixed, push);
  return false;
}

Vec3 ContactVelocity(const Vec3& velocity, const Vec3& n, float dt) {
  const float into = glm::dot(velocity, n);
  Vec3 v = into < 0.f ? velocity - n * into : velocity;
  const Vec3 normal_part = n * glm::dot(v, n);
  const Vec3 slide = v - normal_part;
  return normal_part + slide * std::fmax(0.f, 1.f - kContactDrag * dt);
}

}  // namespace eng
