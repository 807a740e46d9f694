// Start screen: first-run store set-up, the level label, the first touch that starts the run and
// the delayed café button, on a headless world with a scripted pointer.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/world.h"
#include "game/core/Common.h"
#include "game/core/SavedProgress.h"
#include "game/menus/Baslangic.h"
#include "game/menus/StartPointerEvent.h"
#include "game/services/AdManager.h"
#include "game/services/SoundManager.h"
#include "tests/support/game_fixture.h"
#include "tests/support/hub_recorder.h"

namespace {

using eng::GameObject;
using eng::Vec2;

// The tests give waits in seconds and divide by this step to get a frame count: int(0.2f / kDt)
// comes to about 12 frames. The cast drops fractions, so a wait can be one frame short, and the
// checks keep about 0.1 s clear of each deadline.
constexpr float kDt = 1.f / 60;
// Half of the 1080 by 1920 screen set in SetUp, so a tap here lands on areas stretched over the
// whole canvas.
const Vec2 kMiddle(540.f, 960.f);

// A test builds the screen under the canvas, lets one frame run its Start, then acts through Tap
// or by calling the screen's methods and steps time with Frames. The world and the scene come from
// the base fixture. Results are read from the stored progress, the Common state, the hub events
// and the active flags of the objects.
class StartScreen : public game_test::GameTest {
 protected:
  void SetUp() override {
    eng::Screen::SetSize(1080, 1920);
    canvas = scene->CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
  }

  // The screen with its shop and reward panels, both hidden.
  Baslangic* BuildScreenWithPanels() {
    Baslangic* screen = BuildScreen();
    GameObject* shop = scene->CreateObject("Shop");
    GameObject* reward = scene->CreateObject("MoreMoney");
    shop->SetActive(false);
    reward->SetActive(false);
    // These handles are filled after the screen has woken but before the frame below, so they are
    // in place when Start runs.
    screen->BaslangicUI = eng::Handle<GameObject>(screen->game_object());
    screen->ShopUI = eng::Handle<GameObject>(shop);
    screen->MoreMoneyUI = eng::Handle<GameObject>(reward);
    Frames(1);
    return screen;
  }

  // Anchors at 0 and 1 tie the corners to those of the parent, so the object follows the parent's
  // size. The Image is the graphic that touches can hit.
  GameObject* FullScreen(const char* name, GameObject* parent) {
    GameObject* go = scene->CreateObject(name, parent->transform());
    auto* rt = go->AddComponent<eng::RectTransform>();
    rt->anchor_min = Vec2(0.f);
    rt->anchor_max = Vec2(1.f);
    go->AddComponent<eng::Image>();
    return go;
  }

  // The screen panel with its backdrop, the four buttons, the label and a touch area under it.
  Baslangic* BuildScreen() {
    GameObject* panel = FullScreen("Start", canvas);
    panel->SetActive(false);  // fields are set before the screen wakes, as scene data does
    auto* screen = panel->AddComponent<Baslangic>();
    // The buttons are created hidden, so finding them shown later proves that the screen itself
    // turned them on.
    for (auto* slot :
         {&screen->BaslatmaBtn, &screen->ShopBtn, &screen->SugarBtn, &screen->MoneyAdButton}) {
      GameObject* b = scene->CreateObject("Button", panel->transform());
      b->SetActive(false);
      *slot = eng::Handle<GameObject>(b);
    }
    GameObject* title = scene->CreateObject("Level", panel->transform());
    auto* title_rect = title->AddComponent<eng::RectTransform>();
    title_rect->anchor_min = title_rect->anchor_max = Vec2(0.5f, 1.f);  // hangs from the top
    title_rect->set_anchored_position(Vec2(0.f, -230.f));
    screen->LevelText = eng::Handle<eng::Text>(title->AddComponent<eng::Text>());
    auto* cafe = scene->CreateObject("Cafe", panel->transform())->AddComponent<eng::Button>();
    // Off from the beginning, so that the delayed wake-up after Start can be seen.
    cafe->interactable = false;
    screen->SugarIsland = eng::Handle<eng::Button>(cafe);
    FullScreen("Touch", panel)->AddComponent<StartPointerEvent>();
    panel->SetActive(true);
    return screen;
  }

