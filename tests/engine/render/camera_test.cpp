// Cameras: which one is main, draw order, focal length and screen rays.
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/screen.h"
#include "engine/render/light.h"
#include "engine/render/render_types.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"

namespace eng {
namespace {

// The screen size is static and outlives a test, so it is set before and put back after each one.
// The expected pixel values below rely on 1080 x 1920.
struct Cameras : ::testing::Test {
  static void SetUpTestSuite() { RegisterRenderTypes(); }
  void SetUp() override { Screen::SetSize(1080, 1920); }
  void TearDown() override { Screen::SetSize(1080, 1920); }

  // Cameras are enabled in the order of these calls, which the tests on main() and RenderOrder()
  // depend on.
  Camera* MakeCamera(const std::string& name, const std::string& tag = "Untagged") {
    GameObject* go = scene->CreateObject(name);
    go->set_tag(tag);
    return go->AddComponent<Camera>();
  }

  World world;
  // Initialised from `world`, so it must stay declared after it.
  Scene* scene = world.scenes().CreateEmpty();
};

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(Cameras, MainIsTheFirstEnabledTaggedCameraElseTheFirstEnabled) {
  // The list of cameras is reached through a static call, so this also shows that none is left
  // over from an earlier test's world.
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* plain = MakeCamera("Plain");
  EXPECT_EQ(Camera::main(), plain);
  Camera* tagged = MakeCamera("Main", "MainCamera");
  Camera* tagged_later = MakeCamera("Main2", "MainCamera");
  EXPECT_EQ(Camera::main(), tagged);

  tagged->set_enabled(false);
  EXPECT_EQ(Camera::main(), tagged_later);
  // Deactivating the object takes its camera out of the running just as disabling the component
  // does. With both tagged cameras out, the untagged one is the fallback.
  tagged_later->game_object()->SetActive(false);
  EXPECT_EQ(Camera::main(), plain);
  // Tags are read at the call: retagging changes the answer at once.
  plain->game_object()->set_tag("Untagged");
  Camera* retagged = MakeCamera("Other");
  retagged->game_object()->set_tag("MainCamera");
  EXPECT_EQ(Camera::main(), retagged);
  // A destroyed camera leaves the list.
  Destroy(retagged->game_object());
  // Runs a frame between Destroy and the check, so the test does not ask for the camera to be gone
  // at once.
  world.Frame(1.f / 60);
  EXPECT_EQ(Camera::main(), plain);
}

TEST_F(Cameras, HigherDepthRendersLaterAndTiesKeepEnablingOrder) {
  Camera* front = MakeCamera("Front");
  front->depth = 5;
  Camera* back = MakeCamera("Back");
  back->depth = -1;
  Camera* also_back = MakeCamera("AlsoBack");
  also_back->depth = -1;
  // Sorted by depth -1, -1, 5. The two equal depths stay in the order they were enabled, so the
  // sort has to be stable.
  EXPECT_EQ(Camera::RenderOrder(), (std::vector<Camera*>{back, also_back, front}));
  front->game_object()->SetActive(false);
  EXPECT_EQ(Camera::RenderOrder(), (std::vector<Camera*>{back, also_back}));
}

TEST_F(Cameras, FocalLengthSetsTheFieldOfViewFromTheSensorHeight) {
  Camera* cam = MakeCamera("Look");
  cam->set_focal_length(50.f);
  // 24 mm sensor height: 2 atan(12 / 50).
  EXPECT_NEAR(cam->field_of_view, 26.9915f, 1e-3f);
  EXPECT_NEAR(cam->focal_length(), 50.f, 1e-3f);
  // The field of view depends on the sensor height as well as the focal length. With a height of
  // 36, half of it is 18 and 8 mm gives 2 atan(18 / 8), about 132 degrees.
  cam->sensor_size = Vec2(36, 36);
  cam->set_focal_length(8.f);
  EXPECT_NEAR(cam->focal_length(), 8.f, 1e-3f);
  EXPECT_NEAR(cam->field_of_view, 2.f * std::atan(18.f / 8.f) * math::kRad2Deg, 1e-3f);
}

TEST_F(Cameras, RayThroughTheScreenCentreLooksAlongForward) {
  Camera* cam = MakeCamera("Cam");
  cam->transform()->set_position(Vec3(1, 5, -3));
  cam->transform()->set_euler_angles(Vec3(30, 45, 0));
  Ray ray = cam->ScreenPointToRay(Vec2(540, 960));
  ExpectNear(ray.direction, cam->transform()->forward());
  // Rays start on the near plane, not at the camera's position, so the origin lies near_clip_plane
  // further along forward.
  ExpectNear(ray.origin, Vec3(1, 5, -3) + cam->transform()->forward() * cam->near_clip_plane);
}

TEST_F(Cameras, ScreenOriginIsBottomLeftAndRaysRoundTrip) {
  Camera* cam = MakeCamera("Cam");
  cam->transform()->set_position(Vec3(0, 2, 0));
  cam->transform()->set_euler_angles(Vec3(10, -20, 0));
  Vec3 right = cam->transform()->right(), up = cam->transform()->up();
  struct Case {
    Vec2 screen;
    float right_sign;
    float up_sign;
  };
  // One point near each corner, with the side of the centre it lies on. For (50, 100) the ray must
  // lean left and down, so both dot products are negative and the signs of -1 turn them positive.
  for (const Case& c : {Case{{1000, 1800}, 1, 1}, Case{{50, 1800}, -1, 1}, Case{{50, 100}, -1, -1},
                        Case{{1000, 100}, 1, -1}}) {
    Ray ray = cam->ScreenPointToRay(c.screen);
    EXPECT_GT(glm::dot(ray.direction, right) * c.right_sign, 0.f);
    EXPECT_GT(glm::dot(ray.direction, up) * c.up_sign, 0.f);
    // Any point on the ray projects back to the pixel it came from; 25 units is just a distance in
    // front of the camera, which the positive z confirms.
    Vec3 back = cam->WorldToScreenPoint(ray.GetPoint(25.f));
    EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
    EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
    EXPECT_GT(back.z, 0.f);
  }
  // The vertical field of view spans the screen height: the top edge is fov/2 above forward.
  Ray top = cam->ScreenPointToRay(Vec2(540, 1920));
  // The dot product is the cosine of the angle only because both vectors have unit length. x is
  // kept at the centre, 540, so that no sideways lean adds to the angle.
  float angle = std::acos(glm::dot(top.direction, cam->transform()->forward())) * math::kRad2Deg;
  EXPECT_NEAR(angle, cam->field_of_view * 0.5f, 1e-2f);
}

TEST_F(Cameras, SceneDataReadsDepthTextureFlagsByName) {
  constexpr const char* kScene = R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "components": [
      {"type": "Camera", "field_of_view": 55, "depth": 2,
       "depth_texture_mode": ["depth", "depth_normals"]}]}]})";
  // The flags are given as an array of names and combined into one value. The tag is loaded too,
  // and main() then finds the camera without further setup.
  ASSERT_TRUE(LoadSceneJson(kScene, "cam.json", *scene));
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->field_of_view, 55.f);
  EXPECT_TRUE(HasFlag(cam->depth_texture_mode, DepthTextureMode::kDepth));
  EXPECT_TRUE(HasFlag(cam->depth_texture_mode, DepthTextureMode::kDepthNormals));
  EXPECT_FALSE(HasFlag(cam->depth_texture_mode, DepthTextureMode::kMotionVectors));
}

TEST_F(Cameras, SunFollowsItsTransformAndFallsBackToTheFirstEnabledLight) {
  // The chosen sun is static, so it is cleared here and again at the end to keep one test's choice
  // out of another.
  RenderSettings::Reset();
  EXPECT_EQ(RenderSettings::sun(), nullptr);
  Light* first = scene->CreateObject("Sun1")->AddComponent<Light>();
  Light* chosen = scene->CreateObject("Sun2")->AddComponent<Light>();
  EXPECT_EQ(RenderSettings::sun(), first);
  RenderSettings::set_sun(chosen);
  EXPECT_EQ(RenderSettings::sun(), chosen);
  // A light shines along its forward axis: turning +z by 90 degrees about x points it straight
  // down.
  chosen->transform()->set_euler_angles(Vec3(90, 0, 0));
  ExpectNear(chosen->direction(), Vec3(0, -1, 0));
  chosen->set_enabled(false);
  // The choice is still set, but a disabled light is passed over in favour of the first enabled
  // one.
  EXPECT_EQ(RenderSettings::sun(), first);
  RenderSettings::Reset();
}

}  // namespace
}  // namespace eng
