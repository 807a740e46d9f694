// Mesh data: normals, bounds, vertex colours and the checks on array lengths.
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace eng {
namespace {

// A unit quad in the z = 0 plane, clockwise seen from -z: its front faces -z.
Mesh Quad() {
  Mesh m;
  m.set_positions({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  m.set_indices({0, 1, 2, 0, 2, 3});
  return m;
}

TEST(Meshes, NormalsFaceTheSideWhereWindingIsClockwise) {
  Mesh m = Quad();
  m.RecalculateNormals();
  ASSERT_EQ(m.normals().size(), 4u);
  for (const Vec3& n : m.normals()) EXPECT_TRUE(math::Approximately(n, Vec3(0, 0, -1)));
}

TEST(Meshes, BoundsEncloseEveryVertex) {
  Mesh m;
  m.set_positions({{-1, 0, 2}, {3, 4, 2}, {0, -2, 6}});
  m.RecalculateBounds();
  EXPECT_TRUE(math::Approximately(m.bounds().center, Vec3(1, 1, 4)));
  EXPECT_TRUE(math::Approximately(m.bounds().size, Vec3(4, 6, 4)));
  m.Clear();
  m.RecalculateBounds();
  EXPECT_TRUE(math::Approximately(m.bounds().size, Vec3(0.f)));
}

TEST(Meshes, VertexColoursAreWrittenAndReadBackEachFrame) {
  Mesh m = Quad();
  std::vector<Color> start(4, Color(1, 0.5f, 0.25f, 1));
  m.set_colors(start);
  uint64_t v = m.version();
  for (int frame = 1; frame <= 3; ++frame) {
    std::vector<Color> c = m.colors();
    for (Color& col : c) col = math::Lerp(col, Color(0, 0, 0, 1), 0.5f);
    m.set_colors(std::move(c));
  }
  EXPECT_GT(m.version(), v);  // a renderer sees the change
  EXPECT_NEAR(m.colors()[2].r, 0.125f, 1e-6f);
  EXPECT_NEAR(m.colors()[2].a, 1.f, 1e-6f);
}

TEST(Meshes, ArraysThatDoNotFitAreRejectedWithAnError) {
  Mesh m = Quad();
  m.name = "Cup";
  LogCapture log;
  m.set_colors(std::vector<Color>(3, Color(1.f)));
  m.set_indices({0, 1, 9});
  m.set_indices({0, 1});
  EXPECT_EQ(log.Count(LogLevel::kError), 3);
  EXPECT_TRUE(log.Contains("Cup"));
  EXPECT_TRUE(m.colors().empty());
  EXPECT_EQ(m.indices(0).size(), 6u);
  // Shrinking the vertex list drops what referred to the lost vertices.
  m.set_positions({{0, 0, 0}, {1, 0, 0}});
  EXPECT_TRUE(m.indices(0).empty());
}

TEST(Meshes, SubmeshesPairWithMaterialSlots) {
  Mesh m = Quad();
  m.set_indices({0, 2, 3}, 1);
  EXPECT_EQ(m.submesh_count(), 2);
  EXPECT_EQ(m.indices(1), (std::vector<uint32_t>{0, 2, 3}));
  EXPECT_TRUE(m.indices(5).empty());
}

TEST(Textures, PixelsRoundTripAtByteResolution) {
  Texture t(4, 2, Color(0, 0, 0, 1));
  t.SetPixel(3, 1, Color(1, 0.5f, 0, 1));
  Color c = t.GetPixel(3, 1);
  EXPECT_NEAR(c.g, 128.f / 255.f, 1e-6f);
  EXPECT_EQ(t.GetPixel(0, 0), Color(0, 0, 0, 1));
  EXPECT_EQ(t.GetPixel(4, 0), Color(0.f));  // outside
  EXPECT_EQ(t.pixels().size(), 4u * 2u * 4u);
}

// A GPU cache keyed by address relies on this: a fresh asset at a dead one's address must not
// look like the cached one.
TEST(Meshes, VersionsAreNeverSharedBetweenMeshesAndTextures) {
  Mesh a;
  Mesh b = Quad();
  Texture t(2, 2);
  EXPECT_NE(a.version(), b.version());
  EXPECT_NE(a.version(), t.version());
  uint64_t before = b.version();
  a.set_positions({{0, 0, 0}});
  t.SetPixel(0, 0, Color(1, 0, 0, 1));
  EXPECT_NE(a.version(), before);
  EXPECT_NE(a.version(), t.version());
  EXPECT_GT(t.version(), before);
}

}  // namespace
}  // namespace eng
