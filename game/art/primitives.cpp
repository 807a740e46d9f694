// Primitive shapes, lathe and extrusion.
#include "game/art/primitives.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace art {
namespace {

using eng::math::kDeg2Rad;
using eng::math::kPi;

// Distance, in model units, up to which two points count as one and a bevel or flat span counts as
// absent.
constexpr float kSamePoint = 1e-6f;

// Unit normal on the right-hand side of travel from a to b. That is outward for a
// counter-clockwise outline and for a lathe profile running bottom to top: (1,-1) to (1,1) gives
// (1,0). A zero-length edge gives a zero vector instead of dividing by zero.
Vec2 EdgeNormal(const Vec2& a, const Vec2& b) {
  Vec2 d = b - a;
  float len = glm::length(d);
  return len > 0.f ? Vec2(d.y, -d.x) / len : Vec2(0.f);
}

// Drops repeated neighbours (and, for a closed outline, a last point equal to the first).
std::vector<Vec2> WithoutRepeats(const std::vector<Vec2>& points, bool closed) {
  std::vector<Vec2> out;
  // Each point is compared with the last one kept, not the last one read, so a run of tiny steps
  // still yields a point once it has moved far enough.
  for (const Vec2& p : points)
    if (out.empty() || glm::distance(out.back(), p) > kSamePoint) out.push_back(p);
  if (closed && out.size() > 1 && glm::distance(out.front(), out.back()) <= kSamePoint)
    out.pop_back();
  return out;
}

// Shoelace sum: positive for a counter-clockwise polygon, negative for a clockwise one. Callers
// use the sign to bring outlines to one direction.
float SignedArea(const std::vector<Vec2>& poly) {
  float a = 0.f;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vec2& p = poly[i];
    const Vec2& q = poly[(i + 1) % poly.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return 0.5f * a;
}

float Cross2(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }

// A profile or outline with one normal per point; a point on a hard edge appears twice (the
// normal of the edge before it, then of the edge after it). `source` is the input index.
struct Shaded {
  // The three lists run in parallel; a crease adds an entry to each.
  std::vector<Vec2> points;
  std::vector<Vec2> normals;
  std::vector<int> source;
};

// Compares the normals of the two edges meeting at each point and either averages them or emits
// the point twice. An open line's end points have one edge and take its normal. Fewer than two
// points give an empty result.
Shaded SplitCreases(const std::vector<Vec2>& p, bool closed, float crease_degrees) {
  Shaded out;
  const int n = int(p.size());
  if (n < 2) return out;
  // The cosine falls as the angle grows, so a dot product below this value means a bend sharper
  // than the crease. With 50 degrees the limit is about 0.64, and a right-angled corner (dot 0) is
  // split.
  const float cos_crease = std::cos(crease_degrees * kDeg2Rad);
  auto edge = [&](int i) { return EdgeNormal(p[size_t(i)], p[size_t((i + 1) % n)]); };
  auto emit = [&](int i, const Vec2& nrm) {
    out.points.push_back(p[size_t(i)]);
    out.normals.push_back(nrm);
    out.source.push_back(i);
  };
  for (int i = 0; i < n; ++i) {
    bool has_prev = closed || i > 0;
    bool has_next = closed || i < n - 1;
    if (!has_prev) {
      emit(i, edge(i));
      continue;
    }
    Vec2 before = edge((i - 1 + n) % n);
    if (!has_next) {
      emit(i, before);
      continue;
    }
    Vec2 after = edge(i);
    if (glm::dot(before, after) < cos_crease) {
      emit(i, before);
      emit(i, after);
    } else {
      Vec2 mid = before + after;
      float len = glm::length(mid);
      // Exactly opposite normals cancel to a zero sum, which has no direction, so the later edge's
      // normal is used.
      emit(i, len > 0.f ? mid / len : after);
    }
  }
  return out;
}

// The four vertices belong to this face alone, so its flat normal is not shared with a neighbour.
// Corners must be given in order around the face.
void AddFace(Geometry& g, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
             const Vec3& normal) {
  uint32_t ia = g.AddVertex(a, normal, {0, 0});
  uint32_t ib = g.AddVertex(b, normal, {1, 0});
  uint32_t ic = g.AddVertex(c, normal, {1, 1});
  uint32_t id = g.AddVertex(d, normal, {0, 1});
  g.AddQuad(ia, ib, ic, id);
}

}  // namespace

Geometry Box(const Vec3& size) {
  Geometry g;
  Vec3 h = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    // The other two axes follow cyclically, so one loop body serves all three pairs of faces. The
    // corner order is the same for both signs of s; only the normal tells opposite faces apart.
    int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (float s : {-1.f, 1.f}) {
      Vec3 n(0.f);
      n[axis] = s;
      Vec3 corner[4];
      const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
      for (int k = 0; k < 4; ++k) {
        corner[k][axis] = s * h[axis];
        corner[k][u] = su[k] * h[u];
        corner[k][v] = sv[k] * h[v];
      }
      AddFace(g, corner[0], corner[1], corner[2], corner[3], n);
    }
  }
  return g;
}