  // The order matches the slots in BuildScreen. The flags are each button's own and say nothing
  // about whether the panel above them is active.
  std::vector<bool> ButtonsShown(const Baslangic* s) const {
    return {s->BaslatmaBtn->active_self(), s->ShopBtn->active_self(), s->SugarBtn->active_self(),
            s->MoneyAdButton->active_self()};
  }
  // Press and release are both pushed before a frame runs, and the two frames then let the world
  // deal with them.
  void Tap() {
    world.input().PushPointer(eng::PointerKind::kDown, kMiddle.x, kMiddle.y);
    world.input().PushPointer(eng::PointerKind::kUp, kMiddle.x, kMiddle.y);
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kDt);
  }

  // BuildScreen hangs the panel here, so a test that changes to another scene must also point this
  // at a canvas in that scene.
  GameObject* canvas = nullptr;
  // Hears the hub events the start screen sends out.
  game_test::HubRecorder listener;
};

TEST_F(StartScreen, FreshStoreSetsUpShelvesAndLevelOneOnlyOnce) {
  Baslangic* first = BuildScreen();
  Frames(1);
  EXPECT_EQ(SavedProgress::ReadInt("RafSave"), 1);
  EXPECT_EQ(SavedProgress::ReadIntList("Raftakiler"), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(SavedProgress::ReadInt("Level"), 1);
  EXPECT_EQ(first->LevelText->text, "LEVEL 1");
  EXPECT_EQ(ButtonsShown(first), (std::vector<bool>{true, true, true, true}));

  // A later load with stored progress leaves the level and the shelves alone.
  SavedProgress::WriteInt("Level", 7);
  // Values unlike the first-run zeros, so a second set-up would show as a change.
  SavedProgress::WriteIntList("Raftakiler", {2, 1, 0, 3});
  // The first screen is still there. The second one's Start plays the part of a later load,
  // reading the same store.
  Baslangic* again = BuildScreen();
  Frames(1);
  EXPECT_EQ(SavedProgress::ReadInt("Level"), 7);
  EXPECT_EQ(SavedProgress::ReadIntList("Raftakiler"), (std::vector<int>{2, 1, 0, 3}));
  EXPECT_EQ(again->LevelText->text, "LEVEL 7");
}

TEST_F(StartScreen, FirstTouchStartsTheRunAndLaterTouchesRaiseNothing) {
  Baslangic* screen = BuildScreen();
  Frames(1);
  ASSERT_FALSE(Common::GameIsStarted);

  Tap();
  EXPECT_TRUE(Common::GameIsStarted);
  EXPECT_EQ(ButtonsShown(screen), (std::vector<bool>{false, false, false, false}));
  EXPECT_FALSE(screen->game_object()->GetComponent<eng::Image>()->raycast_target);
  // The start leaves no handlers behind, which is why the listener added further down can tell
  // whether later touches raise the event again.
  EXPECT_TRUE(Common::OnGameStart.empty());
  // The level title stays, shrunk to a small label at the top edge so the far road shows.
  Frames(30);
  // Tap ran 2 frames and the wait 30 more, about 0.53 s in all, by which time the title has
  // reached its final scale and place within the tolerances.
  GameObject* title = screen->LevelText->game_object();
  EXPECT_TRUE(title->active_in_hierarchy());
  EXPECT_NEAR(title->transform()->local_scale().x, Baslangic::kPlayTitleScale, 1e-3f);
  EXPECT_NEAR(title->GetComponent<eng::RectTransform>()->anchored_position().y,
              Baslangic::kPlayTitleY, 1e-2f);

  // Anyone listening later hears nothing from further touches, and nothing fails.
  listener.Listen(Common::OnGameStart);
  eng::LogCapture log;
  Tap();
  Tap();
  EXPECT_EQ(listener.Count(Common::OnGameStart), 0);
  EXPECT_EQ(log.Count(eng::LogLevel::kError), 0);
}

// The listener is added before the screen exists and hears nothing, although the run does start.
// Setting up the screen drops the handlers already registered, so code that subscribes earlier
// loses its place.
TEST_F(StartScreen, StartReplacesEarlierGameStartHandlers) {
  listener.Listen(Common::OnGameStart);
  BuildScreen();
  Frames(1);
  Tap();
  EXPECT_EQ(listener.Count(Common::OnGameStart), 0);
  EXPECT_TRUE(Common::GameIsStarted);
}

// The two checks sit on either side of the deadline, at about 0.9 s and 1.1 s after Start.
TEST_F(StartScreen, CafeButtonWakesOneSecondAfterStart) {
  Baslangic* screen = BuildScreen();
  Frames(1);  // Start runs here
  Frames(int(0.9f / kDt));
  EXPECT_FALSE(screen->SugarIsland->interactable);
  Frames(int(0.2f / kDt));
  EXPECT_TRUE(screen->SugarIsland->interactable);
}

TEST_F(StartScreen, ButtonOperations) {
  Baslangic* screen = BuildScreen();
  GameObject* shop = scene->CreateObject("Shop");
  GameObject* reward = scene->CreateObject("MoreMoney");
  shop->SetActive(false);
  reward->SetActive(false);
  screen->BaslangicUI = eng::Handle<GameObject>(screen->game_object());
  screen->ShopUI = eng::Handle<GameObject>(shop);
  screen->MoreMoneyUI = eng::Handle<GameObject>(reward);
  Frames(1);

  listener.Listen(Common::OnGecisUIOpen);
  screen->SugarMapOpen();
  EXPECT_EQ(listener.Of(Common::OnGecisUIOpen), std::vector<int>{2});

  screen->GetMoreMoney();  // no advert can be ready: nothing happens
  // Called directly, as if a reward had been earned. The reward screen follows one second later,
  // so it is still hidden at 0.9 s and open at 1.1 s.
  screen->MoreMoneyReward();
  Frames(int(0.9f / kDt));
  EXPECT_FALSE(reward->active_self());
  Frames(int(0.2f / kDt));
  EXPECT_TRUE(reward->active_self());

  // Kept for last because it deactivates the screen object that the earlier steps work on.
  screen->ShopOpen();
  EXPECT_FALSE(screen->game_object()->active_self());
  EXPECT_TRUE(shop->active_self());
}

TEST_F(StartScreen, MoreMoneyOpensTheRewardScreenOneSecondAfterTheRewardOnly) {
  for (bool ready : {false, true}) {
    SCOPED_TRACE(ready);
    // Each pass gets its own scene and canvas, so the panels and the advert manager of the first
    // pass play no part in the second.
    scene = world.scenes().CreateEmpty();
    canvas = scene->CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    AdManager* ads = Ads(ready);
    Baslangic* screen = BuildScreenWithPanels();
    screen->GetMoreMoney();
    EXPECT_EQ(ads->rewarded()->is_showing(), ready);
    Frames(int(1.4f / kDt));  // reward earned at 0.5 s; the screen is due at 1.5 s
    EXPECT_FALSE(screen->MoreMoneyUI->active_self());
    // About 1.6 s after the advert was asked for, just past the 1.5 s mark.
    Frames(int(0.2f / kDt));
    EXPECT_EQ(screen->MoreMoneyUI->active_self(), ready);
    // Two more seconds show that without an advert the reward screen does not turn up late, and
    // that with one it stays open.
    Frames(int(2.f / kDt));
    EXPECT_EQ(screen->MoreMoneyUI->active_self(), ready);
  }
}

TEST_F(StartScreen, RewardedAdvertClosedEarlyOpensNothing) {
  AdManager* ads = Ads(true);
  eng::AdNetworkSettings s = eng::AdNetwork::settings();
  s.auto_close = false;
  // Longer than the whole test, which runs 10 frames and then 2 s, about 2.2 s in all. The reward
  // is therefore not earned by waiting either.
  s.countdown_seconds = 5.f;
  eng::AdNetwork::Configure(s);
  Baslangic* screen = BuildScreenWithPanels();
  screen->GetMoreMoney();
  Frames(10);
  ads->rewarded()->Close();  // refused before the countdown ends
  Frames(int(2.f / kDt));
  EXPECT_FALSE(screen->MoreMoneyUI->active_self());
}

TEST_F(StartScreen, ShopOpensWithItsSoundAndStaysQuietWithoutAPlayer) {
  Baslangic* screen = BuildScreenWithPanels();
  {
    eng::LogCapture log;
    screen->ShopOpen();  // no sound player in the scene
    EXPECT_EQ(log.Count(eng::LogLevel::kError), 0);
  }
  std::vector<std::pair<int, bool>> sounds;
  SoundManager::OnPlaySound = [&](int i, bool play) { sounds.emplace_back(i, play); };
  // The screen is already hidden by the first call. This one shows that a single sound is
  // requested, as a start and with no stop after it.
  screen->ShopOpen();
  EXPECT_EQ(sounds, (std::vector<std::pair<int, bool>>{{int(RunnerSound::kShopWhoosh), true}}));
  EXPECT_FALSE(screen->game_object()->active_self());
  EXPECT_TRUE(screen->ShopUI->active_self());
}

}  // namespace
