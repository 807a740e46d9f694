// Exact overlap and ray tests for box, sphere and capsule shapes in world space.
#include "engine/physics/shapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <limits>

#include "engine/scene/game_object.h"

namespace eng {
namespace {

constexpr float kParallelSlack = 1e-6f;

float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The point of segment p0-p1 closest to x.
Vec3 ClosestOnSegment(const Vec3& p0, const Vec3& p1, const Vec3& x) {
  Vec3 d = p1 - p0;
  float dd = Dot(d, d);
  if (dd <= 0.f) return p0;
  return p0 + d * math::Clamp01(Dot(x - p0, d) / dd);
}

// Squared distance from a point in box-local coordinates to the box.
float LocalPointBoxDistanceSq(const Vec3& p, const Vec3& half) {
  // Adding zero for a coordinate inside keeps the sum exactly, without a branch.
  float sum = 0.f;
  for (int i = 0; i < 3; ++i) {
    const float over = std::fabs(p[i]) - half[i];
    const float outside = over > 0.f ? over : 0.f;
    sum += outside * outside;
  }
  return sum;
}

bool RaySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r, float max_distance,
               float* distance, Vec3* normal) {
  Vec3 m = o - c;
  float c_term = Dot(m, m) - r * r;
  if (c_term <= 0.f) return false;  // origin inside
  float b = Dot(m, d);
  if (b > 0.f) return false;  // pointing away
  float disc = b * b - c_term;
  if (disc < 0.f) return false;
  float t = -b - std::sqrt(disc);
  if (t < 0.f || t > max_distance) return false;
  *distance = t;
  *normal = glm::normalize(o + d * t - c);
  return true;
}

bool RayCapsule(const Vec3& o, const Vec3& d, const Vec3& p0, const Vec3& p1, float r,
                float max_distance, float* distance, Vec3* normal) {
  Vec3 closest = ClosestOnSegment(p0, p1, o);
  if (Dot(o - closest, o - closest) <= r * r) return false;  // origin inside
  float best = max_distance;
  bool found = false;
  float t;
  Vec3 n;
  // The cylinder between the ends: |(x - p0) x axis| = r with the foot inside the segment.
  Vec3 ba = p1 - p0;
  float baba = Dot(ba, ba);
  if (baba > 0.f) {
    Vec3 oa = o - p0;
    float bard = Dot(ba, d);
    float baoa = Dot(ba, oa);
    float a = baba - bard * bard;
    if (a > kParallelSlack * baba) {
      float b = baba * Dot(oa, d) - baoa * bard;
      float c = baba * Dot(oa, oa) - baoa * baoa - r * r * baba;
      float h = b * b - a * c;
      if (h >= 0.f) {
        t = (-b - std::sqrt(h)) / a;
        float y = baoa + t * bard;
        if (t >= 0.f && t <= best && y >= 0.f && y <= baba) {
          best = t;
          found = true;
          Vec3 x = o + d * t;
          *normal = glm::normalize(x - (p0 + ba * (y / baba)));
        }
      }
    }
  }
  for (const Vec3& end : {p0, p1}) {
    if (RaySphere(o, d, end, r, best, &t, &n)) {
      best = t;
      found = true;
      *normal = n;
    }
  }
  if (found) *distance = best;
  return found;
}

bool RayBox(const WorldShape& box, const Vec3& o, const Vec3& d, float max_distance,
            float* distance, Vec3* normal) {
  Vec3 rel = o - box.center;
  float t_near = -std::numeric_limits<float>::infinity();
  float t_far = std::numeric_limits<float>::infinity();
  int near_axis = -1;
  float near_sign = 1.f;
  for (int i = 0; i < 3; ++i) {
    float lo = Dot(rel, box.axis[i]);
    float ld = Dot(d, box.axis[i]);
    float h = box.half[i];
    if (std::fabs(ld) < 1e-12f) {
      if (std::fabs(lo) > h) return false;
      continue;
    }
    float t1 = (-h - lo) / ld;
    float t2 = (h - lo) / ld;
    // Entering through the face whose outward normal opposes the direction.
    float sign = ld > 0.f ? -1.f : 1.f;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > t_near) {
      t_near = t1;
      near_axis = i;
      near_sign = sign;
    }
    t_far = std::min(t_far, t2);
    if (t_near > t_far) return false;
  }
  // A negative entry distance means the origin is inside.
  if (near_axis < 0 || t_near < 0.f || t_near > max_distance) return false;
  *distance = t_near;
  *normal = box.axis[near_axis] * near_sign;
  return true;
}

}  // namespace

