// Primitive shapes: closed and outward-facing, bounded as asked, no slivers; the mesh builder
// keeps that through placement, mirroring and tinting.
#include "game/art/primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>

#include "tests/game/art/shape_checks.h"

namespace art {
namespace {

using eng::math::kPi;

// Each row runs through both parameterised tests below. A convex row also uses its center as the
// point that all faces must look away from, so it has to lie inside the shape even if size is
// zero.
struct ShapeCase {
  const char* name;
  // Kept as a function so that the geometry is built inside each test body, not while the table
  // itself is put together.
  std::function<Geometry()> make;
  Vec3 size;        // expected bounds size; zero skips the check
  Vec3 center;      // expected bounds centre
  float volume;     // expected enclosed volume; zero skips (still must be positive if closed)
  // Multiplied by the volume to get the allowed error. Flat-sided boxes can ask for 1e-4, but flat
  // facets only approximate a curved surface, so round shapes need a few percent.
  float tolerance;  // relative, for the volume
  // Must be false for a shape with a hollow side: the torus wall at (0.75, 0, 0) faces (-1, 0, 0),
  // which points back at the centre although it is outward.
  bool convex;
  bool closed;
};

float RoundedBoxVolume(Vec3 s, float r) {
  Vec3 c = s - Vec3(2.f * r);
  return c.x * c.y * c.z + 2.f * r * (c.x * c.y + c.y * c.z + c.x * c.z) +
         kPi * r * r * (c.x + c.y + c.z) + 4.f / 3.f * kPi * r * r * r;
}

// Points are (radius, height): out along the bottom, up the outer wall, over the rim, down the
// inside and back to the axis. Both ends sit at radius 0, so the turned surface closes. The widest
// radius, 0.55, gives the 1.1 in the LatheCup row.
const std::vector<Vec2> kCupProfile = {{0.f, 0.f},  {0.5f, 0.f},   {0.55f, 1.f},
                                       {0.5f, 1.f}, {0.45f, 0.1f}, {0.f, 0.1f}};

// A banana-like bend: a half circle of radius 1 in xy, fattest in the middle.
Geometry ArcTube(bool pointed) {
  std::vector<Vec3> path;
  std::vector<float> radii;
  // Seventeen points make sixteen segments, so t reaches both 0 and 1.
  for (int i = 0; i <= 16; ++i) {
    float t = float(i) / 16.f;
    path.push_back(Vec3(std::cos(kPi * t), std::sin(kPi * t), 0.f));
    // Largest at t = 0.5, where it is 0.2, and about zero at both ends. The flat-ended variant
    // adds 0.05 throughout, which leaves a real disc to cap at each end.
    float r = 0.2f * std::sin(kPi * t);
    radii.push_back(pointed ? r : 0.05f + r);
  }
  return Tube(path, radii, 12);
}

std::vector<ShapeCase> Cases() {
  return {
      {"Box",
       [] {
         return Box({1, 2, 3});
       },
       {1, 2, 3},
       {},
       6.f,
       1e-4f,
       true,
       true},
      {"RoundedBox",
       [] {
         return RoundedBox({2, 1, 1.5f}, 0.3f, 4);
       },
       {2, 1, 1.5f},
       {},
       RoundedBoxVolume({2, 1, 1.5f}, 0.3f),
       0.02f,
       true,
       true},
      {"RoundedBoxAllRound",
       [] {
         // A radius of half the side leaves no inner box at all, so the expected volume is that of
         // a ball of radius 0.5, about 0.524.
         return RoundedBox({1, 1, 1}, 0.5f, 4);
       },
       {1, 1, 1},
       {},
       4.f / 3.f * kPi * 0.125f,
       0.04f,
       true,
       true},
      {"RoundedBoxZeroRadius",
       [] {
         // With no rounding the corner and edge patches have no size, so this row checks that they
         // leave no zero-area triangles behind.
         return RoundedBox({1, 1, 1}, 0.f, 4);
       },
       {1, 1, 1},
       {},
       1.f,
       1e-4f,
       true,
       true},
      {"Sphere",
       [] { return Sphere(0.7f, 24, 16); },
       Vec3(1.4f),
       {},
       4.f / 3.f * kPi * 0.343f,
       0.04f,
       true,
       true},
      {"Capsule",
       [] { return Capsule(0.3f, 1.5f); },
       {0.6f, 1.5f, 0.6f},
       {},
       kPi * 0.09f * 0.9f + 4.f / 3.f * kPi * 0.027f,
       0.04f,
       true,
       true},
      {"CapsuleAsShortAsItsBall",
       [] { return Capsule(0.3f, 0.2f); },
       Vec3(0.6f),
       {},
       4.f / 3.f * kPi * 0.027f,
       0.05f,
       true,
       true},
      {"Cylinder",
       [] { return Cylinder(0.5f, 2.f); },
       {1, 2, 1},
       {},
       kPi * 0.25f * 2.f,
       0.02f,
       true,
       true},
      {"Cone", [] { return Cone(0.5f, 1.f); }, {1, 1, 1}, {}, kPi * 0.25f / 3.f, 0.02f, true, true},
      {"Torus",
       [] { return Torus(1.f, 0.25f, 32, 24); },
       {2.5f, 0.5f, 2.5f},
       {},
       2.f * kPi * kPi * 0.0625f,
       0.03f,
       false,
       true},
      {"LatheCup",
       [] { return Lathe(kCupProfile); },
       {1.1f, 1.f, 1.1f},
       {0, 0.5f, 0},
       0.f,
       0.f,
       false,
       true},
      {"ExtrudedRoundedRect",
       [] {
         // The expected bounds are exactly the outline's 2 by 1 and the depth of 0.4, so the edge
         // treatment must cut into the shape and not swell it.
         return Extrude(RoundedRectOutline({2, 1}, 0.3f), 0.4f, {0.08f, 3});
       },
       {2, 1, 0.4f},
       {},
       0.f,
       0.f,
       true,
       true},
      {"ExtrudedStar",
       [] {
         return Extrude(StarOutline(5, 1.f, 0.45f), 0.3f, {0.05f, 2});
       },
       {},
       {},
       0.f,
       0.f,
       false,
       true},
      {"TubeWithPointedEnds", [] { return ArcTube(true); }, {}, {}, 0.f, 0.f, false, true},
      {"TubeWithFlatEnds", [] { return ArcTube(false); }, {}, {}, 0.f, 0.f, false, true},
      {"StraightTube",
       [] {
         // Equal radii on an unbent path have to give a plain cylinder: radius 0.25, length 2,
         // volume about 0.393.
         return Tube({{0, -1, 0}, {0, 0, 0}, {0, 1, 0}}, {0.25f, 0.25f, 0.25f}, 16);
       },
       {0.5f, 2, 0.5f},
       {},
       kPi * 0.0625f * 2.f,
       0.03f,
       true,
       true},
      {"ExtrudedHeart",
       [] { return Extrude(HeartOutline(1.f), 0.2f); },
       {},
       {},
       0.f,
       0.f,
       false,
       true},
  };
}

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the raw bytes, so it has to stay in the namespace of ShapeCase.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, FaceOutwardsWithUnitNormalsAndNoSlivers) {
  const ShapeCase& c = GetParam();
  Geometry g = c.make();
  ASSERT_GT(g.triangle_count(), 0);
  // These are ASSERTs because the loop below indexes the other arrays with a position's index.
  ASSERT_EQ(g.normals.size(), g.positions.size());
  ASSERT_EQ(g.uvs.size(), g.positions.size());
  ASSERT_EQ(g.colors.size(), g.positions.size());
  for (size_t i = 0; i < g.positions.size(); ++i) {
    EXPECT_NEAR(glm::length(g.normals[i]), 1.f, 1e-4f) << "vertex " << i;
    EXPECT_TRUE(g.uvs[i].x >= -1e-5f && g.uvs[i].x <= 1.f + 1e-5f && g.uvs[i].y >= -1e-5f &&
                g.uvs[i].y <= 1.f + 1e-5f)
        << "uv of vertex " << i;
  }
  EXPECT_EQ(test::DegenerateTriangles(g), 0);
  EXPECT_EQ(test::FacesAgainstNormals(g), 0);
  // Comparing faces with normals cannot notice a shape where both point inwards. Measuring each
  // against the centre does.
  if (c.convex) {
    for (size_t i = 0; i < g.positions.size(); ++i)
      EXPECT_GT(glm::dot(g.normals[i], g.positions[i] - c.center), 0.f) << "vertex " << i;
    // Writing t + 2 < size keeps the whole triple in range and avoids the unsigned wrap that size
    // - 2 would have on an empty list.
    for (size_t t = 0; t + 2 < g.indices.size(); t += 3) {
      Vec3 mid = (g.positions[g.indices[t]] + g.positions[g.indices[t + 1]] +
                  g.positions[g.indices[t + 2]]) /
                 3.f;
      EXPECT_GT(glm::dot(test::FaceNormal(g, t), mid - c.center), 0.f) << "triangle " << t / 3;
    }
  }
}

TEST_P(Shapes, ClosedShapesEncloseTheirVolumeWithinTheirBounds) {
  const ShapeCase& c = GetParam();
  Geometry g = c.make();
  if (c.closed) {
    std::string where;
    EXPECT_EQ(test::OpenEdges(g, &where), 0) << where;
    // The sign follows the winding, so an inside-out shape gives a negative value. The number
    // means something only for a closed surface, hence its place in this branch.
    float v = test::SignedVolume(g);
    EXPECT_GT(v, 0.f);
    if (c.volume > 0.f) {
      EXPECT_NEAR(v, c.volume, c.volume * c.tolerance);
    }
  }
  auto mesh = ToMesh(g, c.name);
  EXPECT_EQ(mesh->name, c.name);
  if (c.size != Vec3(0.f)) {
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(mesh->bounds().size[a], c.size[a], 1e-4f) << "axis " << a;
      EXPECT_NEAR(mesh->bounds().center[a], c.center[a], 1e-4f) << "axis " << a;
    }
  }
  // Runs for rows without an expected size too, so their bounds are at least known to contain
  // every vertex.
  for (const Vec3& p : mesh->positions())
    for (int a = 0; a < 3; ++a) {
      EXPECT_GE(p[a], mesh->bounds().min()[a] - 1e-5f);
      EXPECT_LE(p[a], mesh->bounds().max()[a] + 1e-5f);
    }
}