// Lays a grid on each face of the sharp box, then pulls every grid point onto a sphere of radius r
// around the nearest point of the inner box. Flat areas, edges and corners all come out of that
// one rule.
Geometry RoundedBox(const Vec3& size, float radius, int segments) {
  Vec3 h = size * 0.5f;
  float r = std::clamp(radius, 0.f, std::min({h.x, h.y, h.z}));
  // A zero radius would leave no direction to normalise further down, so the sharp box is returned
  // instead.
  if (r <= kSamePoint || segments <= 0) return Box(size);
  Vec3 inner = h - Vec3(r);

  // Grid coordinates along one side of a face before rounding: each bevel spans 45 degrees of
  // the edge's quarter circle (the neighbouring face takes the other half), spaced evenly in
  // angle; the flat middle is one span, left out when the bevels meet.
  auto coords = [&](float half_inner) {
    // With half_inner 0.5, r 0.5 and two segments this gives -1, -0.71, -0.5, 0.5, 0.71, 1. The
    // outermost values land on the box's sides because tan 45 degrees is 1.
    std::vector<float> c;
    for (int k = segments; k >= 0; --k)
      c.push_back(-half_inner - r * std::tan(0.25f * kPi * float(k) / float(segments)));
    for (int k = half_inner > kSamePoint ? 0 : 1; k <= segments; ++k)
      c.push_back(half_inner + r * std::tan(0.25f * kPi * float(k) / float(segments)));
    return c;
  };

  Geometry g;
  for (int axis = 0; axis < 3; ++axis) {
    int u = (axis + 1) % 3, v = (axis + 2) % 3;
    std::vector<float> cu = coords(inner[u]), cv = coords(inner[v]);
    for (float s : {-1.f, 1.f}) {
      // Each face has its own vertices. Along a shared edge both faces compute the same positions
      // and normals, so the shading shows no seam.
      uint32_t base = uint32_t(g.vertex_count());
      for (float b : cv) {
        for (float a : cu) {
          Vec3 p;
          p[axis] = s * h[axis];
          p[u] = a;
          p[v] = b;
          // The point lies r beyond the inner box along this face's axis, so the difference from
          // the clamped point is never zero.
          Vec3 core = glm::clamp(p, -inner, inner);
          Vec3 dir = glm::normalize(p - core);
          Vec2 uv(a / size[u] + 0.5f, b / size[v] + 0.5f);
          g.AddVertex(core + dir * r, dir, uv);
        }
      }
      uint32_t nu = uint32_t(cu.size());
      for (uint32_t j = 0; j + 1 < cv.size(); ++j)
        for (uint32_t i = 0; i + 1 < nu; ++i) {
          uint32_t a = base + j * nu + i;
          g.AddQuad(a, a + 1, a + nu + 1, a + nu);
        }
    }
  }
  return g;
}

