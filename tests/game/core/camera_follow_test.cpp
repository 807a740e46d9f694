// CameraFollow: the trailing follow inside the road's width, the framing presets and steps with
// their clamps, the glide rule, and the hand-over to the blender's camera spot.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"
#include "game/core/CameraFollow.h"
#include "game/core/GameManager.h"
#include "support/fresh_game.h"

namespace {

using eng::Vec2;
using eng::Vec3;

// Drives a CameraFollow in a bare scene with one runner and one lens, then reads back position,
// framing and lens values. Tests steer it by moving the runner and running frames, or by raising
// the Common hub events the camera listens to. A raise changes the desired values at once, while
// the lens and the look height reach them in later frames. The fixture starts from distance (12,
// 12), look height 2, field of view 60 and speed 5, and the expected numbers build on those.
class FollowCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_ = world_.scenes().CreateEmpty();
    runner_ = scene_->CreateObject("Runner")->transform();
    eng::GameObject* go = scene_->CreateObject("Camera", nullptr, true);
    lens_ = go->AddComponent<eng::Camera>();
    lens_->field_of_view = 60.f;
    cam_ = go->AddComponent<CameraFollow>();
    cam_->owner = runner_;
    cam_->CameraDistance = Vec2(12.f, 12.f);
    cam_->LookDistance = 2.f;
    // Current and desired look height start equal, and so do the lens and desiredFOV, so no
    // framing change is pending until a test makes one.
    cam_->desiredLookDistance = 2.f;
    cam_->desiredFOV = 60.f;
    cam_->speed = 5.f;
    cam_->updateSpeed = 3.f;
    // Wake comes after the fields are filled, so the component starts with these values in place.
    scene_->Wake(go);
  }

  eng::World world_;
  FreshGameState fresh_;
  eng::Scene* scene_ = nullptr;
  eng::Transform* runner_ = nullptr;
  eng::Camera* lens_ = nullptr;
  CameraFollow* cam_ = nullptr;
};

// The runner stands at x = 8 but the camera stops at 5, the edge of its allowed width. Height
// settles at the distance 12 and z at 20 - 12 = 8; the 600 frames give the trailing movement time
// to settle.
TEST_F(FollowCamera, TrailsRunnerInsideRoadWidthWithoutTurningSideways) {
  runner_->set_position(Vec3(8.f, 0.f, 20.f));
  world_.Run(600);
  Vec3 p = cam_->transform()->position();
  EXPECT_FLOAT_EQ(p.x, 5.f);
  EXPECT_NEAR(p.y, 12.f, 0.01f);
  EXPECT_NEAR(p.z, 8.f, 0.01f);
  // The runner ends up 3 units to the side, so a forward x of zero shows that the camera does not
  // swing round to face it.
  EXPECT_NEAR(cam_->transform()->forward().x, 0.f, 1e-4f);
  EXPECT_LT(cam_->transform()->forward().y, 0.f);  // tilted down towards the runner
}

// Frame 60 is about 1 s in and still has the starting rate; frame 130 is just past 2 s.
TEST_F(FollowCamera, TrailRateBecomesSevenAfterTwoSeconds) {
  world_.Run(60);
  EXPECT_FLOAT_EQ(cam_->updateSpeed, 3.f);
  world_.Run(70);
  EXPECT_FLOAT_EQ(cam_->updateSpeed, 7.f);
}

// Ten raises push past the limits: distance stops at 15 from 12, look height at 4 from 2 and speed
// at 10 from 5, while the field of view stays at 60.
TEST_F(FollowCamera, TenGrowStepsStopAtEveryClamp) {
  for (int i = 0; i < 10; ++i) Common::OnCameraUpdate(1);
  EXPECT_EQ(cam_->CameraDistance, Vec2(15.f, 15.f));
  EXPECT_FLOAT_EQ(cam_->desiredLookDistance, 4.f);
  EXPECT_FLOAT_EQ(cam_->desiredFOV, 60.f);
  EXPECT_FLOAT_EQ(cam_->speed, 10.f);
  // The lens is already at 60, so the look height jumps to its target.
  world_.Frame(1.f / 60);
  EXPECT_FLOAT_EQ(cam_->LookDistance, 4.f);
}

TEST_F(FollowCamera, ShrinkStepAndPresets) {
  struct Case {
    int direction;
    Vec2 distance;
    float look, fov, speed;
  };
  // Starting from (12, 12), look 2, fov 60, speed 5.
  const Case cases[] = {{-1, {11.5f, 11.5f}, 1.8f, 61.f, 10.f},
                        {0, {12.f, 12.f}, 2.f, 60.f, 5.f},
                        {2, {4.f, 5.f}, 2.f, 60.f, 5.f},
                        {3, {12.f, 10.f}, 2.5f, 55.f, 5.f}};
  // Every row needs the same start. Without the reset, the row for 0 would begin from the 11.5 and
  // 61 left by the shrink step, and a value that a preset leaves alone would no longer match.
  for (const Case& c : cases) {
    cam_->CameraDistance = Vec2(12.f, 12.f);
    cam_->desiredLookDistance = 2.f;
    cam_->desiredFOV = 60.f;
    cam_->speed = 5.f;
    Common::OnCameraUpdate(c.direction);
    EXPECT_EQ(cam_->CameraDistance, c.distance) << c.direction;
    EXPECT_FLOAT_EQ(cam_->desiredLookDistance, c.look) << c.direction;
    EXPECT_FLOAT_EQ(cam_->desiredFOV, c.fov) << c.direction;
    EXPECT_FLOAT_EQ(cam_->speed, c.speed) << c.direction;
  }
}