// The lambda makes the row's name part of the test's name, so names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Primitives, Shapes, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A flat sheet encloses nothing, so edge and volume checks do not apply and the direction of its
// triangles is tested instead.
TEST(Primitives, OpenPiecesFaceTheirSide) {
  struct OpenCase {
    const char* name;
    Geometry g;
    Vec3 facing;  // every triangle's normal leans this way
  };
  const OpenCase cases[] = {
      {"Plane", Plane({2, 3}, 4), {0, 1, 0}},
      {"Quad", Quad({2, 1}), {0, 0, -1}},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(c.g.triangle_count(), 0);
    EXPECT_EQ(test::DegenerateTriangles(c.g), 0);
    EXPECT_EQ(test::FacesAgainstNormals(c.g), 0);
    for (size_t t = 0; t + 2 < c.g.indices.size(); t += 3)
      EXPECT_GT(glm::dot(glm::normalize(test::FaceNormal(c.g, t)), c.facing), 0.99f);
  }
}

TEST(Primitives, OpenTopCylinderIsAnOutwardCupWithItsRimOpen) {
  Geometry g = Cylinder(0.5f, 1.f, 16, Caps::kBottomOnly);
  EXPECT_EQ(test::DegenerateTriangles(g), 0);
  EXPECT_EQ(test::FacesAgainstNormals(g), 0);
  EXPECT_GT(test::OpenEdges(g), 0);  // the rim
  for (size_t i = 0; i < g.positions.size(); ++i) {
    // The cylinder is centred on the origin, so height 1 puts the rim at y = 0.5.
    EXPECT_LT(g.positions[i].y, 0.5f + 1e-5f);
    EXPECT_GT(glm::dot(g.normals[i], g.positions[i]), 0.f);
  }
  // A leftover cap vertex would show up here with a normal of y = 1 or -1.
  Geometry wall = Cylinder(0.5f, 1.f, 16, Caps::kNone);
  for (const Vec3& n : wall.normals) EXPECT_NEAR(n.y, 0.f, 1e-5f);
}

