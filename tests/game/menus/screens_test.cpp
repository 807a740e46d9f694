// Runner-scene screens: the switcher's panel sets and delayed steps, the game-over screen and its
// restart, and the reward screen's draw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/graphic.h"
#include "engine/world/world.h"
#include "game/core/Common.h"
#include "game/core/SavedProgress.h"
#include "game/menus/AraUI.h"
#include "game/menus/GameOver.h"
#include "game/menus/MoneyAnim.h"
#include "game/services/AdManager.h"
#include "game/services/SoundManager.h"
#include "tests/support/game_fixture.h"
#include "tests/support/hub_recorder.h"

// Runs the switcher, the game-over screen and the reward screen on objects made in code, stepping
// frames to reach the moments where delayed work is due. Switcher tests send a screen number
// through Common::OnGecisUIOpen and read the panels back as a five-letter string, which needs
// BuildSwitcher's one frame first so that the slot is bound. The Common slots and flags, the
// stored progress and the advert settings are static and outlive a scene, so tests that loop over
// cases rebuild the scene and clear or set again what they depend on. The last test looks at the
// type registry alone.
void RegisterMenusTypes();

namespace {

using eng::GameObject;
using eng::Handle;

constexpr float kDt = 1.f / 60;

class Screens : public game_test::GameTest {
 protected:
  void SetUp() override { saved_ads_ = eng::AdNetwork::settings(); }

  // An advert manager whose interstitial, when `ready`, shows for 0.5 s and then closes itself.
  AdManager* Ads(bool ready) {
    // Starts from the settings saved in SetUp, not the current ones, so a second call in the same
    // test does not build on the first.
    eng::AdNetworkSettings s = saved_ads_;
    s.countdown_seconds = 0.5f;
    s.auto_close = true;
    s.none_ready = !ready;
    // Has to come before the manager's first frame, since that is when the adverts are requested
    // under these settings.
    eng::AdNetwork::Configure(s);
    auto* ads = scene->CreateObject("Ads")->AddComponent<AdManager>();
    Frames(1);  // Start requests the adverts
    return ads;
  }

  // The switcher with its five panels, all shown unless told otherwise.
  AraUI* BuildSwitcher(bool shown = true) {
    ara = scene->CreateObject("Ara")->AddComponent<AraUI>();
    for (auto* slot : Panels()) {
      GameObject* p = scene->CreateObject("Panel");
      p->SetActive(shown);
      *slot = Handle<GameObject>(p);
    }
    Frames(1);  // Start registers the switcher
    return ara;
  }
  // The order must match the letters in Shown: the first panel is G and the last is T.
  std::vector<Handle<GameObject>*> Panels() {
    return {&ara->GameOverUI, &ara->SmoothieUI, &ara->FinishUI, &ara->IslandUI, &ara->TouchUI};
  }
  // Shown panels as letters: Gameover Smoothie Finish Island Touch, '-' when hidden.
  std::string Shown() {
    // With only the island panel on, this gives "---I-".
    std::string out = "GSFIT";
    std::vector<Handle<GameObject>*> panels = Panels();
    for (size_t i = 0; i < panels.size(); ++i)
      if (!(*panels[i])->active_self()) out[i] = '-';
    return out;
  }
  void Seconds(float s) { Frames(int(s / kDt + 0.5f)); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kDt);
  }
  eng::Text* Label(const char* name) {
    return scene->CreateObject(name)->AddComponent<eng::Text>();
  }

  eng::AdNetworkSettings saved_ads_;
  AraUI* ara = nullptr;
  // Someone else on the hub, to see it cleared.
  game_test::HubRecorder other;
};

