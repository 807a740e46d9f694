// The stand-in advert network: loading, the overlay countdown, queued events, no-fill setting
// and the settings file.
#include "engine/services/ads.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/log.h"
#include "tests/support/recorder.h"

namespace eng {
namespace {

using test::Recorder;

// Takes rewarded, interstitial and banner adverts through load, show, poll and close, then checks
// how network settings are read from text. Poll both advances the countdown and delivers the
// callbacks, so events recorded in rec_ appear only after a poll. The settings and the count of
// open overlays are shared through AdNetwork, so the fixture saves the settings, sets a one-second
// countdown without auto-close, and restores them afterwards. The AdSettings tests need no fixture
// because they work on returned values.
class AdNetworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = AdNetwork::settings();
    AdNetworkSettings s;
    s.countdown_seconds = 1.f;
    s.auto_close = false;
    AdNetwork::Configure(s);
  }
  void TearDown() override { AdNetwork::Configure(saved_); }

  // The callbacks write to the fixture's recorder, so the order of events can be compared as one
  // string.
  void Listen(RewardedAd& ad) {
    ad.on_user_earned_reward = [this] { rec_.Add("reward"); };
    ad.on_ad_closed = [this] { rec_.Add("closed"); };
  }

  Recorder rec_;
  AdNetworkSettings saved_;
};

TEST_F(AdNetworkTest, RewardIsEarnedOnlyWhenTheCountdownRunsOut) {
  RewardedAd ad("unit");
  Listen(ad);
  ad.LoadAd(AdRequest{});
  ASSERT_TRUE(ad.IsLoaded());
  ad.Show();
  EXPECT_TRUE(ad.is_showing());
  EXPECT_TRUE(ad.IsLoaded());
  ad.Show();  // already open: no second overlay
  EXPECT_EQ(AdNetwork::open_overlays(), 1);

  ad.Poll(0.5f);
  ad.Close();  // too early: the close button is not offered yet
  // A poll of zero seconds would deliver a waiting closed event without moving the countdown, so
  // the empty record shows that the early Close queued nothing.
  ad.Poll(0.f);
  EXPECT_TRUE(ad.is_showing());
  EXPECT_EQ(rec_.Joined(), "");

  // 0.5 + 0.6 = 1.1 seconds, just past the one-second countdown.
  ad.Poll(0.6f);
  EXPECT_EQ(rec_.Joined(), "reward");
  ASSERT_TRUE(ad.can_close());
  ad.Close();
  EXPECT_EQ(AdNetwork::open_overlays(), 0);
  EXPECT_EQ(rec_.Joined(), "reward");  // the closed event waits for the next poll
  ad.Poll(0.f);
  EXPECT_EQ(rec_.Joined(), "reward closed");
  EXPECT_FALSE(ad.IsLoaded());  // shown once, never reloaded
}

TEST_F(AdNetworkTest, AutoCloseDeliversRewardThenCloseInOnePoll) {
  AdNetworkSettings s = AdNetwork::settings();
  s.auto_close = true;
  // With no countdown the reward is due at once, which makes this the strictest check that Show
  // itself calls nothing back.
  s.countdown_seconds = 0.f;
  AdNetwork::Configure(s);
  RewardedAd ad("unit");
  Listen(ad);
  ad.LoadAd(AdRequest{});
  ad.Show();
  EXPECT_EQ(rec_.Joined(), "");  // never inside Show
  ad.Poll(1.f / 60.f);
  EXPECT_EQ(rec_.Joined(), "reward closed");
  EXPECT_FALSE(ad.is_showing());
}

TEST_F(AdNetworkTest, NoneReadySettingLeavesEveryFormatUnloaded) {
  AdNetwork::set_none_ready(true);
  BannerView banner("b", AdSize::kBanner, AdPosition::kBottom);
  InterstitialAd interstitial("i");
  RewardedAd rewarded("r");
  banner.LoadAd(AdRequest{});
  interstitial.LoadAd(AdRequest{});
  rewarded.LoadAd(AdRequest{});
  EXPECT_FALSE(banner.is_loaded());
  EXPECT_FALSE(interstitial.IsLoaded());
  EXPECT_FALSE(rewarded.IsLoaded());

  // Capture starts after the three loads, so the single warning counted comes from Show.
  LogCapture log;
  interstitial.Show();
  EXPECT_FALSE(interstitial.is_showing());
  EXPECT_EQ(log.Count(LogLevel::kWarning), 1);
}

TEST_F(AdNetworkTest, FaultInACallbackIsLoggedAndLaterEventsStillArrive) {
  RewardedAd ad("unit");
  ad.on_user_earned_reward = [] { throw std::runtime_error("boom"); };
  ad.on_ad_closed = [this] { rec_.Add("closed"); };
  ad.LoadAd(AdRequest{});
  ad.Show();
  LogCapture log;
  // Two seconds pass the whole countdown in one step, so the reward callback throws inside this
  // poll. The exception must not leave Poll, or the test would end before the close is tried.
  ad.Poll(2.f);
  EXPECT_EQ(log.Count(LogLevel::kError, "boom"), 1);
  ad.Close();
  ad.Poll(0.f);
  EXPECT_EQ(rec_.Joined(), "closed");
}

TEST_F(AdNetworkTest, OverlayDestroyedWhileOpenReleasesItsCount) {
  {
    // The inner scope destroys the advert without a Close. The count is shared by all adverts, so
    // one left behind would upset later tests.
    InterstitialAd ad("i");
    ad.LoadAd(AdRequest{});
    ad.Show();
    EXPECT_EQ(AdNetwork::open_overlays(), 1);
  }
  EXPECT_EQ(AdNetwork::open_overlays(), 0);
}

TEST(AdSettings, ShippedFileLoadsWithDistinctUnitIds) {
  LogCapture log;
  AdNetworkSettings s = LoadAdNetworkSettings();
  EXPECT_EQ(log.Count(LogLevel::kError), 0);
  EXPECT_FALSE(s.banner_unit_id.empty());
  EXPECT_NE(s.banner_unit_id, s.interstitial_unit_id);
  EXPECT_NE(s.interstitial_unit_id, s.rewarded_unit_id);
  EXPECT_NE(s.rewarded_unit_id, s.test_rewarded_unit_id);
  EXPECT_FALSE(s.test);
  EXPECT_FALSE(s.none_ready);
}

TEST(AdSettings, BadValuesNameTheFileAndKey) {
  // Each row pairs a text with a piece the error must contain. A valid array and malformed text
  // give the same message, the number 1 is not taken for a boolean, and a negative countdown is
  // refused.
  const struct {
    const char* text;
    const char* key;
  } kCases[] = {
      {"[1, 2]", "not a JSON object"},
      {"{\"test\": 1}", "test"},
      {"{\"rewarded_unit_id\": false}", "rewarded_unit_id"},
      {"{\"countdown_seconds\": -1}", "countdown_seconds"},
      {"{ nope", "not a JSON object"},
  };
  for (const auto& c : kCases) {
    try {
      ParseAdNetworkSettings(c.text, "ads.json");
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("ads.json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.key), std::string::npos) << what;
    }
  }
  AdNetworkSettings s = ParseAdNetworkSettings("{\"test\": true}", "ads.json");
  EXPECT_TRUE(s.test);
  // A key left out keeps the struct's default, compared here with a fresh AdNetworkSettings so the
  // test holds if that default changes.
  EXPECT_EQ(s.countdown_seconds, AdNetworkSettings{}.countdown_seconds);
}

}  // namespace
}  // namespace eng
