// Shop: the first opening on a fresh store, buying by money and by advert, the choice repaint,
// the state check with no cup design chosen, and closing; on a small panel built in code, and
// once on the shipped "Game Map" for the cups a level makes after the shop closed.
#include "game/menus/Shop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/storage/prefs.h"
#include "engine/ui/graphic.h"
#include "engine/world/world.h"
#include "game/core/Common.h"
#include "game/core/SavedProgress.h"
#include "game/menus/Baslangic.h"
#include "game/services/AdManager.h"
#include "game/services/SoundManager.h"
#include "support/fresh_game.h"
#include "tests/support/game_fixture.h"
#include "tests/support/hub_recorder.h"

namespace {

using eng::GameObject;
using Family = Shop::Family;

// Plays the shop through its own button methods and checks stored ownership and choice, money,
// sounds and what the item buttons show. Build makes a hidden panel with prices and first-run
// lists, Open switches it on so that the shop fills the store and paints the items, and a tap then
// works from what the store holds at that moment. That is why tests write money or ownership after
// Open and expect the next tap to use it. The last test runs the same steps on the shipped scene
// and follows the chosen design to the level's cups.
constexpr float kDt = 1.f / 60;
// The three must stay different from one another, because Look tells an item's state by comparing
// its frame with them in turn.
const eng::Color kSelect(0.f, 1.f, 0.f, 1.f), kLock(0.5f, 0.5f, 0.5f, 1.f), kUnlock(1.f);

enum class Seen { kSelect, kLock, kUnlock, kOther };

class ShopTest : public game_test::GameTest {
 protected:
  void SetUp() override {
    // Records the sound number whatever the play flag says, so a stop request would appear in the
    // list as well.
    SoundManager::OnPlaySound = [this](int i, bool) { sounds.push_back(i); };
  }

  // An item button: the state frame, the price tag and the mark.
  GameObject* Item(GameObject* page, const std::string& name) {
    // The order of the children matters: Look reads child 0 as the frame and child 2 as the mark,
    // and PriceShown reads child 1.
    GameObject* item = scene->CreateObject(name, page->transform());
    scene->CreateObject("Frame", item->transform())->AddComponent<eng::Image>();
    scene->CreateObject("Price", item->transform());
    scene->CreateObject("Mark", item->transform())->AddComponent<eng::Image>();
    return item;
  }

  // The shop panel, hidden, with the scene's first-run lists: nothing owned but cup design
  // `owned_cup` (-1 for none); opened with Open().
  Shop* Build(int owned_cup = -1) {
    start = scene->CreateObject("Start");
    panel = scene->CreateObject("Shop");
    // Hidden before Shop is added, so the first opening finds the handles, lists and prices
    // already in place.
    panel->SetActive(false);
    shop = panel->AddComponent<Shop>();
    shop->BaslangicUI = eng::Handle<GameObject>(start);
    shop->ShopUI = eng::Handle<GameObject>(panel);
    GameObject* pages[3];
    const char* names[3] = {"Cups", "Recipes", "Emojis"};
    for (int p = 0; p < 3; ++p) pages[p] = scene->CreateObject(names[p], panel->transform());
    shop->CupWindow = eng::Handle<GameObject>(pages[0]);
    shop->RecipesWindow = eng::Handle<GameObject>(pages[1]);
    shop->EmojisWindow = eng::Handle<GameObject>(pages[2]);
    // The lists are filled in index order, so the number given to a button method is also the
    // item's place in its list.
    for (int i = 0; i < Shop::kCupCount; ++i)
      shop->btn.emplace_back(Item(pages[0], "Cup" + std::to_string(i)));
    for (int i = 0; i < Shop::kRecipeCount; ++i)
      shop->btn2.emplace_back(Item(pages[1], "Recipe" + std::to_string(i)));
    for (int i = 0; i < Shop::kEmojiCount; ++i)
      shop->btn3.emplace_back(Item(pages[2], "Emoji" + std::to_string(i)));
    // These lists are what the first opening starts from when it writes ownership to the store.
    // Owning cup 2, for example, puts a 1 at index 2 and leaves the other ten at 0.
    shop->CupSaves.assign(Shop::kCupCount, 0);
    if (owned_cup >= 0) shop->CupSaves[size_t(owned_cup)] = 1;
    shop->RecipesSaves.assign(Shop::kRecipeCount, 0);
    shop->EmojisSaves.assign(Shop::kEmojiCount, 0);
    // A price of 0 marks an item bought by advert, such as cups 0 and 3 and emoji 4. Recipes have
    // no list here; the tests expect 1500 and 1600 for recipes 1 and 2 without setting them.
    shop->CupFiyat = {0, 150, 250, 0, 400, 600, 0, 0, 800, 1000, 1250};
    shop->EmojisFiyat = {0, 200, 0, 500, 0, 0};
    shop->select = kSelect;
    shop->Lock = kLock;
    shop->Unlock = kUnlock;
    auto* clip = panel->AddComponent<eng::Animation>();
    // The clip lasts 0.4 s, less than the half-second waits in the closing test, so it has reached
    // its end by each check.
    clip->clips.push_back(eng::AnimationClip{"ShopBG", 0.4f, false, {}});
    clip->clip = "ShopBG";
    shop->ShopBG = eng::Handle<eng::Animation>(clip);
    ParaText = scene->CreateObject("Money", panel->transform())->AddComponent<eng::Text>();
    shop->ParaText = eng::Handle<eng::Text>(ParaText);
    return shop;
  }