// Turns the profile about the y axis, one row of vertices per profile point. Profile and normals
// must be the same length, with at least two points, or the result is empty.
Geometry Lathe(const std::vector<Vec2>& profile, const std::vector<Vec2>& normals,
               const LatheOptions& options) {
  Geometry g;
  const size_t n = profile.size();
  if (n < 2 || normals.size() != n) return g;
  const int seg = std::max(3, options.segments);

  // For a capped cylinder of radius 1 and height 2, v by length runs 0, 0.25, 0.75, 1 over its
  // corners, while v by height runs 0, 0, 1, 1. A profile without height or length keeps v at 0.
  std::vector<float> v(n, 0.f);
  if (options.v_by_height) {
    float lo = profile[0].y, hi = profile[0].y;
    for (const Vec2& p : profile) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
    for (size_t i = 0; i < n; ++i) v[i] = hi > lo ? (profile[i].y - lo) / (hi - lo) : 0.f;
  } else {
    for (size_t i = 1; i < n; ++i) v[i] = v[i - 1] + glm::distance(profile[i - 1], profile[i]);
    if (v[n - 1] > 0.f)
      for (float& x : v) x /= v[n - 1];
  }

  const uint32_t cols = uint32_t(seg + 1);  // the seam column repeats the first
  for (size_t i = 0; i < n; ++i) {
    for (int j = 0; j <= seg; ++j) {
      // The modulo gives the last column the very same angle as the first, so rounding cannot open
      // a crack at the seam, while u still reaches 1 there.
      float a = 2.f * kPi * float(j % seg) / float(seg);
      float c = std::cos(a), s = std::sin(a);
      Vec3 p(profile[i].x * c, profile[i].y, profile[i].x * s);
      Vec3 nrm(normals[i].x * c, normals[i].y, normals[i].x * s);
      float len = glm::length(nrm);
      g.AddVertex(p, len > 0.f ? nrm / len : Vec3(0, 1, 0), {float(j) / float(seg), v[i]});
    }
  }
  // The two rows of a crease share their positions, so the quads between them have no area.
  for (uint32_t i = 0; i + 1 < n; ++i)
    for (uint32_t j = 0; j < uint32_t(seg); ++j) {
      uint32_t a = i * cols + j;
      g.AddQuad(a, a + 1, a + cols + 1, a + cols);
    }
  return g;
}

Geometry Lathe(const std::vector<Vec2>& profile, const LatheOptions& options) {
  // Repeats must go first: a zero-length edge has a zero normal, whose dot product of 0 would pass
  // for a sharp crease at any limit below 90 degrees.
  Shaded s = SplitCreases(WithoutRepeats(profile, false), false, options.crease_degrees);
  return Lathe(s.points, s.normals, options);
}

Geometry Sphere(float radius, int segments, int rings) {
  rings = std::max(2, rings);
  std::vector<Vec2> points, normals;
  for (int i = 0; i <= rings; ++i) {
    // Runs from the bottom pole to the top one, the direction in which the right-hand normals of a
    // profile point outward.
    float phi = -0.5f * kPi + kPi * float(i) / float(rings);
    Vec2 n(std::cos(phi), std::sin(phi));
    // The cosine of a rounded quarter turn is not exactly zero; forcing it closes the poles to a
    // point.
    if (i == 0 || i == rings) n.x = 0.f;
    points.push_back(n * radius);
    normals.push_back(n);
  }
  points.front().x = points.back().x = 0.f;
  return Lathe(points, normals, {segments, 0.f, false});
}

// The height includes both caps. Radius 0.5 and height 2 put the cap centres at y = -0.5 and 0.5;
// a height below twice the radius gives a sphere.
Geometry Capsule(float radius, float height, int segments, int rings) {
  rings = std::max(1, rings);
  float half = std::max(0.f, 0.5f * height - radius);
  std::vector<Vec2> points, normals;
  for (int i = 0; i <= rings; ++i) {
    float phi = -0.5f * kPi + 0.5f * kPi * float(i) / float(rings);
    Vec2 n(i == 0 ? 0.f : std::cos(phi), std::sin(phi));
    points.push_back(Vec2(n.x * radius, -half + n.y * radius));
    normals.push_back(n);
  }
  // Without a straight section both caps end on the same equator, so the upper one skips its first
  // ring.
  for (int i = half > kSamePoint ? 0 : 1; i <= rings; ++i) {
    float phi = 0.5f * kPi * float(i) / float(rings);
    Vec2 n(i == rings ? 0.f : std::cos(phi), std::sin(phi));
    points.push_back(Vec2(n.x * radius, half + n.y * radius));
    normals.push_back(n);
  }
  return Lathe(points, normals, {segments, 0.f, false});
}

// The profile starts on the axis when there is a bottom cap and returns to it only for kBoth. The
// cap corners turn by 90 degrees, above the 50 degree crease, so rims stay sharp.
Geometry Cylinder(float radius, float height, int segments, Caps caps) {
  float h = 0.5f * height;
  std::vector<Vec2> p;
  if (caps != Caps::kNone) p.push_back({0.f, -h});
  p.push_back({radius, -h});
  p.push_back({radius, h});
  if (caps == Caps::kBoth) p.push_back({0.f, h});
  return Lathe(p, {segments, 50.f, true});
}

