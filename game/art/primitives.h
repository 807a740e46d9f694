// Primitive shapes for the procedural art. Every shape is centred on the origin unless its
// comment says otherwise, carries normals, uvs and white vertex colours, and faces outwards.
// Up is +y; "front" of flat pieces is -z (towards a camera behind the player looking down +z).
//
// Profiles and outlines: a lathe profile is a list of (radius, height) points swept about +y; its
// outside lies to the right of the direction of travel (bottom to top for a wall). An extrusion
// outline is a polygon in xy, either orientation, without self-intersections. A turn sharper
// than the crease angle makes a hard edge; gentler turns are shaded smooth.
#pragma once

#include <vector>

#include "game/art/geometry.h"

namespace art {

Geometry Box(const Vec3& size);
// Box with every edge and corner rounded by `radius` (clamped to half the smallest side) in
// `segments` steps per quarter circle. Radius 0 or segments 0 gives a plain box.
Geometry RoundedBox(const Vec3& size, float radius, int segments = 3);
// Latitude-longitude sphere: `segments` around, `rings` from pole to pole.
Geometry Sphere(float radius, int segments = 24, int rings = 16);
// Along y, `height` from end to end (at least 2 radius); `rings` per half sphere.
Geometry Capsule(float radius, float height, int segments = 20, int rings = 6);

enum class Caps { kBoth, kBottomOnly, kNone };
// Along y.
Geometry Cylinder(float radius, float height, int segments = 24, Caps caps = Caps::kBoth);
// Base down, apex up, along y.
Geometry Cone(float radius, float height, int segments = 24);
// Ring in the xz plane: `major` from the centre to the tube's middle, `minor` the tube radius.
Geometry Torus(float major, float minor, int segments = 32, int sides = 12);
// Flat in xz, facing +y, `subdivisions` cells along each side.
Geometry Plane(const Vec2& size, int subdivisions = 1);
// Flat in xy, facing -z.
Geometry Quad(const Vec2& size);

struct LatheOptions {
  int segments = 24;
  float crease_degrees = 50.f;
  // v from the height of a point (designs printed on a wall stay upright) instead of its length
  // along the profile.
  bool v_by_height = false;
};
Geometry Lathe(const std::vector<Vec2>& profile, const LatheOptions& options = {});
// Same with a normal (radius, height direction) per profile point; no crease handling: repeat a
// point with each side's normal for a hard edge.
Geometry Lathe(const std::vector<Vec2>& profile, const std::vector<Vec2>& normals,
               const LatheOptions& options = {});

// A tube swept along `path` (one radius per point), closed at both ends: an end whose radius is 0
// comes to a point, any other end gets a flat cap. Bends smoothly; keep turns between points
// gentle (under about 45 degrees).
Geometry Tube(const std::vector<Vec3>& path, const std::vector<float>& radii, int sides = 12);

// Outline extruded along z from -depth/2 to depth/2. `bevel` rounds the rim of both faces
// (a soft, pillowy edge; keep it well under the narrowest part of the outline).
struct ExtrudeOptions {
  float bevel = 0.f;
  int bevel_segments = 3;
  float crease_degrees = 50.f;
};
Geometry Extrude(const std::vector<Vec2>& outline, float depth, const ExtrudeOptions& options = {});

// Outlines (counter-clockwise) for extrusions.
std::vector<Vec2> CircleOutline(float radius, int points = 32);
std::vector<Vec2> RoundedRectOutline(const Vec2& size, float radius, int corner_segments = 6);
std::vector<Vec2> StarOutline(int tips, float outer, float inner);
// Heart about the origin, `size` wide, point down.
std::vector<Vec2> HeartOutline(float size, int points = 48);

// Pointed leaf along x, `length` long and `width` wide at the middle.
std::vector<Vec2> LeafOutline(float length, float width, int points = 24);
// A smooth curve through `points` (Catmull-Rom, `steps` pieces per span), ends kept.
std::vector<Vec2> SmoothCurve(const std::vector<Vec2>& points, int steps = 4);
std::vector<Vec3> SmoothCurve(const std::vector<Vec3>& points, int steps = 4);

// The `count` points of an open curve that keep its shape best (its ends always among them):
// points are taken in turn where the curve strays furthest from the points already taken. A
// curve of `count` points or fewer comes back as it is.
std::vector<Vec2> SimplifyCurve(const std::vector<Vec2>& points, int count);

// Triangles (three indices each) covering a simple polygon; empty when it cannot be cut up.
std::vector<uint32_t> Triangulate(const std::vector<Vec2>& polygon);

}  // namespace art
