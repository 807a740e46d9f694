// The café's presentation: the follow camera's active and idle modes and its near/far toggle, the
// sky and sun, the sound player's hook, the bobbing water and the preview rig's limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/time/time.h"
#include "engine/world/world.h"
#include "game/cafe/BeachSky.h"
#include "game/cafe/CameraDepthTextureMode.h"
#include "game/cafe/CameraFollowBeach.h"
#include "game/cafe/Look.h"
#include "game/cafe/SoundManager2.h"
#include "game/cafe/WaterBob.h"
#include "game/cafe/cafe_links.h"
#include "tests/support/game_fixture.h"

namespace {

using eng::GameObject;
using eng::Handle;
using eng::Vec3;

// Runs the café's presentation components in a live world and checks them through their public
// fields and the engine's global settings. Time moves only when a test asks for frames, in steps
// of 1/60 s, and input is queued before the frame that reads it. Where a component needs its
// fields before it wakes, its object is created inactive, filled in and then switched on. The
// sound hooks and render settings are static and outlive a test, so they have to be cleared before
// the next one.
constexpr float kDt = 1.f / 60;

// The camera pointers stay null until BuildCamera has run, so Active, Idle and MovedFrames may be
// called only after it.
class CafeView : public game_test::GameTest {
 protected:
  void TearDown() override {
    SoundManager2::OnPlaySound = nullptr;
    CafeSoundHook = nullptr;
    eng::RenderSettings::Reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kDt);
  }
  // Adding a half rounds to the nearest frame. Plain truncation could lose one when the division
  // lands just under a whole number; 1.8 s gives 108 frames.
  void Seconds(float s) { Frames(int(s / kDt + 0.5f)); }
  void Press() { world.input().PushPointer(eng::PointerKind::kDown, 200.f, 400.f); }
  void Release() { world.input().PushPointer(eng::PointerKind::kUp, 200.f, 400.f); }

  // The object stays inactive until the owner and both offsets are set, so the component first
  // wakes with them in place. The frame at the end lets it start, and counts towards the times the
  // tests measure.
  CameraFollowBeach* BuildCamera() {
    barista = scene->CreateObject("Barista")->transform();
    GameObject* cam = scene->CreateObject("CafeCamera");
    cam->SetActive(false);
    follow = cam->AddComponent<CameraFollowBeach>();
    follow->owner = Handle<eng::Transform>(barista);
    follow->Camera3DDistance = kFar;
    follow->NearCamera3DDistance = kNear;
    cam->SetActive(true);
    Frames(1);
    return follow;
  }
  // A mode is recognised by both of its values together, so a switch that changes only one of them
  // reads as neither active nor idle.
  bool Active() const { return follow->timePercent == 1.f && follow->updateSpeed == 3.f; }
  bool Idle() const { return follow->timePercent == 30.f && follow->updateSpeed == 10.f; }
  // Frames out of n on which the camera moved while the barista keeps walking.
  int MovedFrames(int n) {
    int moved = 0;
    for (int i = 0; i < n; ++i) {
      // The barista has to walk on each frame: a camera that had already caught up would stand
      // still and be counted as not updating.
      barista->set_position(barista->position() + Vec3(0.05f, 0.f, 0.f));
      const Vec3 before = follow->transform()->position();
      Frames(1);
      moved += follow->transform()->position() != before;
    }
    return moved;
  }

  static constexpr Vec3 kFar{0.f, 8.f, -8.f};
  static constexpr Vec3 kNear{0.f, 4.f, -3.f};
  eng::Transform* barista = nullptr;
  CameraFollowBeach* follow = nullptr;
};

TEST_F(CafeView, CameraFollowsEveryFrameUntilIdleThenOneFrameInThirty) {
  BuildCamera();
  EXPECT_EQ(eng::Time::target_frame_rate(), 60);
  Seconds(1.8f);
  EXPECT_TRUE(Active()) << "idle only 2 s after the scene starts";
  // The start-up frame, 108 frames and these five come to 114, or 1.9 s, still short of the switch
  // at 2 s. The next 18 frames carry the clock past it, to 2.2 s.
  EXPECT_EQ(MovedFrames(5), 5);
  Seconds(0.3f);
  EXPECT_TRUE(Idle());
  // One update in thirty gives three in 90 frames, wherever in the cycle of thirty the count
  // begins.
  EXPECT_EQ(MovedFrames(90), 3);
  // Idle still reaches the barista: a larger blend on the frames it moves.
  Seconds(20.f);
  // The barista has stood still for those 20 s, so about 40 idle updates must have closed the gap.
  // The three axis errors are added up and compared with one small limit.
  const Vec3 gap = follow->transform()->position() - (barista->position() + kFar);
  EXPECT_LT(std::abs(gap.x) + std::abs(gap.y) + std::abs(gap.z), 0.05f);
}

