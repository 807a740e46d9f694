// The result screen: the cup count-up and when the next button shows, the pay per coin on every
// opening, the recipe picture (and a stored recipe it has no picture for), and the next button's
// PlayCount cycle between reloads and the café transition.
#include "game/menus/Finish.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/graphic.h"
#include "engine/world/world.h"
#include "game/core/Common.h"
#include "game/core/SavedProgress.h"
#include "game/services/SoundManager.h"
#include "tests/support/game_fixture.h"
#include "tests/support/hub_recorder.h"

namespace {

using eng::GameObject;
using eng::Handle;

// Drives a Finish component on a small hand-built panel and checks what it leaves in the labels,
// the coins, the stored progress and the sound hook. Build wires the panel while it is off.
// Switching it on is what opens the screen, so starting money, level and recipe are stored before
// that, and frames of kDt then carry the test to the moment it checks. The next-button test leaves
// the panel off and calls NextButtonF directly.
constexpr float kDt = 1.f / 60;

class ResultScreen : public game_test::GameTest {
 protected:
  void SetUp() override {
    // Calls with play false are left out, so the list holds the sounds started, in order.
    SoundManager::OnPlaySound = [this](int i, bool play) {
      if (play) sounds.push_back(i);
    };
  }

  // The screen in the current scene, switched off as the scene leaves it, with `coins` coins and
  // the three recipe pictures; the hub answers `bars` for the finished stack.
  Finish* Build(int coins, FinishBarSayisi bars) {
    // The lambda keeps its own copy of bars because the counts are asked for after Build has
    // returned.
    hub.Answer(Common::OnGetBardakSayisi, [bars] { return bars; });
    panel = scene->CreateObject("Finish");
    // Off before Finish is added, so the opening cannot run while the handles below are still
    // unset.
    panel->SetActive(false);
    auto* f = panel->AddComponent<Finish>();
    f->ParaText = Handle<eng::Text>(Label("Money", ""));
    f->Bardak1Text = Handle<eng::Text>(Label("Plain", "0x"));
    f->Bardak2Text = Handle<eng::Text>(Label("Complete", "0x"));
    GameObject* centre = Child("Centre");
    centre->transform()->set_position(eng::Vec3(540.f, 960.f, 0.f));
    f->CenterPos = Handle<eng::Transform>(centre->transform());
    GameObject* icon = Child("Para");
    icon->transform()->set_position(eng::Vec3(300.f, 1700.f, 0.f));
    f->Para = Handle<eng::Transform>(icon->transform());
    for (int i = 0; i < coins; ++i) {
      GameObject* coin = Child("Coin");
      coin->SetActive(false);
      f->Paralar.push_back(Handle<GameObject>(coin));
    }
    GameObject* next = Child("Next");
    next->SetActive(false);
    f->NextButon = Handle<GameObject>(next);
    f->Tarif = Handle<eng::Image>(Child("Recipe")->AddComponent<eng::Image>());
    f->Tarifler = {"Pictures/R0", "Pictures/R1", "Pictures/R2"};
    return f;
  }
  GameObject* Child(const char* name) {
    GameObject* o = scene->CreateObject(name);
    o->transform()->SetParent(panel->transform(), false);
    return o;
  }
  // A label under its own pulsing parent, as the screen expects.
  eng::Text* Label(const char* name, const char* text) {
    // The count scales the label's parent, so a parent shared by two labels would show one label's
    // pulse on the other.
    GameObject* pulse = Child("Pulse");
    GameObject* o = scene->CreateObject(name);
    o->transform()->SetParent(pulse->transform(), false);
    auto* t = o->AddComponent<eng::Text>();
    t->text = text;
    return t;
  }
  // Rounds to the nearest frame, so a quotient just under a whole number does not lose one: 0.45 s
  // is 27 frames.
  void Seconds(float s) { Frames(int(s / kDt + 0.5f)); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kDt);
  }
  int Money() { return SavedProgress::ReadInt(SavedProgress::kMoney); }
  int Level() { return SavedProgress::ReadInt(SavedProgress::kLevel); }

  game_test::HubRecorder hub;
  GameObject* panel = nullptr;
  std::vector<int> sounds;
};