TEST(Primitives, TriangulateCoversAConcavePolygon) {
  // An L, clockwise, with a point in the middle of one side.
  const std::vector<Vec2> l = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0.5f}, {2, 0}};
  // The point (2, 0.5) lies on a straight side, so cutting off the corner there would give a
  // triangle without area, which the loop rejects.
  std::vector<uint32_t> tris = Triangulate(l);
  ASSERT_FALSE(tris.empty());
  float area = 0.f;
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    Vec2 a = l[tris[t]], b = l[tris[t + 1]], c = l[tris[t + 2]];
    // Twice the signed area. The absolute value accepts either winding.
    float cross = (b - a).x * (c - a).y - (b - a).y * (c - a).x;
    EXPECT_GT(std::abs(cross), 1e-6f);
    area += 0.5f * std::abs(cross);
    // Every triangle lies inside the L (its centroid is not in the missing corner).
    Vec2 mid = (a + b + c) / 3.f;
    EXPECT_FALSE(mid.x > 1.f && mid.y > 1.f);
  }
  // The 2 by 2 square less its 1 by 1 corner. Gaps would bring the sum below 3 and overlaps above
  // it.
  EXPECT_NEAR(area, 3.f, 1e-4f);
}

TEST(MeshBuilder, MirroredAndTurnedPartsStillFaceOutwards) {
  MeshBuilder b;
  // A negative scale on one axis reverses the winding, so the builder has to flip the triangles
  // back for faces and normals to agree.
  b.Add(Cone(0.5f, 1.f), Place({2, 0, 0}, {0, 0, 90}, Vec3(-1.f, 1.f, 1.f)));
  b.Add(RoundedBox({1, 1, 1}, 0.2f), Place({-2, 0, 0}, {30, 45, 0}, Vec3(1.f, -2.f, 1.f)));
  Geometry g = b.Merged();
  EXPECT_EQ(test::FacesAgainstNormals(g), 0);
  EXPECT_EQ(test::OpenEdges(g), 0);
  // Mirroring and turning keep the cone's 0.262, while the y scale of -2 doubles the box to about
  // 1.815. The parts stand apart, so their volumes simply add up.
  float expected = kPi * 0.25f / 3.f + 2.f * RoundedBoxVolume({1, 1, 1}, 0.2f);
  EXPECT_NEAR(test::SignedVolume(g), expected, 0.03f * expected);
  for (const Vec3& n : g.normals) EXPECT_NEAR(glm::length(n), 1.f, 1e-4f);
}