  // The frame after the switch lets work due on the first update run before a test looks. The
  // panel must be off beforehand, or switching it on changes nothing.
  void Open() {
    start->SetActive(false);
    panel->SetActive(true);
    Frames(1);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kDt);
  }

  GameObject* Button(Family f, int i) {
    auto& list = f == Family::kCup ? shop->btn : f == Family::kRecipes ? shop->btn2 : shop->btn3;
    return list[size_t(i)].get();
  }
  // What the item shows: the frame's colour, checked against the mark.
  Seen Look(Family f, int i) {
    GameObject* item = Button(f, i);
    eng::Color c = item->transform()->GetChild(0)->game_object()->GetComponent<eng::Image>()->color;
    GameObject* mark = item->transform()->GetChild(2)->game_object();
    const std::string& texture = mark->GetComponent<eng::Image>()->texture;
    // A colour that matches none of the three becomes kOther, which fails any test expecting a
    // real state.
    Seen seen = c == kSelect   ? Seen::kSelect
                : c == kLock   ? Seen::kLock
                : c == kUnlock ? Seen::kUnlock
                               : Seen::kOther;
    // The mark must say the same as the colour, so the state never shows by colour alone.
    if (seen == Seen::kSelect) {
      EXPECT_TRUE(mark->active_self() && texture == Shop::kTickTexture);
    }
    if (seen == Seen::kLock) {
      EXPECT_TRUE(mark->active_self() && texture == Shop::kLockTexture);
    }
    if (seen == Seen::kUnlock) {
      EXPECT_FALSE(mark->active_self());
    }
    return seen;
  }
  bool PriceShown(Family f, int i) {
    return Button(f, i)->transform()->GetChild(1)->game_object()->active_self();
  }

  static int Money() { return SavedProgress::ReadInt(SavedProgress::kMoney); }
  static std::vector<int> Owned(const char* key) { return SavedProgress::ReadIntList(key); }

  GameObject* start = nullptr;
  GameObject* panel = nullptr;
  Shop* shop = nullptr;
  eng::Text* ParaText = nullptr;
  std::vector<int> sounds;
  eng::LogCapture log;
};