// Starting with all panels shown reveals which ones a number hides. Screen 3 leaves an open
// game-over panel alone, 4 flips the touch hint off, and numbers outside 0 to 4, here 5 and -1,
// change nothing.
TEST_F(Screens, EachNumberSetsItsPanelsAtOnce) {
  struct Case {
    int screen;
    const char* shown;
  };
  const Case cases[] = {
      {0, "-S---"}, {1, "--F--"}, {2, "---I-"},  {3, "G----"},
      {4, "-----"}, {5, "GSFIT"}, {-1, "GSFIT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    scene = world.scenes().CreateEmpty();
    // Drops the previous case's switcher from the slot. It must run before BuildSwitcher, whose
    // frame binds the new one.
    Common::ClearAllBindings();
    BuildSwitcher(true);
    Common::OnGecisUIOpen(c.screen);
    EXPECT_EQ(Shown(), c.shown);
  }
}

// Starts with the panels hidden, because a panel that is already open cannot show the delay. The
// checks fall at 0.9 s and 1.1 s.
TEST_F(Screens, GameOverPanelOpensOnlyAfterOneSecond) {
  BuildSwitcher(false);
  Common::OnGecisUIOpen(3);
  Seconds(0.9f);
  EXPECT_EQ(Shown(), "-----");
  Seconds(0.2f);
  EXPECT_EQ(Shown(), "G----");
}

// The first 4 turns the hint on from hidden and the second turns it off, so the call depends on
// the panel's present state.
TEST_F(Screens, TouchHintTogglesOnRepeatedFour) {
  BuildSwitcher(false);
  Common::OnGecisUIOpen(4);
  EXPECT_EQ(Shown(), "----T");
  Common::OnGecisUIOpen(4);
  EXPECT_EQ(Shown(), "-----");
}

TEST_F(Screens, CafeTransitionClearsTheHubThenLoadsBeachAfterFiveSeconds) {
  int beach_loads = 0;
  world.scenes().Register("Beach", [&](eng::Scene&) { return ++beach_loads, true; });
  BuildSwitcher(false);
  // Fills a slot besides the switcher's own, so the clear is seen to reach a listener that is not
  // part of the transition.
  other.Listen(Common::OnGameStart);
  Common::GameIsStarted = true;
  Common::OnGecisUIOpen(2);
  EXPECT_EQ(Shown(), "---I-");
  Seconds(4.9f);
  EXPECT_EQ(beach_loads, 0);
  // The slots stay bound through the whole wait, so other objects can still be called until the
  // load is due.
  EXPECT_FALSE(Common::AllSlotsEmpty());
  Seconds(0.2f);
  EXPECT_EQ(beach_loads, 1);
  EXPECT_EQ(world.scenes().active()->name(), "Beach");
  EXPECT_TRUE(Common::AllSlotsEmpty());
  EXPECT_FALSE(Common::GameIsStarted);
}

// Both scenes are registered with counters, so a load of the wrong one would show up as a count.
TEST_F(Screens, CafeTransitionGoesToTheCafeNotBackToTheLevel) {
  int map_loads = 0, beach_loads = 0;
  world.scenes().Register("Game Map", [&](eng::Scene&) { return ++map_loads, true; });
  world.scenes().Register("Beach", [&](eng::Scene&) { return ++beach_loads, true; });
  BuildSwitcher(false);
  Common::OnGecisUIOpen(2);
  Seconds(5.1f);
  EXPECT_EQ(beach_loads, 1);
  EXPECT_EQ(map_loads, 0);
}

// The checks fall at 0.4, 0.6, 4.9 and 5.1 s, on either side of both closing times. Input must
// stay ignored for as long as the panel is up.
TEST_F(Screens, SmoothieScreenClosesAndFreesInputAfterHalfOrFiveSeconds) {
  int quick = 0;
  const int kRuns = 40;
  for (int seed = 1; seed <= kRuns; ++seed) {
    SCOPED_TRACE(seed);
    // Fixed seeds make the draws repeat from run to run, so the count of quick closes does not
    // vary.
    eng::Random::Seed(uint64_t(seed));
    scene = world.scenes().CreateEmpty();
    Common::ClearAllBindings();
    BuildSwitcher(false);
    Common::OnGecisUIOpen(0);
    EXPECT_TRUE(Common::IgnoreImputs);
    Seconds(0.4f);
    // Stops here if the panel closed too early, since the next check would otherwise count it as a
    // quick close.
    ASSERT_EQ(Shown(), "-S---");
    Seconds(0.2f);
    if (Shown() == "-----") {
      ++quick;
      EXPECT_FALSE(Common::IgnoreImputs);
      continue;
    }
    Seconds(4.3f);
    EXPECT_EQ(Shown(), "-S---");
    EXPECT_TRUE(Common::IgnoreImputs);
    Seconds(0.2f);
    EXPECT_EQ(Shown(), "-----");
    EXPECT_FALSE(Common::IgnoreImputs);
  }
  // One run in four takes the interstitial path.
  EXPECT_GT(quick, 3);
  // A chance of one in four over 40 runs averages 10, and 4 to 19 is accepted.
  EXPECT_LT(quick, 20);
}

TEST_F(Screens, SmoothieInterstitialFreesInputAtOnceOrOnlyWhenTheAdvertCloses) {
  for (bool ready : {false, true}) {
    SCOPED_TRACE(ready);
    scene = world.scenes().CreateEmpty();
    Common::ClearAllBindings();
    AdManager* ads = Ads(ready);
    BuildSwitcher(false);
    // Sets up the open smoothie screen by hand and calls GecisCagir directly, which leaves the
    // random draw out of the test.
    ara->SmoothieUI->SetActive(true);
    Common::IgnoreImputs = true;
    ara->GecisCagir();
    if (!ready) {
      EXPECT_EQ(Shown(), "-----");
      EXPECT_FALSE(Common::IgnoreImputs);
      continue;
    }
    EXPECT_TRUE(ads->interstitial()->is_showing());
    // The advert lasts 0.5 s, so at 0.4 s it still holds the panel and the input, and at 0.6 s
    // both are released.
    Seconds(0.4f);
    EXPECT_EQ(Shown(), "-S---");
    EXPECT_TRUE(Common::IgnoreImputs);
    Seconds(0.2f);
    EXPECT_FALSE(ads->interstitial()->is_showing());
    EXPECT_EQ(Shown(), "-----");
    EXPECT_FALSE(Common::IgnoreImputs);
  }
}

TEST_F(Screens, CafeLoadsBeachOnlyAfterTheShowingInterstitialCloses) {
  int beach_loads = 0;
  world.scenes().Register("Beach", [&](eng::Scene&) { return ++beach_loads, true; });
  Ads(true);
  BuildSwitcher(false);
  Common::OnGecisUIOpen(2);
  // The transition is due at 5 s and the advert then runs for 0.5 s, so 5.1 s falls inside it and
  // the next check at 5.6 s after it.
  Seconds(5.1f);
  EXPECT_TRUE(Common::AllSlotsEmpty());  // cleared before the advert, not after
  EXPECT_EQ(beach_loads, 0);
  Seconds(0.5f);
  EXPECT_EQ(beach_loads, 1);
}

TEST_F(Screens, RestartWaitsForTheShowingInterstitialOnly) {
  int map_loads = 0;
  world.scenes().Register("Game Map", [&](eng::Scene&) { return ++map_loads, true; });
  for (bool ready : {false, true}) {
    SCOPED_TRACE(ready);
    map_loads = 0;
    scene = world.scenes().CreateEmpty();
    Ads(ready);
    auto* over = scene->CreateObject("GameOver")->AddComponent<GameOver>();
    // Needed on each pass: the restart of the first pass empties the slots, and an empty hub would
    // make the check below meaningless.
    other.Listen(Common::OnGameStart);
    over->RestartF();
    // Checked before any frame: with no advert ready RestartF clears the slots at once, and with
    // one showing it leaves them bound until the advert closes.
    EXPECT_EQ(Common::AllSlotsEmpty(), !ready);
    Frames(1);
    EXPECT_EQ(map_loads, ready ? 0 : 1);
    if (!ready) continue;
    Seconds(0.6f);
    EXPECT_TRUE(Common::AllSlotsEmpty());
    EXPECT_EQ(map_loads, 1);
    EXPECT_EQ(world.scenes().active()->name(), "Game Map");
  }
}

TEST_F(Screens, GameOverShowsStoredMoneyAndLevelAndRestartReloadsClean) {
  SavedProgress::WriteInt("Money", 420);
  SavedProgress::WriteInt("Level", 3);
  GameObject* panel = scene->CreateObject("GameOver");
  // Kept off until both labels are wired, because the opening is what fills them.
  panel->SetActive(false);
  auto* over = panel->AddComponent<GameOver>();
  over->ParaText = Handle<eng::Text>(Label("Para"));
  over->LevelText = Handle<eng::Text>(Label("Level"));
  panel->SetActive(true);
  EXPECT_EQ(over->ParaText->text, "420");
  EXPECT_EQ(over->LevelText->text, "LEVEL 3");

  int map_loads = 0;
  world.scenes().Register("Game Map", [&](eng::Scene&) { return ++map_loads, true; });
  other.Listen(Common::OnGameStart);
  over->RestartF();
  EXPECT_TRUE(Common::AllSlotsEmpty());
  Frames(1);
  EXPECT_EQ(map_loads, 1);
  EXPECT_EQ(world.scenes().active()->name(), "Game Map");
}

TEST_F(Screens, RewardBandsFollowTheDraw) {
  struct Case {
    float r;
    int paid;
  };
  // Each band is tried at its lower edge and near its upper one. A lower edge belongs to its own
  // band: 0.749 pays 150 and 0.75 pays 200.
  const Case cases[] = {{0.f, 150},  {0.749f, 150}, {0.75f, 200}, {0.79f, 200},
                        {0.8f, 250}, {0.89f, 250},  {0.9f, 300},  {0.999f, 300}};
  auto* reward = scene->CreateObject("Reward")->AddComponent<MoneyAnim>();
  reward->ParaText = Handle<eng::Text>(Label("Para"));
  reward->MoneyText = Handle<eng::Text>(Label("Won"));
  int money = 0;
  // Money adds up over the rows, 150, 300, 500, 700 and so on to 1800, so the total label and the
  // won label show different numbers from the second row on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    reward->PayReward(c.r);
    money += c.paid;
    EXPECT_EQ(reward->Odul, c.paid);
    EXPECT_EQ(SavedProgress::ReadInt("Money"), money);
    EXPECT_EQ(reward->ParaText->text, std::to_string(money));
    EXPECT_EQ(reward->MoneyText->text, std::to_string(c.paid) + " Money");
  }
  // The top of the draw falls outside every band and repeats the last reward.
  reward->PayReward(1.f);
  EXPECT_EQ(reward->Odul, 300);
  EXPECT_EQ(SavedProgress::ReadInt("Money"), money + 300);
}