TEST(MeshBuilder, PartsLandInTheirSubmeshesTintedAndBounded) {
  const Color red(1, 0, 0, 1), half_blue(0.f, 0.f, 1.f, 0.5f);
  Geometry green = Sphere(0.5f, 8, 6);
  green.Tint(Color(0.f, 1.f, 0.f, 1.f));
  MeshBuilder b;
  b.Add(Sphere(0.5f, 8, 6), Place({-2, 0, 0}), red, 0);
  b.Add(Box({1, 1, 1}), Place({3, 1, 0}), half_blue, 2);
  // The part's tint multiplies the colours already in its vertices: green (0, 1, 0, 1) times 0.5
  // gives the (0, 0.5, 0, 0.5) expected below.
  b.Add(green, Place({0, 0, 4}), Color(0.5f), 0);
  auto mesh = b.Build("Parts");
  ASSERT_EQ(mesh->submesh_count(), 3);
  // Nothing was added to submesh 1, yet it must exist so that the later part keeps index 2.
  EXPECT_TRUE(mesh->indices(1).empty());
  for (uint32_t i : mesh->indices(0)) {
    const Color& c = mesh->colors()[i];
    EXPECT_TRUE(c == red || c == Color(0.f, 0.5f, 0.f, 0.5f)) << i;
  }
  for (uint32_t i : mesh->indices(2)) EXPECT_EQ(mesh->colors()[i], half_blue);
  EXPECT_NEAR(mesh->bounds().min().x, -2.5f, 1e-5f);
  EXPECT_NEAR(mesh->bounds().max().x, 3.5f, 1e-5f);
  EXPECT_NEAR(mesh->bounds().max().y, 1.5f, 1e-5f);
  EXPECT_NEAR(mesh->bounds().max().z, 4.5f, 1e-5f);
  EXPECT_NEAR(mesh->bounds().min().z, -0.5f, 1e-5f);
}

}  // namespace
}  // namespace art

