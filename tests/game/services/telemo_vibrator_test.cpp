// TelemoManager's analytics start-up and Vibrator's requests.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/vibration.h"
#include "engine/world/world.h"
#include "game/services/TelemoManager.h"
#include "game/services/Vibrator.h"

namespace {

// Each test sets a static service to a known state, runs the component or the static call in a
// real world, and reads back what was logged, kept or sent. The simulated status, the check length
// and the vibration record are static, so they outlive a test and are put back by hand. The
// fixture restores only the status.
class TelemoManagerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    eng::AnalyticsApp::set_simulated_status(eng::DependencyStatus::kAvailable);
  }
  eng::World world_;
  eng::Scene* scene_ = world_.scenes().CreateEmpty();
};

TEST_F(TelemoManagerTest, KeepsTheDefaultAppWhenAvailable) {
  eng::LogCapture log;
  auto* t = scene_->CreateObject("Telemo")->AddComponent<TelemoManager>();
  // The check takes time of its own, so app() and the log are read only after this wait.
  t->WaitForStartUp();
  EXPECT_EQ(t->app(), eng::AnalyticsApp::DefaultInstance());
  EXPECT_EQ(log.Count(eng::LogLevel::kError), 0);
}

TEST_F(TelemoManagerTest, LogsTheStatusNameWhenUnavailable) {
  eng::AnalyticsApp::set_simulated_status(eng::DependencyStatus::kUnavailableUpdating);
  eng::LogCapture log;
  auto* t = scene_->CreateObject("Telemo")->AddComponent<TelemoManager>();
  t->WaitForStartUp();
  EXPECT_EQ(t->app(), nullptr);
  EXPECT_EQ(log.Count(eng::LogLevel::kError, "UnavailableUpdating"), 1);
}

TEST_F(TelemoManagerTest, DestroyWaitsForTheCheckToFinish) {
  eng::AnalyticsApp::set_simulated_status(eng::DependencyStatus::kUnavailableMissing);
  // A check of 30 ms is long enough for the destroy to be asked for while it still runs.
  eng::AnalyticsApp::set_check_milliseconds(30);
  eng::LogCapture log;
  auto* t = scene_->CreateObject("Telemo")->AddComponent<TelemoManager>();
  eng::Destroy(t->game_object());
  world_.Frame(1.f / 60.f);  // the component goes at the end of this frame
  // TearDown does not touch the check length, so it is set here for the tests that follow.
  eng::AnalyticsApp::set_check_milliseconds(5);
  // The step has run by the time the component is gone, never against freed memory later.
  EXPECT_EQ(log.Count(eng::LogLevel::kError, "UnavailableMissing"), 1);
}

TEST(VibratorTest, RequestsReachTheVibrationServiceWithTheFrameClock) {
  eng::Vibration::Reset();
  eng::World world;
  world.scenes().CreateEmpty();
  Vibrator::Vibrate(100);
  world.Run(6);  // 0.1 s later: past the gap
  Vibrator::Vibrate(100);
  for (int f = 0; f < 30; ++f) {
    Vibrator::Vibrate(1);
    world.Frame(1.f / 60.f);
  }
  // 2 + 30 = 32: a request is counted even when it is not passed on.
  EXPECT_EQ(eng::Vibration::requested_count(), 32);
  ASSERT_GE(eng::Vibration::sent().size(), 2u);
  EXPECT_EQ(eng::Vibration::sent()[0], 100);
  EXPECT_EQ(eng::Vibration::sent()[1], 100);
  // The two 100s come first, so fewer than 14 of the 30 requests made a frame apart got through.
  EXPECT_LT(eng::Vibration::sent().size(), 16u);
  eng::Vibration::Reset();
}

}  // namespace