Geometry Cone(float radius, float height, int segments) {
  float h = 0.5f * height;
  // The base and side normals are more than 90 degrees apart for any positive radius and height,
  // so the rim is always split.
  return Lathe({{0.f, -h}, {radius, -h}, {0.f, h}}, {segments, 50.f, false});
}

Geometry Torus(float major, float minor, int segments, int sides) {
  segments = std::max(3, segments);
  sides = std::max(3, sides);
  Geometry g;
  // Both loops run one step past the full turn and repeat the first position there, so u and v can
  // each reach 1 at their seam.
  for (int i = 0; i <= segments; ++i) {
    float a = 2.f * kPi * float(i % segments) / float(segments);
    Vec3 out(std::cos(a), 0.f, std::sin(a));
    for (int j = 0; j <= sides; ++j) {
      float b = 2.f * kPi * float(j % sides) / float(sides);
      Vec3 n = out * std::cos(b) + Vec3(0, std::sin(b), 0);
      g.AddVertex(out * major + n * minor, n,
                  {float(i) / float(segments), float(j) / float(sides)});
    }
  }
  const uint32_t cols = uint32_t(sides + 1);
  for (uint32_t i = 0; i < uint32_t(segments); ++i)
    for (uint32_t j = 0; j < uint32_t(sides); ++j) {
      uint32_t a = i * cols + j;
      g.AddQuad(a, a + 1, a + cols + 1, a + cols);
    }
  return g;
}

// Builds one shared grid in the xz plane, centred on the origin and facing up. Four subdivisions
// give 25 vertices and 16 quads; values below 1 count as 1.
Geometry Plane(const Vec2& size, int subdivisions) {
  subdivisions = std::max(1, subdivisions);
  Geometry g;
  const uint32_t cols = uint32_t(subdivisions + 1);
  for (int j = 0; j <= subdivisions; ++j)
    for (int i = 0; i <= subdivisions; ++i) {
      Vec2 uv(float(i) / float(subdivisions), float(j) / float(subdivisions));
      g.AddVertex(Vec3((uv.x - 0.5f) * size.x, 0.f, (uv.y - 0.5f) * size.y), Vec3(0, 1, 0), uv);
    }
  for (uint32_t j = 0; j < uint32_t(subdivisions); ++j)
    for (uint32_t i = 0; i < uint32_t(subdivisions); ++i) {
      uint32_t a = j * cols + i;
      g.AddQuad(a, a + 1, a + cols + 1, a + cols);
    }
  return g;
}

Geometry Quad(const Vec2& size) {
  Geometry g;
  Vec2 h = size * 0.5f;
  // Faces -z, like the front face of an extrusion.
  AddFace(g, {-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}, {0, 0, -1});
  return g;
}