TEST_F(ResultScreen, CountsCupsUpThenShowsNextHalfASecondAfterTheLast) {
  struct Change {
    std::string what;  // "P" plain label, "C" complete label, "next" the button, then the text
    float at;          // seconds after opening
  };
  struct Case {
    int bar1, bar2;
    std::vector<Change> changes;
  };
  // Counts come 0.3 s apart, plain cups before complete ones, and the button follows at 0.3 s per
  // cup plus 0.5 s: two cups give 1.1, three give 1.4, none gives 0.5.
  const Case cases[] = {
      {2, 0, {{"P1x", 0.f}, {"P2x", 0.3f}, {"next", 1.1f}}},
      {1, 2, {{"P1x", 0.f}, {"C1x", 0.3f}, {"C2x", 0.6f}, {"next", 1.4f}}},
      {0, 0, {{"next", 0.5f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bar1 << "/" << c.bar2);
    scene = world.scenes().CreateEmpty();
    Finish* f = Build(0, FinishBarSayisi(c.bar1, c.bar2));
    std::vector<Change> seen;
    std::string plain = "0x", complete = "0x";
    bool next = false;
    // Records a change against the last value seen and updates that value in the same expression,
    // so an unchanged label adds nothing.
    auto look = [&](float t) {
      if (f->Bardak1Text->text != plain) seen.push_back({"P" + (plain = f->Bardak1Text->text), t});
      if (f->Bardak2Text->text != complete)
        seen.push_back({"C" + (complete = f->Bardak2Text->text), t});
      // The flag can only turn true, so a button that hid again would add an entry on each later
      // look and fail the size check.
      if (f->NextButon->active_self() != next) seen.push_back({(next = true, "next"), t});
    };
    panel->SetActive(true);
    // Looks before any frame runs, because the first cup is counted inside the opening itself.
    look(0.f);
    float peak = 1.f;
    for (int frame = 1; frame <= 120; ++frame) {
      Frames(1);
      look(float(frame) * kDt);
      peak = std::max(peak, f->Bardak1Text->transform()->parent()->local_scale().x);
    }
    // Must stop the test on a mismatch: the loop below indexes the expected list by the size of
    // the seen one.
    ASSERT_EQ(seen.size(), c.changes.size());
    for (size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i].what, c.changes[i].what);
      EXPECT_NEAR(seen[i].at, c.changes[i].at, 1.5f * kDt) << seen[i].what;
    }
    // Each count pulses its label's parent out to 1.2 and back.
    EXPECT_NEAR(peak, c.bar1 > 0 ? 1.2f : 1.f, 0.02f);
    EXPECT_NEAR(f->Bardak1Text->transform()->parent()->local_scale().x, 1.f, 1e-4f);
  }
}

TEST_F(ResultScreen, EveryOpeningRaisesLevelAndPaysTenPerCoinButCountsUpOnce) {
  SavedProgress::WriteInt(SavedProgress::kMoney, 70);
  SavedProgress::WriteInt(SavedProgress::kLevel, 4);
  Finish* f = Build(5, FinishBarSayisi(1, 0));
  // With five coins the money goes 70, 120, 170 and the level 5, 6.
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE(opening);
    sounds.clear();
    panel->SetActive(true);
    EXPECT_EQ(Level(), 4 + opening);
    EXPECT_EQ(f->ParaText->text, std::to_string(70 + 50 * (opening - 1)));
    for (const auto& coin : f->Paralar) EXPECT_TRUE(coin->active_self());
    // The two waits end at 0.45 s and 0.55 s, so the payment has to fall between them.
    Seconds(0.45f);
    EXPECT_EQ(Money(), 70 + 50 * (opening - 1));  // nothing paid while the coins scatter
    Seconds(0.1f);
    EXPECT_EQ(Money(), 70 + 50 * opening);
    EXPECT_EQ(f->ParaText->text, std::to_string(Money()));
    EXPECT_EQ(sounds, std::vector<int>(5, int(RunnerSound::kCoinClinks)));
    Seconds(1.f);  // landed on the icon
    for (const auto& coin : f->Paralar) {
      EXPECT_FALSE(coin->active_self());
      EXPECT_NEAR(coin->transform()->position().x, 300.f, 1e-3f);
      EXPECT_NEAR(coin->transform()->position().y, 1700.f, 1e-3f);
    }
    EXPECT_GT(f->Para->local_scale().x, 1.05f);
    Seconds(1.1f);
    EXPECT_NEAR(f->Para->local_scale().x, 1.f, 1e-4f);
    EXPECT_EQ(f->Bardak1Text->text, opening == 1 ? "1x" : "0x");
    panel->SetActive(false);
    // Puts the starting text back. A leftover "1x" would look the same whether or not the second
    // opening counted again.
    f->Bardak1Text->text = "0x";
  }
  EXPECT_EQ(Money(), 170);
}