TEST_F(CafeView, TouchKeepsTheCameraActiveAndReleaseSchedulesIdleOnceASecondLater) {
  BuildCamera();
  Seconds(2.5f);
  ASSERT_TRUE(Idle());
  Press();
  Frames(1);
  EXPECT_TRUE(Active());
  Seconds(3.f);
  EXPECT_TRUE(Active()) << "held";
  Release();
  // The checks at 0.9 s and 1.1 s after the release bracket the one-second delay from both sides.
  Seconds(0.9f);
  EXPECT_TRUE(Active());
  Seconds(0.2f);
  EXPECT_TRUE(Idle());

  // A new touch within the second cancels the pending idle switch.
  Press();
  Frames(1);
  Release();
  Seconds(0.5f);
  Press();
  // The first release would have brought idle 1 s after it, which is 0.5 s into this hold. Holding
  // for 1.5 s goes well past that moment, so a timer left running would show.
  Seconds(1.5f);
  EXPECT_TRUE(Active());
  Release();
  Seconds(1.1f);
  EXPECT_TRUE(Idle());
}

TEST_F(CafeView, NearFarToggleSwitchesOffsetsAndWakesTheCamera) {
  std::vector<int> sounds;
  // The hook refers to a local vector that is gone once the test returns, so TearDown must clear
  // it before another sound is played.
  SoundManager2::OnPlaySound = [&](int i, bool) { sounds.push_back(i); };
  BuildCamera();
  Seconds(2.5f);
  ASSERT_TRUE(Idle());
  follow->CameraToggle();
  EXPECT_TRUE(Active());
  EXPECT_EQ(follow->Camera3DDistance, kNear);
  // Longer than the one-second delay after a release, yet no release was pushed, so nothing may
  // bring idle back.
  Seconds(1.5f);
  EXPECT_TRUE(Active()) << "the toggle cancels idle; only a release schedules it again";
  follow->CameraToggle();
  EXPECT_EQ(follow->Camera3DDistance, kFar);
  EXPECT_EQ(sounds,
            (std::vector<int>{int(BeachSound::kCameraToggle), int(BeachSound::kCameraToggle)}));
}

TEST_F(CafeView, SkyPicksAMaterialAndTurnsTheSunForItsTimeOfDay) {
  GameObject* host = scene->CreateObject("Sky");
  host->SetActive(false);
  auto* sky = host->AddComponent<BeachSky>();
  for (int i = 0; i < 4; ++i) sky->materials.push_back(std::make_shared<eng::Material>());
  sky->gunBatimindanOnceDenOnce = Vec3(50.f, 30.f, 0.f);
  sky->gunBatimindanOnce = Vec3(25.f, 60.f, 0.f);
  sky->gunBatimi = Vec3(8.f, 90.f, 0.f);
  eng::Transform* sun = scene->CreateObject("Sun")->transform();
  const Vec3 placed(70.f, 10.f, 0.f);
  sun->set_euler_angles(placed);
  sky->Sun = Handle<eng::Transform>(sun);
  host->SetActive(true);
  Frames(1);
  const auto& m = sky->materials;
  // The start may pick whichever material it likes, so only membership in the list is checked
  // here; ApplySky is checked index by index below.
  EXPECT_NE(std::find(m.begin(), m.end(), eng::RenderSettings::skybox()), m.end());

  // Index 0 leaves the sun as the scene placed it, and 1 to 3 turn it to the matching field.
  const Vec3 expected[] = {placed, sky->gunBatimindanOnceDenOnce, sky->gunBatimindanOnce,
                           sky->gunBatimi};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // Put back for each round, or index 0 would be measured against the angles left by whatever
    // ran before it.
    sun->set_euler_angles(placed);
    sky->ApplySky(i);
    EXPECT_EQ(eng::RenderSettings::skybox(), m[size_t(i)]);
    const Vec3 d = sun->euler_angles() - expected[i];
    EXPECT_LT(std::abs(d.x) + std::abs(d.y) + std::abs(d.z), 0.01f);
  }
}

// Kept at file scope because the observer lambda captures nothing and so cannot reach a local of
// the test.
std::vector<int> g_heard;

