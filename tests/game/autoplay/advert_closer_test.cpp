// The bots close a full-screen advert by its button when nothing else will (the browser's
// adverts wait for a player's tap), also when their taps reach the game a couple of frames late.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/services/ads.h"
#include "game/autoplay/Autoplay.h"
#include "game/autoplay/CafeVisit.h"
#include "tests/support/game_fixture.h"

namespace {

struct Delayed {
  eng::PointerKind kind;
  float x, y;
  int due;
};

struct AdvertTap : game_test::GameTest {
  eng::AdNetworkSettings saved = eng::AdNetwork::settings();
  std::unique_ptr<eng::InterstitialAd> ad;
  bool closed = false;
  void SetUp() override {
    eng::AdNetworkSettings s = saved;
    s.countdown_seconds = 0.5f;
    s.auto_close = false;
    s.none_ready = false;
    eng::AdNetwork::Configure(s);
  }
  void ShowAdvert() {
    closed = false;
    ad = std::make_unique<eng::InterstitialAd>("unit");
    ad->on_ad_closed = [this] { closed = true; };
    ad->LoadAd(eng::AdRequest{});
    ad->Show();
  }
  void TearDown() override {
    ad.reset();
    eng::AdNetwork::Configure(saved);
  }
};

TEST_F(AdvertTap, BothBotsCloseAnAdvertThatWaitsForATapWithOrWithoutLatency) {
  for (const int latency : {0, 2}) {
    for (const std::string bot : {"level", "cafe"}) {
      SCOPED_TRACE(bot + " bot, " + std::to_string(latency) + " frames late");
      ShowAdvert();
      std::deque<Delayed> page;
      int frame = 0;
      auto sink = [&](eng::PointerKind kind, float x, float y) {
        page.push_back({kind, x, y, frame + latency});
      };
      Autoplay level;
      CafeVisit cafe;
      if (latency > 0) {
        level.set_pointer_sink(sink);
        cafe.set_pointer_sink(sink);
      }
      for (; frame < 180 && !closed; ++frame) {
        while (!page.empty() && page.front().due <= frame) {
          world.input().PushPointer(page.front().kind, page.front().x, page.front().y);
          page.pop_front();
        }
        if (bot == "level")
          level.Step(world);
        else
          cafe.Step(world);
        ad->Poll(1.f / 60.f);
        world.Frame(1.f / 60.f);
      }
      EXPECT_TRUE(closed);
      EXPECT_FALSE(ad->is_showing());
      // Not before the button showed and the bot had a moment to read the card.
      EXPECT_GT(frame, 30);
    }
  }
}

}  // namespace
