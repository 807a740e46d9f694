// GPU renderer on llvmpipe: meshes and their shading, mirrored objects, liquids, instancing,
// texture re-uploads, the sky, blob shadows, camera choice and culling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/gpu/gl/gl_api.h"
#include "engine/render/texture.h"
#include "tests/engine/gpu/gpu_fixture.h"

namespace eng::test {
namespace {

class GpuScene : public GpuFixture {};

TEST_F(GpuScene, RedBoxOnWhiteIsRedAtTheCentre) {
  AddCamera(Vec3(0, 0, -3), Vec3(0.f));
  AddMesh("Box", BoxMesh(), Flat(Color(1, 0, 0, 1), "Toon"), Vec3(0.f));
  auto px = Frame();
  Rgba centre = At(px, kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.r, 150) << centre;
  EXPECT_LT(centre.g, 60) << centre;
  EXPECT_LT(centre.b, 60) << centre;
  EXPECT_TRUE(Near(At(px, 1, 1), 255, 255, 255, 0)) << At(px, 1, 1);
}

// A box mirrored on one or three axes is the same box: the picture must not change (front faces
// must not be culled, normals must not turn inwards).
TEST_F(GpuScene, MirroredObjectsLookTheSameAsUnmirroredOnes) {
  RenderSettings::set_ambient_light(Color(0.3f, 0.3f, 0.3f, 1));
  AddCamera(Vec3(2, 2, -3), Vec3(30, -30, 0));
  MeshRenderer* box =
      AddMesh("Box", BoxMesh(), Flat(Color(0.9f, 0.6f, 0.2f, 1), "Toon"), Vec3(0.f));
  auto reference = Frame();
  const Vec3 mirrors[] = {{-1, 1, 1}, {1, 1, -1}, {-1, -1, -1}};
  for (const Vec3& s : mirrors) {
    box->transform()->set_local_scale(s);
    auto px = Frame();
    int worst = 0;
    for (size_t i = 0; i < px.size(); ++i) worst = std::max(worst, std::abs(px[i] - reference[i]));
    EXPECT_LE(worst, 2) << "scale " << s.x << " " << s.y << " " << s.z;
  }
}

// Liquid colour below the fill level (object space, -0.5 empty to 0.5 full), nothing above it.
TEST_F(GpuScene, LiquidFillsItsCupUpToTheFillLevel) {
  AddCamera(Vec3(0, 0, -3), Vec3(0.f));
  auto liquid = std::make_shared<Material>("Liquid");
  liquid->SetColor("_Colour", Color(0, 0.8f, 0, 1));
  liquid->SetColor("_TopColor", Color(0, 0.8f, 0, 1));
  liquid->SetColor("_FoamColor", Color(0, 0.8f, 0, 1));
  liquid->set_render_queue(Material::kTransparentQueue);
  AddMesh("Cup", CylinderMesh(), liquid, Vec3(0.f), Vec3(1, 1.6f, 1));
  // Rows at a quarter and three quarters of the cup's height (it spans about 28 px).
  const int lower = kHeight / 2 + 7, upper = kHeight / 2 - 7;
  struct Case {
    float fill;
    bool lower_half, upper_half;
  };
  const Case cases[] = {
      {-0.5f, false, false}, {-0.8f, false, false}, {0.f, true, false}, {0.5f, true, true}};
  auto is_liquid = [](Rgba p) { return p.g > 100 && p.r < 80 && p.b < 80; };
  for (const Case& c : cases) {
    liquid->SetFloat("_FillAmount", c.fill);
    auto px = Frame();
    EXPECT_EQ(is_liquid(At(px, kWidth / 2, lower)), c.lower_half) << "fill " << c.fill;
    EXPECT_EQ(is_liquid(At(px, kWidth / 2, upper)), c.upper_half) << "fill " << c.fill;
  }
}

TEST_F(GpuScene, WobbleTiltsTheLiquidSurface) {
  AddCamera(Vec3(0, 0, -3), Vec3(0.f));
  auto liquid = std::make_shared<Material>("Liquid");
  for (const char* name : {"_Colour", "_TopColor", "_FoamColor"})
    liquid->SetColor(name, Color(0, 0, 0.9f, 1));
  liquid->SetFloat("_FillAmount", 0.f);
  liquid->SetFloat("_WobbleX", 0.5f);  // surface 0.15 higher at local x = +0.3
  AddMesh("Cup", CylinderMesh(), liquid, Vec3(0.f), Vec3(1, 1.6f, 1));
  auto px = Frame();
  // Just above the middle of the cup, left and right of centre (local x -0.3 and +0.3).
  int row = kHeight / 2 - 2;
  auto is_liquid = [](Rgba p) { return p.b > 100 && p.r < 80 && p.g < 80; };
  int dx = int(0.3f / 1.73f * kWidth * 0.5f + 0.5f) + 1;
  EXPECT_TRUE(is_liquid(At(px, kWidth / 2 + dx, row))) << At(px, kWidth / 2 + dx, row);
  EXPECT_FALSE(is_liquid(At(px, kWidth / 2 - dx, row))) << At(px, kWidth / 2 - dx, row);
}

// 300 copies of one mesh, each with its own material copy and colour: one instanced draw, and
// each copy still shows its own colour.
TEST_F(GpuScene, ThreeHundredCopiesWithOwnMaterialsTakeFewDrawCalls) {
  AddCamera(Vec3(0, 0, -30), Vec3(0.f));
  auto shared = Flat(Color(1.f));
  auto mesh = BoxMesh();
  for (int i = 0; i < 300; ++i) {
    int col = i % 20, row = i / 20;
    MeshRenderer* r = AddMesh("Copy", mesh, shared, Vec3(col - 9.5f, row - 7.f, 0), Vec3(0.8f));
    r->material()->set_color(col < 10 ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1));
  }
  auto px = Frame();
  RenderStats stats = renderer.stats();
  EXPECT_EQ(stats.instances, 300);
  EXPECT_EQ(stats.batches, 1);
  EXPECT_LE(stats.draw_calls, 2);
  // The middle row's copies at x = -3.5 and +3.5.
  EXPECT_TRUE(Near(At(px, kWidth / 2 - 7, kHeight / 2), 255, 0, 0, 2))
      << At(px, kWidth / 2 - 7, kHeight / 2);
  EXPECT_TRUE(Near(At(px, kWidth / 2 + 6, kHeight / 2), 0, 0, 255, 2))
      << At(px, kWidth / 2 + 6, kHeight / 2);
}

// Culling drops what lies wholly outside the view and keeps what crosses its edge: a box half
// out on the left still shows its inner half at the left edge of the picture.
TEST_F(GpuScene, ObjectsOutsideTheViewAreCulledAndThoseCrossingItsEdgeKept) {
  AddCamera(Vec3(0.f), Vec3(0.f));  // 60 degrees tall, square: the left edge at x = -z tan 30
  const float edge = 5.f * std::tan(30.f * math::kDeg2Rad);
  struct Case {
    const char* name;
    Vec3 at;
    bool drawn;
  };
  const Case cases[] = {{"Ahead", {0, 0, 5}, true},
                        {"Behind", {0, 0, -5}, false},
                        {"FarLeft", {-50, 0, 5}, false},
                        {"JustOutsideLeft", {-edge - 1.5f, 0, 5}, false},
                        {"CrossingLeft", {-edge - 0.3f, 0, 5}, true},
                        {"CrossingTop", {0, edge + 0.3f, 5}, true},
                        {"PastTheFarPlane", {0, 0, 1200}, false}};
  int drawn = 0;
  for (const Case& c : cases) {
    AddMesh(c.name, BoxMesh(), Flat(Color(1, 0, 0, 1)), c.at);
    drawn += c.drawn;
  }
  auto px = Frame();
  EXPECT_EQ(renderer.stats().instances, drawn);
  EXPECT_EQ(renderer.stats().culled, int(std::size(cases)) - drawn);
  // The crossing boxes' inner parts are on screen at the left and top edges.
  EXPECT_TRUE(Near(At(px, 0, kHeight / 2), 255, 0, 0)) << At(px, 0, kHeight / 2);
  EXPECT_TRUE(Near(At(px, kWidth / 2, 0), 255, 0, 0)) << At(px, kWidth / 2, 0);
}

TEST_F(GpuScene, ChangedTexturePixelsAreUploadedAgain) {
  AddCamera(Vec3(0, 0, -2), Vec3(0.f));
  auto texture = std::make_shared<Texture>(4, 4, Color(1, 0, 0, 1));
  auto material = Flat(Color(1.f));
  material->set_main_texture(texture);
  AddMesh("Box", BoxMesh(), material, Vec3(0.f));
  auto px = Frame();
  EXPECT_EQ(renderer.stats().texture_uploads, 1);
  EXPECT_TRUE(Near(At(px, kWidth / 2, kHeight / 2), 255, 0, 0, 2));
  Frame();
  EXPECT_EQ(renderer.stats().texture_uploads, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, Color(0, 1, 0, 1));
  px = Frame();
  EXPECT_EQ(renderer.stats().texture_uploads, 1);
  EXPECT_TRUE(Near(At(px, kWidth / 2, kHeight / 2), 0, 255, 0, 2));
}

TEST_F(GpuScene, ChangedVertexColoursAreUploadedAgain) {
  AddCamera(Vec3(0, 0, -2), Vec3(0.f));
  auto mesh = BoxMesh();
  mesh->set_colors(std::vector<Color>(size_t(mesh->vertex_count()), Color(1, 1, 0, 1)));
  AddMesh("Box", mesh, Flat(Color(1.f)), Vec3(0.f));
  auto px = Frame();
  EXPECT_TRUE(Near(At(px, kWidth / 2, kHeight / 2), 255, 255, 0, 2));
  mesh->set_colors(std::vector<Color>(size_t(mesh->vertex_count()), Color(0, 0, 0, 1)));
  px = Frame();
  EXPECT_EQ(renderer.stats().mesh_uploads, 1);
  EXPECT_TRUE(Near(At(px, kWidth / 2, kHeight / 2), 0, 0, 0, 2));
}

// Road pieces come and go as the runner moves: the GPU copies of their meshes must go too.
TEST_F(GpuScene, CopiesOfMeshesNoLongerDrawnAreFreed) {
  AddCamera(Vec3(0, 0, -3), Vec3(0.f));
  AddMesh("Kept", BoxMesh(), Flat(Color(1.f)), Vec3(-1, 0, 0));
  MeshRenderer* piece = AddMesh("Piece", SphereMesh(), Flat(Color(1.f)), Vec3(1, 0, 0));
  Frame();
  EXPECT_EQ(renderer.stats().cached_meshes, 2);
  piece->game_object()->SetActive(false);
  for (int i = 0; i < 400; ++i) renderer.Render(*scene, kWidth, kHeight);
  EXPECT_EQ(renderer.stats().cached_meshes, 1);
  EXPECT_EQ(renderer.stats().mesh_uploads, 0);  // the one still drawn was kept, not re-sent
}

// Looking at the horizon with the sun straight ahead: top colour above, bottom colour below,
// the sun disc in the middle.
TEST_F(GpuScene, SkyRunsFromBottomToTopColourWithTheSunDisc) {
  auto sky = std::make_shared<Material>("Sky");
  sky->SetColor("_TopColor", Color(0, 0, 1, 1));
  sky->SetColor("_HorizonColor", Color(1, 1, 1, 1));
  sky->SetColor("_BottomColor", Color(0, 1, 0, 1));
  sky->SetFloat("_SunSize", 5.f);
  RenderSettings::set_skybox(sky);
  GameObject* sun = scene->CreateObject("Sun");
  sun->transform()->set_rotation(math::Euler(0, 180, 0));  // shining towards -z, from +z
  sun->AddComponent<Light>()->color = Color(1, 0, 0, 1);
  AddCamera(Vec3(0.f), Vec3(0.f), Color(0, 0, 0, 1), 120.f);
  auto px = Frame();
  Rgba top = At(px, kWidth / 2, 0), bottom = At(px, kWidth / 2, kHeight - 1);
  Rgba centre = At(px, kWidth / 2, kHeight / 2);
  EXPECT_GT(top.b, top.r + 60) << top;
  EXPECT_GT(bottom.g, bottom.r + 60) << bottom;
  EXPECT_GT(centre.r, 200) << centre;
  EXPECT_LT(centre.g, 120) << centre;

  RenderSettings::set_skybox(nullptr);
  px = Frame();
  EXPECT_TRUE(Near(At(px, kWidth / 2, 0), 0, 0, 0, 0));  // the camera's background instead
}

// The caster sits behind a camera that looks straight down, so only its shadow is in view.
TEST_F(GpuScene, BlobShadowsDarkenTheGroundAndMergeWhereTheyOverlap) {
  AddCamera(Vec3(0, 1, 0), Vec3(90, 0, 0));
  AddMesh("Ground", GroundMesh(20.f), Flat(Color(1.f)), Vec3(0.f));
  auto caster = [&](const char* name) {
    MeshRenderer* r = AddMesh(name, SphereMesh(), Flat(Color(1.f)), Vec3(0, 1.4f, 0));
    r->cast_shadows = true;
    return r;
  };
  MeshRenderer* first = caster("Ball");
  first->cast_shadows = false;
  Rgba lit = At(Frame(), kWidth / 2, kHeight / 2);
  first->cast_shadows = true;
  auto one = Frame();
  Rgba shaded = At(one, kWidth / 2, kHeight / 2);
  EXPECT_EQ(renderer.stats().shadows, 1);
  EXPECT_TRUE(Near(lit, 255, 255, 255, 1)) << lit;
  EXPECT_LT(shaded.r, lit.r - 40) << shaded;
  EXPECT_EQ(shaded.a, 255);                            // the target's alpha is whole again
  EXPECT_TRUE(Near(At(one, 0, 0), 255, 255, 255, 1));  // far from the blob

  caster("SecondBall");
  Rgba both = At(Frame(), kWidth / 2, kHeight / 2);
  if (renderer.target_has_alpha())
    EXPECT_NEAR(both.r, shaded.r, 2);  // the darker of the two, not their sum
  else
    EXPECT_LT(both.r, shaded.r);
}

// A window without alpha: blobs are blended one by one, so overlaps darken more, and the rest
// of the picture is untouched.
TEST_F(GpuScene, BlobShadowsOnATargetWithoutAlphaStillDarkenOnlyTheirGround) {
  std::string error;
  auto rgb = HeadlessGl::Create(kWidth, kHeight, &error, 0, /*alpha=*/false);
  ASSERT_TRUE(rgb) << error;
  std::vector<uint8_t> one, two;
  {
    SceneRenderer plain;
    ASSERT_TRUE(plain.Init(&error)) << error;
    EXPECT_FALSE(plain.target_has_alpha());
    AddCamera(Vec3(0, 1, 0), Vec3(90, 0, 0));
    AddMesh("Ground", GroundMesh(20.f), Flat(Color(1.f)), Vec3(0.f));
    AddMesh("Ball", SphereMesh(), Flat(Color(1.f)), Vec3(0, 1.4f, 0))->cast_shadows = true;
    plain.Render(*scene, kWidth, kHeight);
    ASSERT_TRUE(rgb->ReadPixels(&one));
    AddMesh("SecondBall", SphereMesh(), Flat(Color(1.f)), Vec3(0, 1.4f, 0))->cast_shadows = true;
    plain.Render(*scene, kWidth, kHeight);
    ASSERT_TRUE(rgb->ReadPixels(&two));
  }
  rgb.reset();
  gl_->Bind();
  Rgba shaded = At(one, kWidth / 2, kHeight / 2), darker = At(two, kWidth / 2, kHeight / 2);
  EXPECT_LT(shaded.r, 215) << shaded;
  EXPECT_LT(darker.r, shaded.r - 10) << darker;
  EXPECT_TRUE(Near(At(one, 0, 0), 255, 255, 255, 1)) << At(one, 0, 0);
}

TEST_F(GpuScene, OnlyTheLastCameraInRenderOrderShows) {
  AddCamera(Vec3(0.f), Vec3(0.f), Color(1, 0, 0, 1))->GetComponent<Camera>()->depth = 1;
  GameObject* low = AddCamera(Vec3(0.f), Vec3(0.f), Color(0, 0, 1, 1));
  EXPECT_TRUE(Near(At(Frame(), 3, 3), 255, 0, 0, 0));
  low->GetComponent<Camera>()->depth = 2;
  EXPECT_TRUE(Near(At(Frame(), 3, 3), 0, 0, 255, 0));
  low->SetActive(false);
  EXPECT_TRUE(Near(At(Frame(), 3, 3), 255, 0, 0, 0));
  EXPECT_EQ(renderer.stats().cameras, 1);
}

// A context that lacks a function the renderer needs is refused, naming what is missing.
TEST_F(GpuScene, LoadingFailsWhenTheContextLacksAFunction) {
  auto lacking_blit = [](const char* name) -> void* {
    if (std::string(name) == "glBlitFramebuffer") return nullptr;
    return HeadlessGl::GetProcAddress(name);
  };
  LogCapture capture;
  EXPECT_FALSE(gl::Load(lacking_blit));
  EXPECT_FALSE(gl::loaded());
  EXPECT_EQ(capture.Count(LogLevel::kError, "glBlitFramebuffer"), 1);
  SceneRenderer other;
  std::string error;
  EXPECT_FALSE(other.Init(&error));
  EXPECT_NE(error.find("not loaded"), std::string::npos) << error;
  ASSERT_TRUE(gl::Load(&HeadlessGl::GetProcAddress));
}

}  // namespace
}  // namespace eng::test