TEST_F(CafeView, LastSoundPlayerStartedOwnsTheHookAndGreetsOnce) {
  g_heard.clear();
  SoundManager2::observer = [](int i, bool) { g_heard.push_back(i); };
  // The first player has a source for every slot, the second none: an error names the second.
  GameObject* full = scene->CreateObject("Sound1");
  auto* first = full->AddComponent<SoundManager2>();
  for (int i = 0; i < kBeachSoundCount; ++i)
    first->Sesler.emplace_back(full->AddComponent<eng::AudioSource>());
  // The first player must start in a frame of its own, so that the second is surely the later one
  // to take the hook.
  Frames(1);
  auto* second = scene->CreateObject("Sound2")->AddComponent<SoundManager2>();
  eng::LogCapture log;
  Frames(1);
  EXPECT_EQ(g_heard, (std::vector<int>{int(BeachSound::kWelcome), int(BeachSound::kWelcome)}));
  SoundManager2::Play(BeachSound::kCupSold, true);
  EXPECT_TRUE(log.Contains("Seslerin Bu indexi Bos :3"));
  // Taken as a baseline, since the second player has logged errors by now; the check below asks
  // only that no more are added.
  const int errors = log.Count(eng::LogLevel::kError);
  scene->Destroy(second->game_object());
  Frames(1);
  SoundManager2::Play(BeachSound::kCupSold, true);  // a gone player's hook plays nothing
  EXPECT_EQ(log.Count(eng::LogLevel::kError), errors);
  // TearDown does not reset the observer, so the test has to.
  SoundManager2::observer = nullptr;
}

TEST_F(CafeView, WaterBobsWithinItsHeightAroundWhereItFloats) {
  GameObject* buoy = scene->CreateObject("Buoy");
  buoy->transform()->set_position(Vec3(3.f, 0.5f, 9.f));
  buoy->SetActive(false);
  auto* bob = buoy->AddComponent<WaterBob>();
  bob->height = 0.2f;
  bob->period = 2.f;
  buoy->SetActive(true);
  float lo = 1e9f, hi = -1e9f;
  // 240 frames are 4 s, two whole periods of 2 s, so both ends of the swing from 0.3 to 0.7 are
  // passed.
  for (int i = 0; i < 240; ++i) {
    Frames(1);
    const Vec3 p = buoy->transform()->position();
    EXPECT_FLOAT_EQ(p.x, 3.f);
    EXPECT_FLOAT_EQ(p.z, 9.f);
    lo = std::min(lo, p.y);
    hi = std::max(hi, p.y);
  }
  EXPECT_GE(lo, 0.5f - 0.2f - 1e-4f);
  EXPECT_LE(hi, 0.5f + 0.2f + 1e-4f);
  EXPECT_GT(hi - lo, 0.3f) << "a full period in 4 s bobs nearly the whole height both ways";
}

TEST_F(CafeView, DepthTextureModeReachesTheCameraBesideIt) {
  GameObject* cam = scene->CreateObject("Cam");
  cam->SetActive(false);
  auto* camera = cam->AddComponent<eng::Camera>();
  // Two flags are combined to show that the whole mask is handed over, not just one bit.
  cam->AddComponent<CameraDepthTextureMode>()->depthTextureMode =
      eng::DepthTextureMode::kDepth | eng::DepthTextureMode::kDepthNormals;
  cam->SetActive(true);
  EXPECT_EQ(camera->depth_texture_mode,
            eng::DepthTextureMode::kDepth | eng::DepthTextureMode::kDepthNormals);
}

TEST_F(CafeView, PreviewRigKeepsItsZoomAndHeightInRange) {
  GameObject* rig = scene->CreateObject("Rig");
  auto* look = rig->AddComponent<Look>();
  look->camera = Handle<eng::Camera>(rig->AddComponent<eng::Camera>());
  Frames(1);
  for (int i = 0; i < 10; ++i) {
    world.input().PushWheel(1.f);
    Frames(1);
  }
  // smoothDist is the wanted distance and stops exactly at its limit. The focal length eases after
  // it, which is why that is checked with a tolerance after 3 s.
  EXPECT_FLOAT_EQ(look->smoothDist, Look::kMaxDist);
  for (int i = 0; i < 10; ++i) {
    world.input().PushWheel(-1.f);
    Frames(1);
  }
  EXPECT_FLOAT_EQ(look->smoothDist, Look::kMinDist);
  Seconds(3.f);
  EXPECT_NEAR(look->camera->focal_length(), Look::kMinDist, 0.1f);

  // Up steps only while the height is below 10. The height only nears each wanted value, so the
  // step to 11 is still taken from just under 10, and none after it.
  for (int i = 0; i < 14; ++i) {
    world.input().PushKey(eng::Key::kUp, true);
    Frames(1);
    // Each round is one fresh press, followed by 2 s for the height to settle near the new target
    // before the next.
    world.input().PushKey(eng::Key::kUp, false);
    Seconds(2.f);
  }
  EXPECT_FLOAT_EQ(look->smoothUp, Look::kMaxUp + 1.f);
  EXPECT_NEAR(rig->transform()->local_position().y, look->upDistance, 1e-4f);
  world.input().PushKey(eng::Key::k1, true);
  Frames(1);
  EXPECT_FALSE(look->camera->enabled());
  // No release is pushed for the first key. The rig must also go on reading keys while its camera
  // is disabled, or this one could not switch it back on.
  world.input().PushKey(eng::Key::k2, true);
  Frames(1);
  EXPECT_TRUE(look->camera->enabled());
}

}  // namespace