TEST_F(Screens, FirstRewardAtTheTopOfTheDrawPaysNothing) {
  auto* reward = scene->CreateObject("Reward")->AddComponent<MoneyAnim>();
  // Odul starts at 0 and a draw of 1 repeats it, so 0 is added. The labels are left unset, so
  // paying must work without them.
  reward->PayReward(1.f);
  EXPECT_EQ(reward->Odul, 0);
  EXPECT_EQ(SavedProgress::ReadInt("Money"), 0);
}

TEST_F(Screens, RewardScreenPaysOneTenthOfASecondAfterOpening) {
  SavedProgress::WriteInt("Money", 1000);
  GameObject* panel = scene->CreateObject("Reward");
  panel->SetActive(false);
  auto* reward = panel->AddComponent<MoneyAnim>();
  reward->MoneyText = Handle<eng::Text>(Label("Won"));
  panel->SetActive(true);
  // Three frames are 0.05 s and six more make 0.15 s, one check on either side of the 0.1 s delay.
  // The draw is random here, so any of the four amounts is accepted.
  Frames(3);
  EXPECT_EQ(SavedProgress::ReadInt("Money"), 1000);
  Frames(6);
  const int paid = SavedProgress::ReadInt("Money") - 1000;
  EXPECT_TRUE(paid == 150 || paid == 200 || paid == 250 || paid == 300) << paid;
  EXPECT_EQ(reward->Odul, paid);
  EXPECT_EQ(reward->MoneyText->text, std::to_string(paid) + " Money");
}

