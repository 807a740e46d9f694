// AdManager: interstitial and rewarded calls, callbacks at the frame point, one advert of each
// per manager.
#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"
#include "game/services/AdManager.h"
#include "tests/support/recorder.h"

namespace {

using eng::test::Recorder;

constexpr float kDt = 1.f / 60.f;

// The advert network's settings are shared by the whole program, so they are saved before each
// test and put back after it. Tests create a manager with Make, pass it callbacks from Note and
// read from the recorder which ones ran and in what order.
class AdManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = eng::AdNetwork::settings();
    eng::AdNetworkSettings s = saved_;
    // Half a second is 30 frames of kDt. A run of 40 frames therefore gets past the countdown and
    // the closing, while a run of 10 stays inside it.
    s.countdown_seconds = 0.5f;
    s.auto_close = true;
    s.none_ready = false;
    eng::AdNetwork::Configure(s);
  }
  void TearDown() override { eng::AdNetwork::Configure(saved_); }

  // The flag has to be set before the frame, because Start picks the unit ids when it requests the
  // adverts.
  AdManager* Make(bool test = false) {
    auto* m = scene_->CreateObject("Ads")->AddComponent<AdManager>();
    m->test = test;
    world_.Frame(kDt);  // Start requests the adverts
    return m;
  }
  // The text is captured by value, since the callback may run many frames after this call has
  // returned.
  std::function<void()> Note(const std::string& s) {
    return [this, s] { rec_.Add(s); };
  }

  eng::AdNetworkSettings saved_;
  eng::World world_;
  // Must stay below world_: members are initialised in the order of declaration, and this one uses
  // the world.
  eng::Scene* scene_ = world_.scenes().CreateEmpty();
  Recorder rec_;
};

TEST_F(AdManagerTest, InstanceIsSetWhenCreatedAndAdvertsRequestedAtStart) {
  auto* m = scene_->CreateObject("Ads")->AddComponent<AdManager>();
  EXPECT_EQ(AdManager::Instance, m);
  EXPECT_EQ(m->interstitial(), nullptr);
  world_.Frame(kDt);
  ASSERT_NE(m->banner(), nullptr);
  EXPECT_TRUE(m->banner()->is_loaded());
  EXPECT_EQ(m->banner()->position(), eng::AdPosition::kBottom);
  EXPECT_TRUE(m->interstitial()->IsLoaded());
  EXPECT_TRUE(m->rewarded()->IsLoaded());
}

TEST_F(AdManagerTest, TestFlagPicksTheTestUnitIds) {
  const auto& s = eng::AdNetwork::settings();
  for (bool test : {false, true}) {
    AdManager* m = Make(test);
    EXPECT_EQ(m->banner()->unit_id(), test ? s.test_banner_unit_id : s.banner_unit_id);
    EXPECT_EQ(m->interstitial()->unit_id(),
              test ? s.test_interstitial_unit_id : s.interstitial_unit_id);
    EXPECT_EQ(m->rewarded()->unit_id(), test ? s.test_rewarded_unit_id : s.rewarded_unit_id);
  }
}

TEST_F(AdManagerTest, InterstitialNotReadyRunsCallbackBeforeReturning) {
  // Set before Make, so it already holds when Start requests the adverts.
  eng::AdNetwork::set_none_ready(true);
  AdManager* m = Make();
  m->GecisReklamiCagir(Note("gecis"));
  EXPECT_EQ(rec_.Joined(), "gecis");
  EXPECT_FALSE(m->Gecis);
}

TEST_F(AdManagerTest, FirstInterstitialShowsSecondRunsAtOnce) {
  AdManager* m = Make();
  m->GecisReklamiCagir(Note("first"));
  EXPECT_TRUE(m->interstitial()->is_showing());
  EXPECT_EQ(rec_.Joined(), "");
  world_.Run(40, kDt);  // countdown ends, the overlay closes, the event arrives in Update
  EXPECT_EQ(rec_.Joined(), "first");
  EXPECT_FALSE(m->Gecis);

  m->GecisReklamiCagir(Note("second"));
  EXPECT_EQ(rec_.Joined(), "first second");
  // The first advert is over, and more frames must not deliver its callback a second time.
  world_.Run(40, kDt);
  EXPECT_EQ(rec_.Count("first"), 1);
}

TEST_F(AdManagerTest, InterstitialCallbackMayAskForAnother) {
  AdManager* m = Make();
  m->GecisReklamiCagir([&] {
    rec_.Add("closed");
    // The manager's one advert has been used, so this inner request runs its callback at once,
    // while the outer callback is still running.
    m->GecisReklamiCagir(Note("again"));
  });
  world_.Run(40, kDt);
  EXPECT_EQ(rec_.Joined(), "closed again");
}

// Unlike the interstitial, a rewarded request with nothing to show drops its callback, so a caller
// cannot count on being called back.
TEST_F(AdManagerTest, RewardedNotReadyNeverPays) {
  eng::AdNetwork::set_none_ready(true);
  AdManager* m = Make();
  m->OdulluReklamiCagir(Note("paid"));
  world_.Run(60, kDt);
  EXPECT_EQ(rec_.Joined(), "");
  EXPECT_FALSE(m->Odul);
}

TEST_F(AdManagerTest, SecondRewardedWhileOpenReplacesTheCallback) {
  AdManager* m = Make();
  m->OdulluReklamiCagir(Note("older"));
  // 10 frames are about 0.17 s of the 0.5 s countdown, so the second request arrives while the
  // advert is still open.
  world_.Run(10, kDt);
  m->OdulluReklamiCagir(Note("newer"));
  world_.Run(40, kDt);
  EXPECT_EQ(rec_.Joined(), "newer");
  EXPECT_TRUE(m->Odul);  // stays stored after paying

  m->OdulluReklamiCagir(Note("after"));  // shown once: no longer loaded
  world_.Run(40, kDt);
  EXPECT_EQ(rec_.Joined(), "newer");
}

TEST_F(AdManagerTest, ClosingRewardedEarlyPaysNothing) {
  eng::AdNetworkSettings s = eng::AdNetwork::settings();
  s.auto_close = false;
  eng::AdNetwork::Configure(s);
  AdManager* m = Make();
  m->OdulluReklamiCagir(Note("paid"));
  // Still inside the countdown, so the Close below leaves the advert showing.
  world_.Run(10, kDt);
  m->rewarded()->Close();  // offered only after the countdown
  world_.Run(1, kDt);
  EXPECT_TRUE(m->rewarded()->is_showing());
  EXPECT_EQ(rec_.Joined(), "");
}

}  // namespace