TEST_F(ResultScreen, RecipeWithoutAPictureShowsNoneLogsOnceAndStillPaysAndCounts) {
  struct Case {
    int recipe;
    bool shown;
    const char* picture;
  };
  // A stored recipe out of range reads as recipe 0 with one warning naming it.
  const Case cases[] = {
      {1, true, "Pictures/R1"}, {2, true, "Pictures/R2"}, {3, false, ""}, {-1, false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recipe);
    scene = world.scenes().CreateEmpty();
    SavedProgress::WriteInt(SavedProgress::kSonSecilenRecipes, c.recipe);
    SavedProgress::WriteInt(SavedProgress::kMoney, 0);
    SavedProgress::WriteInt(SavedProgress::kLevel, 1);
    Finish* f = Build(2, FinishBarSayisi(1, 1));
    eng::LogCapture log;
    panel->SetActive(true);
    // A recipe out of range still leaves the image enabled with the picture of recipe 0; the empty
    // picture in those rows is not compared.
    EXPECT_TRUE(f->Tarif->enabled());
    EXPECT_EQ(f->Tarif->texture, c.shown ? c.picture : "Pictures/R0");
    EXPECT_EQ(log.Count(eng::LogLevel::kError), 0);
    EXPECT_EQ(log.Count(eng::LogLevel::kWarning,
                        "\"SonSecilenRecipes\" holds " + std::to_string(c.recipe)),
              c.shown ? 0 : 1);
    // Past the last event: two cups put the button at 2 x 0.3 + 0.5 = 1.1 s, and the coins have
    // paid by then.
    Seconds(1.2f);
    EXPECT_EQ(Level(), 2);
    EXPECT_EQ(Money(), 20);
    EXPECT_EQ(f->Bardak1Text->text, "1x");
    EXPECT_EQ(f->Bardak2Text->text, "1x");
    EXPECT_TRUE(f->NextButon->active_self());
  }
}

TEST_F(ResultScreen, NextReloadsThreeTimesThenOpensTheCafeTransitionAndStartsOver) {
  int map_loads = 0;
  world.scenes().Register("Game Map", [&](eng::Scene&) { return ++map_loads, true; });
  // The stored count after each press: the fourth wraps to 0 and takes the café path, and the
  // fifth starts again at 1.
  const std::vector<int> play_counts = {1, 2, 3, 0, 1};
  for (size_t press = 0; press < play_counts.size(); ++press) {
    SCOPED_TRACE(press);
    // A reload replaces the active scene, so the next panel has to be built in the current one.
    scene = world.scenes().active();
    Finish* f = Build(0, FinishBarSayisi());
    // Listens again on each press because a reload empties the slots.
    hub.Listen(Common::OnGecisUIOpen);
    // Set before each press so that the reset to false by a reload, and its absence on the café
    // path, can both be seen.
    Common::GameIsStarted = true;
    const int loads = map_loads;
    f->NextButtonF();
    Frames(1);
    EXPECT_EQ(SavedProgress::ReadInt(SavedProgress::kPlayCount), play_counts[press]);
    if (play_counts[press] == 0) {
      // The café panel instead of a reload; the level is left as it was.
      EXPECT_EQ(map_loads, loads);
      EXPECT_EQ(hub.Of(Common::OnGecisUIOpen), std::vector<int>{2});
      EXPECT_TRUE(Common::GameIsStarted);
    } else {
      EXPECT_EQ(map_loads, loads + 1);
      EXPECT_EQ(world.scenes().active()->name(), "Game Map");
      EXPECT_TRUE(Common::AllSlotsEmpty());
      EXPECT_FALSE(Common::GameIsStarted);
    }
    hub.Clear();
  }
}

}  // namespace