TEST_F(Screens, CoinsScatterAroundTheCentreThenGatherIntoTheIcon) {
  auto* reward = scene->CreateObject("Reward")->AddComponent<MoneyAnim>();
  GameObject* centre = scene->CreateObject("Centre");
  centre->transform()->set_position(eng::Vec3(100.f, 200.f, 5.f));
  GameObject* icon = scene->CreateObject("Para");
  icon->transform()->set_position(eng::Vec3(400.f, 900.f, 0.f));
  reward->CenterPos = Handle<eng::Transform>(centre->transform());
  reward->Para = Handle<eng::Transform>(icon->transform());
  for (int i = 0; i < 12; ++i) {
    GameObject* coin = scene->CreateObject("Coin");
    coin->SetActive(false);
    reward->Paralar.push_back(Handle<GameObject>(coin));
  }
  reward->ScatterCoins();
  for (const auto& coin : reward->Paralar) {
    const eng::Vec3 p = coin->transform()->position();
    EXPECT_TRUE(coin->active_self());
    // The range is the centre's x of 100 with 250 to either side, and for y 200 with 350; the
    // upper limits leave one unit more. The centre's z of 5 is not carried over to the coins.
    EXPECT_TRUE(p.x >= -150.f && p.x <= 351.f) << p.x;
    EXPECT_TRUE(p.y >= -150.f && p.y <= 551.f) << p.y;
    EXPECT_EQ(p.z, 0.f);
  }

  std::vector<int> sounds;
  SoundManager::OnPlaySound = [&](int i, bool play) {
    if (play) sounds.push_back(i);
  };
  reward->GatherCoins();
  // One clink for the whole gather, started at once, where the result screen plays one for each
  // coin.
  EXPECT_EQ(sounds, std::vector<int>{int(RunnerSound::kCoinClinks)});
  // At 0.9 s the first coin is still on its way, and by 1.3 s the whole set has landed and
  // switched off.
  Seconds(0.9f);
  EXPECT_TRUE(reward->Paralar[0]->active_self());
  Seconds(0.4f);  // arrived, icon pulsing out
  float peak = icon->transform()->local_scale().x;
  for (const auto& coin : reward->Paralar) {
    EXPECT_FALSE(coin->active_self());
    EXPECT_NEAR(glm::distance(coin->transform()->position(), eng::Vec3(400.f, 900.f, 0.f)), 0.f,
                1e-3f);
  }
  EXPECT_GT(peak, 1.05f);
  Seconds(1.f);
  EXPECT_NEAR(icon->transform()->local_scale().x, 1.f, 1e-4f);
}

// Every other field and button operation of the menu types is set or bound by the shipped scene,
// which ShippedFiles loads; the reward amount is the one field no shipped file sets.
TEST(MenusTypes, RewardAmountIsASceneField) {
  // Must come before the lookup, which searches by name among the registered types.
  RegisterMenusTypes();
  const eng::TypeInfo* info = eng::TypeRegistry::Find(std::string_view("MoneyAnim"));
  ASSERT_NE(info, nullptr);
  EXPECT_NE(info->FindField("Odul"), nullptr);
}

}  // namespace
