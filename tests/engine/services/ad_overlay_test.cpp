// The drawn adverts: the pointer held from the game while a full-screen advert shows, the
// countdown before the close button, the banner strip, and the overlay drawn over the game's UI.
#include "engine/services/ad_overlay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/ads.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_draw.h"
#include "engine/world/world.h"
#include "tests/support/recorder.h"

namespace eng {
namespace {

using test::Recorder;
using test::RecordingComponent;

constexpr float kDt = 1.f / 60.f;

class AdOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = AdNetwork::settings();
    AdNetworkSettings s;
    s.countdown_seconds = 1.f;
    s.auto_close = false;
    AdNetwork::Configure(s);
    Screen::SetSize(1080, 1920);
    scene_ = world_.scenes().CreateEmpty();
    // What the game sees of the pointer, every Update.
    auto* probe = scene_->CreateObject("Probe")->AddComponent<RecordingComponent>(&rec_, "p");
    probe->on_update = [this] {
      if (Input::pointer_down()) rec_.Add("down");
      if (Input::pointer_held()) rec_.Add("held");
      if (Input::pointer_up()) rec_.Add("up");
      // The owner polls, as the game's advert manager does.
      if (ad_) ad_->Poll(Time::delta_time());
    };
    // A full-screen game button under every press.
    GameObject* ui = scene_->CreateObject("UI");
    ui->AddComponent<Canvas>();
    GameObject* button = scene_->CreateObject("Button", ui->transform());
    auto* rt = button->AddComponent<RectTransform>();
    rt->anchor_min = {0, 0};
    rt->anchor_max = {1, 1};
    rt->size_delta = {0, 0};
    button->AddComponent<Image>();
    button->AddComponent<Button>()->AddListener([this] { rec_.Add("click"); });
    world_.Frame(kDt);
  }
  void TearDown() override {
    ad_.reset();
    AdNetwork::Configure(saved_);
  }

  void Play(const std::string& script) {
    std::string error;
    auto parsed = ScriptedInput::Parse(script, &error);
    ASSERT_TRUE(parsed) << error;
    world_.input().Attach(std::move(*parsed));
  }
  void Tap(Vec2 p) {
    char line[64];
    std::snprintf(line, sizeof line, "0 tap %g %g\n", p.x, p.y);
    Play(line);
    world_.Run(2, kDt);  // the up of a tap inside one frame is seen the frame after
  }
  void Run(float seconds) { world_.Run(int(seconds / kDt + 0.5f), kDt); }
  std::string Seen() {
    std::string out;
    for (const std::string& l : rec_.lines)
      if (l.rfind("p.", 0) != 0) out += (out.empty() ? "" : " ") + l;
    rec_.Clear();
    return out;
  }
  void ShowInterstitial() {
    ad_ = std::make_unique<InterstitialAd>("unit");
    ad_->on_ad_closed = [this] { rec_.Add("closed"); };
    ad_->LoadAd(AdRequest{});
    ad_->Show();
  }
  Vec2 CloseCentre() { return overlay().close_rect().center(); }
  AdOverlay& overlay() { return world_.ad_overlay(); }

  Recorder rec_;  // outlives the world, whose teardown still records
  AdNetworkSettings saved_;
  World world_;
  Scene* scene_ = nullptr;
  std::unique_ptr<FullScreenAd> ad_;
};

TEST_F(AdOverlayTest, GameGetsNoPointerWhileShowingAndAgainAfterClose) {
  ShowInterstitial();
  Play("0 hold 540 960 0.2\n");
  Run(0.4f);
  EXPECT_EQ(Seen(), "");  // no down, held, up or click
  Run(1.f);               // countdown over
  ASSERT_TRUE(overlay().close_visible());
  Tap(CloseCentre());
  Run(0.1f);
  EXPECT_FALSE(ad_->is_showing());
  EXPECT_EQ(Seen(), "closed");  // the close tap itself never reaches the game
  EXPECT_FALSE(overlay().full_screen_visible());

  Play("0 tap 540 960\n");
  Run(0.1f);
  EXPECT_EQ(Seen(), "down held click up");
}

TEST_F(AdOverlayTest, PressHeldWhenTheAdvertClosesStaysHiddenUntilItEnds) {
  ShowInterstitial();
  Run(1.1f);
  ASSERT_TRUE(ad_->can_close());
  Play("0 down 540 960\n");
  Run(0.1f);
  ad_->Close();  // e.g. closed by the owner while the finger is still down
  Run(0.2f);
  Play("0 up 540 960\n0.1 down 540 960\n0.2 up 540 960\n");
  Run(0.4f);
  // One press, seen whole from its down; the old one's held and up never show.
  const std::string seen = Seen();
  EXPECT_EQ(seen.rfind("closed down held", 0), 0u) << seen;
  EXPECT_EQ(seen.find("up"), seen.size() - 2) << seen;
  EXPECT_EQ(seen.find("click"), seen.size() - std::string("click up").size()) << seen;
}

TEST_F(AdOverlayTest, NewPressInTheFrameTheHeldOneEndsIsSeenWithoutTheOldUp) {
  InputState& input = world_.input();
  input.PushPointer(PointerKind::kDown, 10, 10);
  input.BeginFrame(0.0);
  input.HoldPointer(true);
  input.PushPointer(PointerKind::kUp, 10, 10);
  input.PushPointer(PointerKind::kDown, 20, 20);
  input.BeginFrame(0.1);
  input.HoldPointer(false);
  EXPECT_TRUE(input.pointer_down());
  EXPECT_TRUE(input.pointer_held());
  EXPECT_FALSE(input.pointer_up());
}