// 4 and -2 lie just outside the handled range of -1 to 3.
TEST_F(FollowCamera, DirectionsOutsideRangeChangeNothing) {
  for (int direction : {4, -2}) {
    Common::OnCameraUpdate(direction);
    EXPECT_EQ(cam_->CameraDistance, Vec2(12.f, 12.f)) << direction;
    EXPECT_FLOAT_EQ(cam_->desiredLookDistance, 2.f) << direction;
    EXPECT_FLOAT_EQ(cam_->desiredFOV, 60.f) << direction;
    EXPECT_FLOAT_EQ(cam_->speed, 5.f) << direction;
  }
}

TEST_F(FollowCamera, FramingGlidesOnlyWhileBothValuesChange) {
  // Look height already at the preset's: the lens snaps at once.
  lens_->field_of_view = 75.f;
  // Only the lens differs here, 75 against 60, because the look height is already 2. One frame is
  // enough to finish.
  Common::OnCameraUpdate(0);
  world_.Frame(1.f / 60);
  EXPECT_FLOAT_EQ(lens_->field_of_view, 60.f);

  // Both differ: a glide, done well within 2.5 s.
  lens_->field_of_view = 75.f;
  // Look height 1 against the preset's 2.5, together with 75 against 55 for the lens, meets the
  // condition for a glide. After one frame both values must lie strictly between start and target.
  cam_->LookDistance = 1.f;
  Common::OnCameraUpdate(3);
  world_.Frame(1.f / 60);
  EXPECT_GT(lens_->field_of_view, 55.f);
  EXPECT_LT(lens_->field_of_view, 75.f);
  EXPECT_GT(cam_->LookDistance, 1.f);
  EXPECT_LT(cam_->LookDistance, 2.5f);
  world_.Run(160);
  EXPECT_FLOAT_EQ(lens_->field_of_view, 55.f);
  EXPECT_FLOAT_EQ(cam_->LookDistance, 2.5f);
}

TEST_F(FollowCamera, ChapterOneGlidesToBlenderSpotAndEndsFollow) {
  eng::Transform* spot = scene_->CreateObject("BlenderCam")->transform();
  spot->set_position(Vec3(1.f, 6.f, 40.f));
  spot->set_euler_angles(Vec3(30.f, 0.f, 0.f));
  // Chapter 0 carries no camera spot and must leave the follow running.
  Common::OnChapterCompleted(ChapterInfo(0, nullptr, nullptr));
  EXPECT_FALSE(cam_->chapterCompleted);

  Common::OnChapterCompleted(ChapterInfo(1, nullptr, spot));
  // 70 frames, a little over a second, are enough to reach the spot, and the tilt of 30 degrees is
  // taken over along with the position.
  world_.Run(70);
  Vec3 p = cam_->transform()->position();
  EXPECT_NEAR(p.x, 1.f, 1e-3f);
  EXPECT_NEAR(p.y, 6.f, 1e-3f);
  EXPECT_NEAR(p.z, 40.f, 1e-3f);
  EXPECT_NEAR(cam_->transform()->euler_angles().x, 30.f, 1e-2f);

  Common::OnCameraUpdate(2);  // clears the flag but does not restart the follow
  // The runner moves far ahead, so a follow that had resumed would pull z away from 40.
  runner_->set_position(Vec3(0.f, 0.f, 100.f));
  world_.Run(60);
  EXPECT_NEAR(cam_->transform()->position().z, 40.f, 1e-3f);
}

// The camera is the only subscriber in this fixture, so both slots must be empty once it is
// disabled. The reference to the runner is dropped as well.
TEST_F(FollowCamera, SwitchedOffLeavesTheHub) {
  cam_->set_enabled(false);
  EXPECT_TRUE(Common::OnCameraUpdate.empty());
  EXPECT_TRUE(Common::OnChapterCompleted.empty());
  EXPECT_FALSE(cam_->owner);
}

TEST_F(FollowCamera, SceneDataSetsFollowFields) {
  // Registration comes before loading because the JSON names its components by type.
  RegisterCoreTypes();
  eng::Scene* scene = world_.scenes().CreateEmpty("Game Map");
  ASSERT_TRUE(eng::LoadSceneJson(
      R"({"name": "Game Map", "objects": [{"name": "Runner"},
          {"name": "Cam", "components": [{"type": "Camera"},
            {"type": "CameraFollow", "speed": 4, "updateSpeed": 2, "desiredFOV": 70,
             "LookDistance": 1.5, "desiredLookDistance": 2.5, "owner": "Runner",
             "CameraDistance": [10, 11], "clampDist": 3}]}]})",
      "map.json", *scene));
  auto* cam = scene->Find("Cam")->GetComponent<CameraFollow>();
  ASSERT_NE(cam, nullptr);
  EXPECT_FLOAT_EQ(cam->speed, 4.f);
  EXPECT_FLOAT_EQ(cam->updateSpeed, 2.f);
  EXPECT_FLOAT_EQ(cam->desiredFOV, 70.f);
  EXPECT_FLOAT_EQ(cam->LookDistance, 1.5f);
  EXPECT_FLOAT_EQ(cam->desiredLookDistance, 2.5f);
  // The fixture's own scene also has a "Runner"; the reference must resolve to the one in the
  // loaded scene.
  EXPECT_EQ(cam->owner.get(), scene->Find("Runner")->transform());
  EXPECT_EQ(cam->CameraDistance, Vec2(10.f, 11.f));
  EXPECT_FLOAT_EQ(cam->clampDist, 3.f);
  // These two references are not in the JSON; the component finds them on its own object.
  EXPECT_EQ(cam->cameraTr.get(), cam->transform());
  EXPECT_EQ(cam->_camera.get(), scene->Find("Cam")->GetComponent<eng::Camera>());
}

}  // namespace