void MakeShapeFrame(const Collider& collider, const Quat& q, const Vec3& signed_scale,
                    WorldShape* out) {
  const Vec3 scale = glm::abs(signed_scale);
  const Vec3& local_center = collider.center();

  WorldShape& s = *out;
  s.kind = collider.shape_kind();
  s.has_offset = local_center != Vec3(0.f);
  s.offset = s.has_offset ? q * (signed_scale * local_center) : Vec3(0.f);
  // Columns of the rotation matrix, written out: only the capsule's one axis is needed there.
  auto column = [&q](int k) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    switch (k) {
      case 0:
        return Vec3(1.f - 2.f * (y * y + z * z), 2.f * (x * y + w * z), 2.f * (x * z - w * y));
      case 1:
        return Vec3(2.f * (x * y - w * z), 1.f - 2.f * (x * x + z * z), 2.f * (y * z + w * x));
      default:
        return Vec3(2.f * (x * z + w * y), 2.f * (y * z - w * x), 1.f - 2.f * (x * x + y * y));
    }
  };
  switch (s.kind) {
    case ShapeKind::kBox: {
      const auto& box = static_cast<const BoxCollider&>(collider);
      s.half = glm::abs(box.size()) * scale * 0.5f;
      Vec3 extent(0.f);
      for (int k = 0; k < 3; ++k) {
        s.axis[k] = column(k);
        extent += glm::abs(s.axis[k]) * s.half[k];
      }
      s.reach = extent;
      s.aligned =
          s.axis[0] == Vec3(1, 0, 0) && s.axis[1] == Vec3(0, 1, 0) && s.axis[2] == Vec3(0, 0, 1);
      break;
    }
    case ShapeKind::kSphere: {
      const auto& sphere = static_cast<const SphereCollider&>(collider);
      s.radius = std::fabs(sphere.radius()) * std::max(scale.x, std::max(scale.y, scale.z));
      s.reach = Vec3(0.f);
      break;
    }
    case ShapeKind::kCapsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(collider);
      int dir = math::Clamp(capsule.direction(), 0, 2);
      float radial = std::max(scale[(dir + 1) % 3], scale[(dir + 2) % 3]);
      s.radius = std::fabs(capsule.radius()) * radial;
      float half_core = std::max(0.f, std::fabs(capsule.height()) * 0.5f * scale[dir] - s.radius);
      s.reach = column(dir) * half_core;
      break;
    }
  }
}

void MakeWorldShape(const Collider& collider, WorldShape* out) {
  const Transform* t = collider.game_object()->transform();
  MakeShapeFrame(collider, t->rotation(), t->lossy_scale(), out);
  PlaceShape(t->position(), out);
}

float SegmentSegmentDistanceSq(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1) {
  // Minimise |(p0 + s d1) - (q0 + t d2)|^2 over s, t in [0, 1].
  const Vec3 d1 = p1 - p0;
  const Vec3 d2 = q1 - q0;
  const Vec3 r = p0 - q0;
  const float a = Dot(d1, d1);
  const float e = Dot(d2, d2);
  const float f = Dot(d2, r);
  float s = 0.f;
  float t = 0.f;
  if (a <= 1e-12f && e <= 1e-12f) {
    // two points
  } else if (a <= 1e-12f) {
    t = math::Clamp01(f / e);
  } else {
    const float c = Dot(d1, r);
    if (e <= 1e-12f) {
      s = math::Clamp01(-c / a);
    } else {
      const float b = Dot(d1, d2);
      const float denom = a * e - b * b;
      // Parallel segments: any s works for the unclamped problem; start from p0.
      s = denom > 1e-12f * a * e ? math::Clamp01((b * f - c * e) / denom) : 0.f;
      t = (b * s + f) / e;
      if (t < 0.f) {
        t = 0.f;
        s = math::Clamp01(-c / a);
      } else if (t > 1.f) {
        t = 1.f;
        s = math::Clamp01((b - c) / a);
      }
    }
  }
  Vec3 diff = (p0 + d1 * s) - (q0 + d2 * t);
  return Dot(diff, diff);
}