TEST_F(ShopTest, FirstOpeningOnAFreshStoreOwnsRecipeAndEmojiZeroAndChoosesNoCup) {
  Build();
  SavedProgress::WriteInt(SavedProgress::kMoney, 70);
  // A missing key reads as 0, the same number as the first design. Opening the shop replaces it
  // with -1, so "no choice" becomes distinct from design 0.
  EXPECT_EQ(SavedProgress::ReadInt(SavedProgress::kSonSecilenCup), 0);  // before the first opening
  Open();

  EXPECT_EQ(SavedProgress::ReadInt(SavedProgress::kSaveOlusturma), 1);
  EXPECT_EQ(SavedProgress::ReadInt(SavedProgress::kSonSecilenCup), -1);
  EXPECT_EQ(SavedProgress::ReadInt(SavedProgress::kSonSecilenRecipes), 0);
  EXPECT_EQ(SavedProgress::ReadInt(SavedProgress::kSonSecilenEmojis), 0);
  // Round brackets make eleven zeros here, where braces would make a list of the two numbers 11
  // and 0.
  EXPECT_EQ(Owned(SavedProgress::kCupHangisi), std::vector<int>(11, 0));
  // The lists set by Build are all zeros, so the 1 at index 0 comes from the opening itself. The
  // extra brackets keep the commas from splitting the macro's arguments.
  EXPECT_EQ(Owned(SavedProgress::kRecipesHangisi), (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(Owned(SavedProgress::kEmojisHangisi), (std::vector<int>{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(ParaText->text, "70");
  // The text is matched as it stands, so the shop's message and this string have to change
  // together.
  EXPECT_EQ(log.Count(eng::LogLevel::kInfo, "kjdfhjkgdkjflgfdklg"), 1);
  // The cup page shows, with the tab's tick sound.
  EXPECT_TRUE(shop->CupWindow->active_self());
  EXPECT_FALSE(shop->RecipesWindow->active_self());
  EXPECT_FALSE(shop->EmojisWindow->active_self());
  EXPECT_EQ(sounds, std::vector<int>{int(RunnerSound::kShopTab)});

  for (auto [f, count] : {std::pair{Family::kCup, 11}, {Family::kRecipes, 3}, {Family::kEmojis, 6}})
    for (int i = 0; i < count; ++i) {
      SCOPED_TRACE(std::to_string(int(f)) + "/" + std::to_string(i));
      // Item 0 of the recipes and of the emojis is both owned and chosen after the first opening;
      // the cups have no such item.
      const bool chosen = i == 0 && f != Family::kCup;
      EXPECT_EQ(Look(f, i), chosen ? Seen::kSelect : Seen::kLock);
      // The price tag goes with the lock: a locked item shows it and a chosen one does not.
      EXPECT_EQ(PriceShown(f, i), !chosen);
    }
}

// With an owned cup design and no design chosen yet (-1, the first-run value), the state check
// paints the owned design Unlock and chooses nothing: there is no item -1 to paint.
TEST_F(ShopTest, StateCheckWithNoCupChosenSkipsTheChoice) {
  Build(/*owned_cup=*/2);
  Open();
  EXPECT_EQ(SavedProgress::ReadInt(SavedProgress::kSonSecilenCup), -1);
  EXPECT_EQ(Look(Family::kCup, 2), Seen::kUnlock);
  EXPECT_FALSE(PriceShown(Family::kCup, 2));
  for (int i : {0, 1, 3, 10}) EXPECT_EQ(Look(Family::kCup, i), Seen::kLock);
  EXPECT_EQ(log.Count(eng::LogLevel::kError), 0);  // no item -1 was asked for

  // Reopening with a choice stored paints it chosen again.
  shop->CupButtonHangisiF(2);
  // Cup 2 is already owned, so the tap stores the choice although the store holds no money.
  EXPECT_EQ(SavedProgress::ReadInt(SavedProgress::kSonSecilenCup), 2);
  // Switched off first, since Open has an effect only on a hidden panel.
  panel->SetActive(false);
  Open();
  EXPECT_EQ(Look(Family::kCup, 2), Seen::kSelect);
}

TEST_F(ShopTest, MoneyBuysAtThePriceAndNothingIsSpentOneBelowIt) {
  struct Case {
    Family family;
    int item;
    int price;
    const char* key;
    const char* choice;
  };
  const Case cases[] = {
      {Family::kRecipes, 1, 1500, SavedProgress::kRecipesHangisi,
       SavedProgress::kSonSecilenRecipes},
      {Family::kRecipes, 2, 1600, SavedProgress::kRecipesHangisi,
       SavedProgress::kSonSecilenRecipes},
      {Family::kCup, 5, 600, SavedProgress::kCupHangisi, SavedProgress::kSonSecilenCup},
      {Family::kEmojis, 3, 500, SavedProgress::kEmojisHangisi, SavedProgress::kSonSecilenEmojis},
  };
  for (const Case& c : cases) {
    // Each item is tried twice from a clean start, for cup 5 with 599 and then with 600, so the
    // price itself must be enough.
    for (bool enough : {false, true}) {
      SCOPED_TRACE(std::to_string(int(c.family)) + "/" + std::to_string(c.item) +
                   (enough ? " at the price" : " one below"));
      scene = world.scenes().CreateEmpty();
      // Clearing the store before Build and Open makes this a first opening again. Without it the
      // purchase and choice of the previous pass would carry over.
      eng::Prefs::DeleteAll();
      Build();
      Open();
      // Read after Open, because the first opening sets it: -1 for cups, 0 for recipes and emojis.
      const int choice_before = SavedProgress::ReadInt(c.choice);
      // Written after Open, so the purchase has to read the money from the store at the tap and
      // not keep an amount from the opening.
      SavedProgress::WriteInt(SavedProgress::kMoney, c.price - (enough ? 0 : 1));
      // Drops the tab sound made by the opening, leaving the tap's own sounds to compare.
      sounds.clear();
      auto tap = [this, &c] {
        if (c.family == Family::kCup)
          shop->CupButtonHangisiF(c.item);
        else if (c.family == Family::kRecipes)
          shop->RecipesButtonHangisiF(c.item);
        else
          shop->EmojisButtonHangisiF(c.item);
      };
      tap();
      // A refused purchase leaves the money exactly as it was, 599 for cup 5, and an accepted one
      // brings it to 0.
      EXPECT_EQ(Money(), enough ? 0 : c.price - 1);
      EXPECT_EQ(Owned(c.key)[size_t(c.item)], enough ? 1 : 0);
      EXPECT_EQ(SavedProgress::ReadInt(c.choice), enough ? c.item : choice_before);
      EXPECT_EQ(Look(c.family, c.item), enough ? Seen::kSelect : Seen::kLock);
      EXPECT_EQ(PriceShown(c.family, c.item), !enough);
      EXPECT_EQ(sounds,
                enough ? std::vector<int>{int(RunnerSound::kItemBought)} : std::vector<int>{});
      if (enough) {
        EXPECT_EQ(ParaText->text, "0");
      }
      // Tapping the owned item again only chooses it.
      if (enough) {
        sounds.clear();
        // The money is 0 by now, so a second charge could not be met; the tap must get by on
        // ownership and play the choosing sound instead of the buying one.
        tap();
        EXPECT_EQ(Money(), 0);
        EXPECT_EQ(sounds, std::vector<int>{int(RunnerSound::kItemChosen)});
      }
    }
  }
}

TEST_F(ShopTest, AdvertItemsNeverTakeMoneyAndNeedAReadyAdvert) {
  struct Case {
    Family family;
    int item;
    const char* key;
    const char* choice;
  };
  const Case cases[] = {
      {Family::kCup, 3, SavedProgress::kCupHangisi, SavedProgress::kSonSecilenCup},
      {Family::kCup, 0, SavedProgress::kCupHangisi, SavedProgress::kSonSecilenCup},
      {Family::kEmojis, 4, SavedProgress::kEmojisHangisi, SavedProgress::kSonSecilenEmojis},
  };
  for (const Case& c : cases) {
    for (bool ready : {false, true}) {
      SCOPED_TRACE(std::to_string(int(c.family)) + "/" + std::to_string(c.item) +
                   (ready ? " advert ready" : " no advert"));
      scene = world.scenes().CreateEmpty();
      eng::Prefs::DeleteAll();
      // Made before the panel, so an advert is ready or missing by the time the item is tapped.
      AdManager* ads = Ads(ready);
      Build();
      Open();
      const int choice_before = SavedProgress::ReadInt(c.choice);
      // More than any price in the lists, so a charge would go through and show up in the total.
      SavedProgress::WriteInt(SavedProgress::kMoney, 100000);
      sounds.clear();
      if (c.family == Family::kCup)
        shop->CupButtonHangisiF(c.item);
      else
        shop->EmojisButtonHangisiF(c.item);
      // With no advert ready the tap shows nothing, and the checks after the wait expect no sound,
      // no ownership and the earlier choice.
      EXPECT_EQ(ads->rewarded()->is_showing(), ready);
      Frames(int(1.f / kDt));  // the reward is earned at 0.5 s
      EXPECT_EQ(Money(), 100000);
      EXPECT_EQ(Owned(c.key)[size_t(c.item)], ready ? 1 : 0);
      EXPECT_EQ(SavedProgress::ReadInt(c.choice), ready ? c.item : choice_before);
      EXPECT_EQ(Look(c.family, c.item), ready ? Seen::kSelect : Seen::kLock);
      EXPECT_EQ(sounds,
                ready ? std::vector<int>{int(RunnerSound::kItemBought)} : std::vector<int>{});
    }
  }
}

TEST_F(ShopTest, ChoosingAnOwnedEmojiRepaintsTheOldChoice) {
  Build();
  Open();
  // Ownership of emojis 0 and 4 is written straight to the store after the opening, so the tap
  // must look there. Emoji 4 is an advert item, yet once owned it is chosen without one.
  SavedProgress::WriteIntList(SavedProgress::kEmojisHangisi, {1, 0, 0, 0, 1, 0});
  sounds.clear();
  shop->EmojisButtonHangisiF(4);
  // The old choice is still owned, so it goes back to Unlock and not to Lock. Both buttons need
  // repainting, or two would look chosen.
  EXPECT_EQ(Look(Family::kEmojis, 0), Seen::kUnlock);
  EXPECT_EQ(Look(Family::kEmojis, 4), Seen::kSelect);
  EXPECT_EQ(SavedProgress::ReadInt(SavedProgress::kSonSecilenEmojis), 4);
  EXPECT_EQ(sounds, std::vector<int>{int(RunnerSound::kItemChosen)});
}

TEST_F(ShopTest, TabsShowOnePage) {
  Build();
  Open();
  sounds.clear();
  // The opening left the cup page showing, so this press must hide that page as well as show its
  // own.
  shop->RecipesButtonF();
  EXPECT_TRUE(shop->RecipesWindow->active_self());
  EXPECT_FALSE(shop->CupWindow->active_self() || shop->EmojisWindow->active_self());
  shop->EmojisButtonF();
  EXPECT_TRUE(shop->EmojisWindow->active_self());
  EXPECT_FALSE(shop->CupWindow->active_self() || shop->RecipesWindow->active_self());
  EXPECT_EQ(sounds, (std::vector<int>{24, 24}));
}

TEST_F(ShopTest, ClosingReloadsAtOnceAndShowsTheStartScreenOneSecondLater) {
  // Listens from before the opening, so the single call found after the close also shows that
  // opening sends none.
  game_test::HubRecorder hub;
  hub.Listen(Common::OnReloadProperties);
  Build();
  Open();
  // Held by reference, so time and speed below are read live from the clip as the frames pass.
  eng::AnimationState& clip = (*shop->ShopBG)["ShopBG"];
  Frames(int(0.5f / kDt));
  EXPECT_EQ(clip.time, clip.length());  // slid in
  sounds.clear();
  shop->ShopClose();
  EXPECT_EQ(hub.Joined(), "OnReloadProperties()");
  EXPECT_EQ(sounds, std::vector<int>{int(RunnerSound::kShopWhoosh)});
  // The same clip plays backwards from its end, which is why the slide-in had to finish first.
  EXPECT_EQ(clip.speed, -1.f);
  Frames(int(0.5f / kDt));
  EXPECT_EQ(clip.time, 0.f);  // slid out backwards
  // The slide ends after 0.4 s but the panels swap at 1 s, so at half a second the shop is still
  // on and the start screen still off.
  EXPECT_TRUE(panel->active_self());
  EXPECT_FALSE(start->active_self());
  // Brings the time since the close to just over 1 s, past the swap.
  Frames(int(0.55f / kDt));
  EXPECT_FALSE(panel->active_self());
  EXPECT_TRUE(start->active_self());
  // The speed has to return to 1, or the next opening would play the slide backwards.
  EXPECT_EQ(clip.speed, 1.f);
  EXPECT_EQ(hub.Joined(), "OnReloadProperties()");  // once
}

// On the shipped scene: a design bought in the shop is the texture the level's cups get once
// the shop has closed.
TEST(ShopInTheLevel, CupsWearTheDesignChosenBeforeTheClose) {
  FreshGame game(1);
  ASSERT_TRUE(game.Load());
  eng::Scene* scene = game.world().active_scene();
  Baslangic* start = scene->FindObjectOfType<Baslangic>();
  Shop* shop = scene->FindObjectOfType<Shop>(/*include_inactive=*/true);
  ASSERT_TRUE(start && shop);
  game.world().Frame(kDt);
  // Before the shop ever opened the stored design reads 0.
  ASSERT_NE(Common::OnGetCup(0), nullptr);
  EXPECT_EQ(Common::OnGetCup(0)->name, "Bardaklar/CupTextures/0");
  // Enough for cup 4 and recipe 2 together, so both taps go through without an advert.
  SavedProgress::WriteInt(SavedProgress::kMoney, 5000);
  start->ShopOpen();
  game.world().Frame(kDt);
  shop->CupButtonHangisiF(4);
  shop->RecipesButtonHangisiF(2);
  // The cup's price is read from the shipped scene's list, so a new price there does not break the
  // test. Recipe 2 costs a fixed 1600.
  EXPECT_EQ(SavedProgress::ReadInt(SavedProgress::kMoney), 5000 - shop->CupFiyat[4] - 1600);
  shop->ShopClose();
  // Asked straight after the close with no frame between, so the reload has to have taken up the
  // new design inside ShopClose.
  std::shared_ptr<eng::Texture> design = Common::OnGetCup(0);
  ASSERT_NE(design, nullptr);
  EXPECT_EQ(design->name, "Bardaklar/CupTextures/4");
  ASSERT_NE(Common::OnGetBardak(0), nullptr);
  EXPECT_EQ(Common::OnGetBardak(0)->name(), "Bardak");
  // 70 frames are about 1.17 s, enough to pass the one-second wait before the start screen
  // returns.
  for (int f = 0; f < 70; ++f) game.world().Frame(kDt);
  EXPECT_TRUE(start->game_object()->active_self());
  EXPECT_FALSE(shop->game_object()->active_self());
}

}  // namespace