// Sweeps a circle along the path in three stages: normal tilt from the radii, a frame per path
// point, then rings and end caps. It needs one radius per path point and at least two points,
// otherwise the result is empty.
Geometry Tube(const std::vector<Vec3>& path, const std::vector<float>& radii, int sides) {
  Geometry g;
  const size_t n = path.size();
  if (n < 2 || radii.size() != n) return g;
  sides = std::max(3, sides);

  // Along the tube: the (radius, distance) profile gives each ring's normal tilt, as for a lathe.
  std::vector<float> dist(n, 0.f);
  for (size_t i = 1; i < n; ++i) dist[i] = dist[i - 1] + glm::distance(path[i - 1], path[i]);
  std::vector<Vec2> profile(n);
  for (size_t i = 0; i < n; ++i) profile[i] = Vec2(std::max(0.f, radii[i]), dist[i]);
  // At 180 degrees the bends are averaged, not split. The rings below index these normals by path
  // point, so the count has to stay n.
  Shaded shaded = SplitCreases(profile, false, 180.f);
  if (shaded.points.size() != n) return g;

  // Frames by parallel transport, so the tube does not twist.
  std::vector<Vec3> tangent(n), normal(n), binormal(n);
  for (size_t i = 0; i < n; ++i) {
    // The direction at a point spans its two neighbours; at either end the clamped index leaves
    // just the one adjoining segment.
    Vec3 d = path[std::min(i + 1, n - 1)] - path[i == 0 ? 0 : i - 1];
    tangent[i] = glm::normalize(d);
  }
  // The helper axis must not be nearly parallel to the tangent, or the cross product would vanish:
  // a tube starting straight up uses x instead of y.
  Vec3 seed = std::abs(tangent[0].y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  normal[0] = glm::normalize(glm::cross(glm::cross(tangent[0], seed), tangent[0]));
  for (size_t i = 1; i < n; ++i) {
    // Removes the part of the previous normal that lies along the new tangent. If nothing is left,
    // the previous normal is kept.
    Vec3 m = normal[i - 1] - tangent[i] * glm::dot(normal[i - 1], tangent[i]);
    normal[i] = glm::length(m) > 1e-6f ? glm::normalize(m) : normal[i - 1];
  }
  for (size_t i = 0; i < n; ++i) binormal[i] = glm::cross(tangent[i], normal[i]);

  const uint32_t cols = uint32_t(sides + 1);
  for (size_t i = 0; i < n; ++i)
    for (int j = 0; j <= sides; ++j) {
      float a = 2.f * kPi * float(j % sides) / float(sides);
      Vec3 radial = normal[i] * std::cos(a) + binormal[i] * std::sin(a);
      // The profile normal's x is the share pointing out from the path and its y the share along
      // it. A radius shrinking from 1 to 0 over a length of 1 tilts the normal 45 degrees forward.
      Vec3 nrm = glm::normalize(radial * shaded.normals[i].x + tangent[i] * shaded.normals[i].y);
      g.AddVertex(path[i] + radial * profile[i].x, nrm,
                  {float(j) / float(sides), dist[i] / std::max(dist[n - 1], 1e-6f)});
    }
  for (uint32_t i = 0; i + 1 < n; ++i)
    for (uint32_t j = 0; j < uint32_t(sides); ++j) {
      uint32_t a = i * cols + j;
      g.AddQuad(a, a + 1, a + cols + 1, a + cols);
    }
  for (size_t end : {size_t(0), n - 1}) {
    // An end that tapers to a point is already closed. Other ends get a fan with its own vertices,
    // because the cap's normal differs from the wall's.
    if (profile[end].x <= kSamePoint) continue;
    Vec3 out = end == 0 ? -tangent[0] : tangent[n - 1];
    uint32_t centre = g.AddVertex(path[end], out, {0.5f, 0.5f});
    g.AddVertex(g.positions[end * cols], out, {1.f, 0.5f});
    for (int j = 1; j <= sides; ++j) {
      float a = 2.f * kPi * float(j) / float(sides);
      uint32_t next = g.AddVertex(g.positions[end * cols + size_t(j)], out,
                                  {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
      // Rim vertices are added one after another, so next - 1 is the previous one; adding any
      // vertex in between would break the fan.
      g.AddTriangleFacing(centre, next - 1, next, out);
    }
  }
  return g;
}

// Ear clipping: cuts off convex corners that contain no other point until three corners remain.
// Returns index triples into the given polygon, n - 2 triangles when no corner is straight, and an
// empty list for fewer than three points or when no ear can be found.
std::vector<uint32_t> Triangulate(const std::vector<Vec2>& polygon) {
  std::vector<uint32_t> tris;
  const size_t n = polygon.size();
  if (n < 3) return tris;
  std::vector<uint32_t> ring(n);
  for (size_t i = 0; i < n; ++i) ring[i] = uint32_t(i);
  // The index ring is reversed, not the points, so the results still refer to the caller's order.
  if (SignedArea(polygon) < 0.f) std::reverse(ring.begin(), ring.end());

  auto inside = [&](const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
    return Cross2(b - a, p - a) >= 0.f && Cross2(c - b, p - b) >= 0.f &&
           Cross2(a - c, p - c) >= 0.f;
  };
  size_t guard = 0;
  // Every pass removes one corner or returns, so the ring shrinks until the loop ends.
  while (ring.size() > 3 && guard < 4 * n * n) {
    bool cut = false;
    for (size_t k = 0; k < ring.size() && !cut; ++k, ++guard) {
      size_t kp = (k + ring.size() - 1) % ring.size(), kn = (k + 1) % ring.size();
      const Vec2 &a = polygon[ring[kp]], &b = polygon[ring[k]], &c = polygon[ring[kn]];
      float turn = Cross2(b - a, c - b);
      if (std::abs(turn) <= 1e-9f) {
        // A straight-through point adds nothing; a spike back on itself is cut off flat.
        ring.erase(ring.begin() + long(k));
        cut = true;
        break;
      }
      if (turn < 0.f) continue;  // reflex
      bool empty = true;
      // Points are skipped by position, not index: the inside test counts the border, so the ear's
      // own corners, or others at the same spot, would block it.
      for (uint32_t other : ring) {
        const Vec2& p = polygon[other];
        if (glm::distance(p, a) <= kSamePoint || glm::distance(p, b) <= kSamePoint ||
            glm::distance(p, c) <= kSamePoint)
          continue;
        if (inside(p, a, b, c)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      tris.insert(tris.end(), {ring[kp], ring[k], ring[kn]});
      ring.erase(ring.begin() + long(k));
      cut = true;
    }
    // Triangles already cut are dropped too, so a caller never gets a partly filled polygon.
    if (!cut) return {};
  }
  // The last three corners may lie on one line; such a triangle has no area and is left out.
  if (ring.size() == 3 && std::abs(Cross2(polygon[ring[1]] - polygon[ring[0]],
                                          polygon[ring[2]] - polygon[ring[1]])) > 1e-9f)
    tris.insert(tris.end(), {ring[0], ring[1], ring[2]});
  return tris;
}

// Builds the wall as rows of the outline from front to back, then closes both ends with the
// triangulated outline. Fewer than three distinct points give an empty result.
Geometry Extrude(const std::vector<Vec2>& outline_in, float depth, const ExtrudeOptions& options) {
  Geometry g;
  std::vector<Vec2> outline = WithoutRepeats(outline_in, true);
  if (outline.size() < 3) return g;
  // The edge normals point outward only on a counter-clockwise outline; on a clockwise one the
  // bevel would grow the shape.
  if (SignedArea(outline) < 0.f) std::reverse(outline.begin(), outline.end());
  const int n = int(outline.size());
  const float half = 0.5f * depth;
  // Two bevels share the depth, so each may take at most half of it.
  const float bevel = std::clamp(options.bevel, 0.f, half);
  const int bevel_steps = bevel > kSamePoint ? std::max(1, options.bevel_segments) : 0;

  // Inward direction per outline point, long enough that both edges move in by one unit.
  std::vector<Vec2> miter(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    Vec2 a = EdgeNormal(outline[size_t((i - 1 + n) % n)], outline[size_t(i)]);
    Vec2 b = EdgeNormal(outline[size_t(i)], outline[size_t((i + 1) % n)]);
    // Dividing the summed normals by 1 + a.b gives a vector one unit long along each of them. At a
    // square's corner (1,0) the normals (0,-1) and (1,0) give (1,-1), so an inset of 0.1 moves it
    // to (0.9, 0.1).
    float d = 1.f + glm::dot(a, b);
    Vec2 m = d > 1e-3f ? (a + b) / d : a;
    // A sharp tip needs a very long vector; the cap of 3 takes effect at tips under about 39
    // degrees and stops them from shooting across the shape.
    if (glm::length(m) > 3.f) m = glm::normalize(m) * 3.f;
    miter[size_t(i)] = m;
  }
  auto inset = [&](int i, float amount) { return outline[size_t(i)] - miter[size_t(i)] * amount; };

  float perimeter = 0.f;
  for (int i = 0; i < n; ++i)
    perimeter += glm::distance(outline[size_t(i)], outline[size_t((i + 1) % n)]);

  // Side rows from front (-z) to back (+z): a quarter circle of bevel at each face.
  struct Row {
    float z, inset, side, face;  // side/face: weights of the side and the +-z normal
  };
  std::vector<Row> rows;
  for (int k = 0; k <= bevel_steps; ++k) {
    // Without a bevel the single step takes the full quarter turn, giving one row per side with no
    // inset and a sideways normal. Two bevel steps give three rows per side, six in all.
    float a = bevel_steps ? 0.5f * kPi * float(k) / float(bevel_steps) : 0.5f * kPi;
    rows.push_back({-half + bevel * (1.f - std::cos(a)), bevel * (1.f - std::sin(a)), std::sin(a),
                    -std::cos(a)});
  }
  // Counts down so that the rows keep going towards +z, from the wall to the back face.
  for (int k = bevel_steps; k >= 0; --k) {
    float a = bevel_steps ? 0.5f * kPi * float(k) / float(bevel_steps) : 0.5f * kPi;
    rows.push_back({half - bevel * (1.f - std::cos(a)), bevel * (1.f - std::sin(a)), std::sin(a),
                    std::cos(a)});
  }

  Shaded ring = SplitCreases(outline, true, options.crease_degrees);
  const uint32_t cols = uint32_t(ring.points.size());
  std::vector<float> u(cols, 0.f);
  for (uint32_t k = 1; k < cols; ++k)
    u[k] =
        u[k - 1] + glm::distance(ring.points[k - 1], ring.points[k]) / std::max(perimeter, 1e-6f);
  for (size_t r = 0; r < rows.size(); ++r) {
    const Row& row = rows[r];
    float v = float(r) / float(rows.size() - 1);
    for (uint32_t k = 0; k < cols; ++k) {
      // Both halves of a crease look up the same outline point, so they move in together and the
      // wall stays closed.
      Vec2 p = inset(ring.source[k], row.inset);
      Vec3 nrm(ring.normals[k] * row.side, row.face);
      g.AddVertex(Vec3(p, row.z), glm::normalize(nrm), {u[k], v});
    }
  }
  for (uint32_t r = 0; r + 1 < rows.size(); ++r)
    for (uint32_t k = 0; k < cols; ++k) {
      // The modulo joins the last column to the first, closing the wall without a repeated seam
      // column.
      uint32_t a = r * cols + k, b = r * cols + (k + 1) % cols;
      g.AddQuad(a, b, b + cols, a + cols);
    }

  // Faces: the outline moved in by the bevel.
  std::vector<Vec2> face(static_cast<size_t>(n));
  // Uses the same inset as the first and last wall rows, so the faces meet the wall exactly.
  for (int i = 0; i < n; ++i) face[size_t(i)] = inset(i, bevel);
  std::vector<uint32_t> tris = Triangulate(face);
  Vec2 lo = face[0], hi = face[0];
  for (const Vec2& p : face) lo = glm::min(lo, p), hi = glm::max(hi, p);
  Vec2 span = glm::max(hi - lo, Vec2(1e-6f));
  // Both faces reuse the same triangles; the normal passed along decides which way each one is
  // turned.
  for (float side : {-1.f, 1.f}) {
    uint32_t base = uint32_t(g.vertex_count());
    Vec3 nrm(0, 0, side);
    for (const Vec2& p : face) g.AddVertex(Vec3(p, side * half), nrm, (p - lo) / span);
    for (size_t t = 0; t + 2 < tris.size(); t += 3)
      g.AddTriangleFacing(base + tris[t], base + tris[t + 1], base + tris[t + 2], nrm);
  }
  return g;
}

// Runs counter-clockwise from (radius, 0) and does not repeat the first point at the end.
std::vector<Vec2> CircleOutline(float radius, int points) {
  std::vector<Vec2> out;
  points = std::max(3, points);
  for (int i = 0; i < points; ++i) {
    float a = 2.f * kPi * float(i) / float(points);
    out.push_back(Vec2(std::cos(a), std::sin(a)) * radius);
  }
  return out;
}

std::vector<Vec2> RoundedRectOutline(const Vec2& size, float radius, int corner_segments) {
  Vec2 h = size * 0.5f;
  float r = std::clamp(radius, 0.f, std::min(h.x, h.y));
  corner_segments = std::max(1, corner_segments);
  // Bottom right, top right, top left, bottom left: this order matches the arcs below, where
  // corner c starts at -90 + 90c degrees.
  const Vec2 centres[4] = {
      {h.x - r, -h.y + r}, {h.x - r, h.y - r}, {-h.x + r, h.y - r}, {-h.x + r, -h.y + r}};
  std::vector<Vec2> out;
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k <= corner_segments; ++k) {
      float a = (-0.5f + 0.5f * float(c) + 0.5f * float(k) / float(corner_segments)) * kPi;
      out.push_back(centres[c] + Vec2(std::cos(a), std::sin(a)) * r);
    }
  // A zero radius puts all points of a corner in one place, and a radius of half a side makes
  // neighbouring arcs meet; both leave repeats to drop.
  return WithoutRepeats(out, true);
}

std::vector<Vec2> StarOutline(int tips, float outer, float inner) {
  tips = std::max(3, tips);
  std::vector<Vec2> out;
  // Starts at the top tip and alternates tip and notch: five tips give ten points, 36 degrees
  // apart.
  for (int i = 0; i < 2 * tips; ++i) {
    float a = 0.5f * kPi + kPi * float(i) / float(tips);
    out.push_back(Vec2(std::cos(a), std::sin(a)) * (i % 2 ? inner : outer));
  }
  return out;
}

std::vector<Vec2> LeafOutline(float length, float width, int points) {
  points = std::max(4, points / 2);
  std::vector<Vec2> out;
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < points; ++i) {
      // t stops short of 1 on each side, because the other side starts with that tip; neither tip
      // is doubled.
      float t = float(i) / float(points);
      float x = side == 0 ? 0.5f - t : t - 0.5f;  // right tip to left along the top, then back
      // The power below 1 fills the leaf out towards its tips compared with a plain sine, with the
      // full width still at the middle.
      float y = 0.5f * width * std::pow(std::sin(kPi * t), 0.8f);
      out.push_back(Vec2(x * length, side == 0 ? y : -y));
    }
  return out;
}

namespace {
// Cubic curve through every input point; the end points stand in for their missing neighbours.
// Four points with five steps give 3 * 5 + 1 = 16 points. Fewer than three points, or a single
// step, return the input unchanged.
template <class V>
std::vector<V> CatmullRom(const std::vector<V>& p, int steps) {
  if (p.size() < 3 || steps <= 1) return p;
  std::vector<V> out;
  const size_t n = p.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    V p0 = p[i == 0 ? 0 : i - 1], p1 = p[i], p2 = p[i + 1], p3 = p[std::min(i + 2, n - 1)];
    for (int s = 0; s < steps; ++s) {
      float t = float(s) / float(steps), t2 = t * t, t3 = t2 * t;
      out.push_back(0.5f * (2.f * p1 + (p2 - p0) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                            (3.f * p1 - p0 - 3.f * p2 + p3) * t3));
    }
  }
  out.push_back(p.back());
  return out;
}
}  // namespace

std::vector<Vec2> SmoothCurve(const std::vector<Vec2>& points, int steps) {
  return CatmullRom(points, steps);
}
std::vector<Vec3> SmoothCurve(const std::vector<Vec3>& points, int steps) {
  return CatmullRom(points, steps);
}

// Starts from the two end points and repeatedly keeps the point that strays furthest from the line
// between its kept neighbours, until count points are held. Short inputs and counts below 2 come
// back unchanged.
std::vector<Vec2> SimplifyCurve(const std::vector<Vec2>& points, int count) {
  const size_t n = points.size();
  if (count < 2 || n <= size_t(count)) return points;
  std::vector<bool> kept(n, false);
  kept.front() = kept.back() = true;
  auto stray = [&](size_t i, size_t a, size_t b) {
    Vec2 d = points[b] - points[a], v = points[i] - points[a];
    float len = glm::length(d);
    // The cross product over the length is the distance to the line. When both kept ends coincide,
    // as on a closed curve, there is no line and the distance to the point is used.
    return len > kSamePoint ? std::abs(d.x * v.y - d.y * v.x) / len : glm::length(v);
  };
  for (int taken = 2; taken < count; ++taken) {
    size_t best = 0, a = 0;
    // Starting below zero lets a point exactly on the line win too, so the result has exactly
    // count points even for a straight input.
    float worst = -1.f;
    for (size_t i = 1; i < n; ++i) {
      if (kept[i]) {
        a = i;
        continue;
      }
      // The last point is always kept, so the search for the next kept one stops inside the list.
      size_t b = i;
      while (!kept[b]) ++b;
      if (float s = stray(i, a, b); s > worst) worst = s, best = i;
    }
    kept[best] = true;
  }
  std::vector<Vec2> out;
  for (size_t i = 0; i < n; ++i)
    if (kept[i]) out.push_back(points[i]);
  return out;
}

std::vector<Vec2> HeartOutline(float size, int points) {
  points = std::max(12, points);
  std::vector<Vec2> out;
  for (int i = 0; i < points; ++i) {
    float t = 2.f * kPi * float(i) / float(points);
    float s = std::sin(t);
    // At t = 0 this is the dip at the top, (0, 5); at half a turn it is the lower tip, (0, -17).
    out.push_back(Vec2(16.f * s * s * s, 13.f * std::cos(t) - 5.f * std::cos(2.f * t) -
                                             2.f * std::cos(3.f * t) - std::cos(4.f * t)));
  }
  // Curve spans x -16..16, y -17..~12; centre the box and scale to the width.
  float lo = out[0].y, hi = out[0].y;
  for (const Vec2& p : out) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
  // Just y needs centring, since x is symmetric about 0. Dividing by the curve's width of 32 makes
  // size the heart's width.
  for (Vec2& p : out) p = Vec2(p.x, p.y - 0.5f * (lo + hi)) * (size / 32.f);
  // The formula runs clockwise; reversing makes the outline counter-clockwise like the others.
  std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace art