bool SegmentNearBox(const Vec3& p0, const Vec3& p1, float radius, const WorldShape& box) {
  const float r2 = radius * radius;
  Vec3 a, d;
  bool aligned = box.aligned;
  if (aligned) {
    // Along the world's axes the dot products below give these, for finite values, but for the
    // sign of a zero, which no decision here depends on; anything else goes the general way.
    a = p0 - box.center;
    d = p1 - p0;
    aligned = std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z) &&
              std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.z);
  }
  if (!aligned) {
    for (int i = 0; i < 3; ++i) {
      a[i] = Dot(p0 - box.center, box.axis[i]);
      d[i] = Dot(p1 - p0, box.axis[i]);
    }
  }
  const Vec3& h = box.half;
  // Separated along a box axis even with the radius added (one branch for all three).
  bool apart = false;
  for (int i = 0; i < 3; ++i) {
    float lo = std::min(a[i], a[i] + d[i]);
    float hi = std::max(a[i], a[i] + d[i]);
    apart |= int(lo > h[i] + radius) | int(hi < -h[i] - radius);
  }
  if (apart) return false;
  if (LocalPointBoxDistanceSq(a, h) <= r2 || LocalPointBoxDistanceSq(a + d, h) <= r2) return true;

  // The squared distance along the segment is a convex piecewise quadratic in t whose pieces
  // change where a coordinate crosses a face plane; minimise each piece exactly.
  float ts[8];
  int n = 0;
  ts[n++] = 0.f;
  ts[n++] = 1.f;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) continue;
    for (float side : {-1.f, 1.f}) {
      float t = (side * h[i] - a[i]) / d[i];
      if (t > 0.f && t < 1.f) ts[n++] = t;
    }
  }
  std::sort(ts, ts + n);
  for (int k = 0; k + 1 < n; ++k) {
    float t0 = ts[k], t1 = ts[k + 1];
    if (t1 <= t0) continue;
    float mid = 0.5f * (t0 + t1);
    float qa = 0.f, qb = 0.f, qc = 0.f;
    for (int i = 0; i < 3; ++i) {
      float x = a[i] + mid * d[i];
      float u;
      if (x > h[i])
        u = a[i] - h[i];
      else if (x < -h[i])
        u = a[i] + h[i];
      else
        continue;
      qa += d[i] * d[i];
      qb += 2.f * u * d[i];
      qc += u * u;
    }
    float t = qa > 0.f ? math::Clamp(-qb / (2.f * qa), t0, t1) : t0;
    if ((qa * t + qb) * t + qc <= r2) return true;
  }
  return false;
}

bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
  // Separating axes: the 3 + 3 face normals and the 9 edge cross products. The slack on |R|
  // keeps near-parallel edges from producing a meaningless cross axis.
  float r[3][3], abs_r[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = Dot(a.axis[i], b.axis[j]);
      abs_r[i][j] = std::fabs(r[i][j]) + kParallelSlack;
    }
  const Vec3 tw = b.center - a.center;
  const float t[3] = {Dot(tw, a.axis[0]), Dot(tw, a.axis[1]), Dot(tw, a.axis[2])};
  const Vec3& ea = a.half;
  const Vec3& eb = b.half;
  for (int i = 0; i < 3; ++i) {
    float rb = eb[0] * abs_r[i][0] + eb[1] * abs_r[i][1] + eb[2] * abs_r[i][2];
    if (std::fabs(t[i]) > ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ea[0] * abs_r[0][j] + ea[1] * abs_r[1][j] + ea[2] * abs_r[2][j];
    float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(tj) > ra + eb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = ea[i1] * abs_r[i2][j] + ea[i2] * abs_r[i1][j];
      float rb = eb[j1] * abs_r[i][j2] + eb[j2] * abs_r[i][j1];
      float tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::fabs(tl) > ra + rb) return false;
    }
  }
  return true;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
  const bool a_box = a.kind == ShapeKind::kBox;
  const bool b_box = b.kind == ShapeKind::kBox;
  if (a_box && b_box) return BoxesOverlap(a, b);
  if (a_box) return SegmentNearBox(b.p0, b.p1, b.radius, a);
  if (b_box) return SegmentNearBox(a.p0, a.p1, a.radius, b);
  float reach = a.radius + b.radius;
  return SegmentSegmentDistanceSq(a.p0, a.p1, b.p0, b.p1) <= reach * reach;
}

bool RaycastShape(const WorldShape& shape, const Vec3& origin, const Vec3& direction,
                  float max_distance, float* distance, Vec3* normal) {
  switch (shape.kind) {
    case ShapeKind::kBox:
      return RayBox(shape, origin, direction, max_distance, distance, normal);
    case ShapeKind::kSphere:
      return RaySphere(origin, direction, shape.p0, shape.radius, max_distance, distance, normal);
    case ShapeKind::kCapsule:
      return RayCapsule(origin, direction, shape.p0, shape.p1, shape.radius, max_distance, distance,
                        normal);
  }
  return false;
}

bool RayHitsBounds(const Aabb& b, const Vec3& origin, const Vec3& direction, float max_distance) {
  float t0 = 0.f, t1 = max_distance;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(direction[i]) < 1e-12f) {
      if (origin[i] < b.min[i] || origin[i] > b.max[i]) return false;
      continue;
    }
    float inv = 1.f / direction[i];
    float a = (b.min[i] - origin[i]) * inv;
    float c = (b.max[i] - origin[i]) * inv;
    if (a > c) std::swap(a, c);
    t0 = std::max(t0, a);
    t1 = std::min(t1, c);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace eng