namespace art {
namespace {

TEST(Geometry, DeformedNormalsFollowTheStretch) {
  // A unit sphere stretched to an ellipsoid with semi-axes (2, 1, 0.5): the normal at p is
  // along (x / 4, y, z / 0.25).
  Geometry g = Sphere(1.f, 16, 10);
  // Normals cannot be moved like points. The sphere point (0.6, 0.8, 0) goes to (1.2, 0.8, 0),
  // where the normal runs along (0.3, 0.8, 0) and leans away from the stretched axis.
  Deform(g, [](const Vec3& p) { return Vec3(2.f * p.x, p.y, 0.5f * p.z); });
  for (size_t i = 0; i < g.positions.size(); ++i) {
    const Vec3& p = g.positions[i];
    Vec3 expected = glm::normalize(Vec3(p.x / 4.f, p.y, p.z / 0.25f));
    EXPECT_GT(glm::dot(g.normals[i], expected), 0.9999f) << i;
  }
  EXPECT_EQ(test::FacesAgainstNormals(g), 0);
}

TEST(Geometry, RaycastFindsTheNearestFaceFromInsideAndOutside) {
  Geometry box = Box({2, 2, 2});
  Hit hit;
  // The distance is in world units, not multiples of the direction: the face at z = 1 is 1 away,
  // where counting in directions of length 5 would give 0.2.
  ASSERT_TRUE(Raycast(box, Vec3(0.f), Vec3(0, 0, 5), &hit));  // direction need not be unit
  EXPECT_NEAR(hit.distance, 1.f, 1e-5f);
  EXPECT_NEAR(hit.point.z, 1.f, 1e-5f);
  // The normal stays the face's outward one even when the ray hits it from inside.
  EXPECT_NEAR(hit.normal.z, 1.f, 1e-5f);
  // The ray crosses the faces at x = -1 and x = 1, at distances 4 and 6, and the nearer must win.
  ASSERT_TRUE(Raycast(box, Vec3(-5, 0.3f, 0.2f), Vec3(1, 0, 0), &hit));
  EXPECT_NEAR(hit.distance, 4.f, 1e-5f);
  EXPECT_NEAR(hit.normal.x, -1.f, 1e-5f);
  EXPECT_FALSE(Raycast(box, Vec3(-5, 3, 0), Vec3(1, 0, 0), &hit));
  EXPECT_FALSE(Raycast(box, Vec3(5, 0, 0), Vec3(1, 0, 0), &hit));  // behind the origin
}

}  // namespace
}  // namespace art