TEST_F(AdOverlayTest, CountdownGatesTheCloseButton) {
  ShowInterstitial();
  world_.Frame(kDt);
  EXPECT_TRUE(overlay().full_screen_visible());
  EXPECT_FALSE(overlay().close_visible());
  EXPECT_EQ(overlay().card_status(), "Close in 1");
  const Vec2 close = CloseCentre();
  Run(0.5f);
  Tap(close);  // too early: nothing is there to tap
  Run(0.1f);
  EXPECT_TRUE(ad_->is_showing());
  EXPECT_FALSE(overlay().close_visible());
  Run(0.5f);
  EXPECT_TRUE(overlay().close_visible());
  // Down on the button but up elsewhere is no tap.
  char script[96];
  std::snprintf(script, sizeof script, "0 down %g %g\n0.05 up 10 10\n", close.x, close.y);
  Play(script);
  Run(0.1f);
  EXPECT_TRUE(ad_->is_showing());
  Tap(close);
  EXPECT_FALSE(ad_->is_showing());
}

TEST_F(AdOverlayTest, RewardedCardSaysItPaysOnceWatched) {
  auto rewarded = std::make_unique<RewardedAd>("unit");
  rewarded->on_user_earned_reward = [this] { rec_.Add("reward"); };
  rewarded->LoadAd(AdRequest{});
  rewarded->Show();
  ad_ = std::move(rewarded);
  world_.Frame(kDt);
  EXPECT_EQ(overlay().card_status(), "Reward in 1");
  EXPECT_FALSE(overlay().card_title().empty());
  Run(1.1f);
  EXPECT_EQ(overlay().card_status(), "Reward earned!");
  EXPECT_TRUE(overlay().close_visible());
  EXPECT_EQ(Seen(), "reward");
}

TEST_F(AdOverlayTest, AutoCloseNeedsNoTap) {
  AdNetwork::set_auto_close(true);
  ShowInterstitial();
  Run(1.2f);
  EXPECT_FALSE(ad_->is_showing());
  EXPECT_FALSE(overlay().full_screen_visible());
  EXPECT_EQ(Seen(), "closed");
}

TEST_F(AdOverlayTest, BannerIsABottomStripWhileLoadedAndNotHidden) {
  auto banner = std::make_unique<BannerView>("b", AdSize::kBanner, AdPosition::kBottom);
  world_.Frame(kDt);
  EXPECT_FALSE(overlay().banner_visible());  // not loaded yet
  banner->LoadAd(AdRequest{});
  world_.Frame(kDt);
  ASSERT_TRUE(overlay().banner_visible());
  const Rect r = overlay().banner_rect();
  EXPECT_FLOAT_EQ(r.x, 0.f);
  EXPECT_FLOAT_EQ(r.y, 0.f);
  EXPECT_FLOAT_EQ(r.width, 1080.f);
  EXPECT_NEAR(r.height, 1080.f * 50.f / 320.f, 0.01f);

  banner->Hide();
  world_.Frame(kDt);
  EXPECT_FALSE(overlay().banner_visible());
  banner->Show();
  world_.Frame(kDt);
  EXPECT_TRUE(overlay().banner_visible());
  banner.reset();  // the scene that owned it went away
  world_.Frame(kDt);
  EXPECT_FALSE(overlay().banner_visible());
}

TEST_F(AdOverlayTest, BannerScalesWithTheScreenWidth) {
  Screen::SetSize(720, 1600);
  BannerView banner("b", AdSize::kBanner, AdPosition::kBottom);
  banner.LoadAd(AdRequest{});
  world_.Frame(kDt);
  const Rect r = overlay().banner_rect();
  EXPECT_FLOAT_EQ(r.width, 720.f);
  EXPECT_NEAR(r.height, 720.f * 50.f / 320.f, 0.01f);
  Screen::SetSize(1080, 1920);
}

TEST_F(AdOverlayTest, NoFillMeansNothingIsEverDrawn) {
  AdNetwork::set_none_ready(true);
  BannerView banner("b", AdSize::kBanner, AdPosition::kBottom);
  banner.LoadAd(AdRequest{});
  ShowInterstitial();
  Run(0.2f);
  EXPECT_FALSE(overlay().banner_visible());
  EXPECT_FALSE(overlay().full_screen_visible());
  Play("0 tap 540 960\n");
  Run(0.1f);
  EXPECT_EQ(Seen(), "down held click up");
}

TEST_F(AdOverlayTest, OverlayIsDrawnAfterTheGameUi) {
  const UiDrawList game_only = BuildUiDrawList(*scene_);
  ASSERT_FALSE(game_only.empty());
  ShowInterstitial();
  world_.Frame(kDt);
  const UiDrawList with_ad = BuildUiDrawList(*scene_);
  ASSERT_GT(with_ad.vertices.size(), game_only.vertices.size());
  // The game's triangles come first, unchanged; the advert's follow them.
  for (size_t i = 0; i < game_only.vertices.size(); ++i) {
    ASSERT_EQ(with_ad.vertices[i].position, game_only.vertices[i].position) << i;
  }
  // The first advert quad is the dimmed screen over everything.
  const UiVertex& dim = with_ad.vertices[game_only.vertices.size()];
  EXPECT_LT(dim.color[3], 255);
  EXPECT_GT(dim.color[3], 0);
  EXPECT_EQ(dim.color[0], 0);
}

}  // namespace
}  // namespace eng
