// The café's store menu: shelf images by stored counts and unlocked shelves, sale prices and the
// stored counts a sale leaves, the unlock panel and its rewarded unlock, opening on arrival.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/world.h"
#include "game/cafe/BeachChar.h"
#include "game/cafe/CupButton.h"
#include "game/cafe/Menu.h"
#include "game/cafe/SoundManager2.h"
#include "game/cafe/store_types.h"
#include "game/core/Common.h"
#include "game/core/SavedProgress.h"
#include "game/services/AdManager.h"
#include "tests/support/game_fixture.h"

namespace {

using eng::GameObject;
using eng::Handle;

// Drives the café's store menu through the hub calls and button handlers the game uses, then
// compares the shelf images with the saved progress. Build writes the progress first, sets up a
// small store in code and runs one frame, in which the menu starts and counts its cups without
// showing them. Common::OnMenuToggle then opens it and fills the shelves. The running total
// Menu::DefBardakSayisi, the hub bindings and the sound hook are static, so a test that builds
// more than one menu takes a new scene and clears the bindings in between.
constexpr float kDt = 1.f / 60;
constexpr float kShelfBase = 100.f;  // width of an empty shelf
constexpr float kPanelHeight = 1500.f;

// The menu pointer refers to the latest Build, and the helpers below read through it, so none of
// them may be called earlier. TearDown resets the ordered kind and the sound hook, which would
// otherwise carry over into the next test's prices and sounds.
class StoreMenu : public game_test::GameTest {
 protected:
  void SetUp() override { RegisterStoreTypes(); }
  void TearDown() override {
    BeachChar::IstenenTarif = 0;
    SoundManager2::OnPlaySound = nullptr;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kDt);
  }

  // The menu as the café scene lays it out: three shelves, four cup templates, the unlock panel
  // with its three rows (rows 1 and 2 carry an unlock button and a badge), coins and money icon.
  Menu* Build(std::vector<int> counts, int raflar) {
    // Progress has to be stored before the frame at the end, because the menu's counting set-up in
    // Start works from it.
    SavedProgress::WriteInt(SavedProgress::kRafSave, 1);
    SavedProgress::WriteIntList(SavedProgress::kRaftakiler, counts);
    SavedProgress::WriteInt(SavedProgress::kRaflar, raflar);
    // Fields first, as scene data sets them before the menu wakes.
    GameObject* root = scene->CreateObject("Store");
    root->SetActive(false);
    menu = root->AddComponent<Menu>();
    GameObject* ui = scene->CreateObject("MenuUI");
    ui->SetActive(false);
    menu->MenuUI = Handle<GameObject>(ui);
    menu->CenterPos = Handle<eng::Transform>(scene->CreateObject("Center")->transform());
    menu->Para = Handle<eng::Transform>(scene->CreateObject("Para")->transform());
    for (int i = 0; i < 3; ++i) {
      GameObject* coin = scene->CreateObject("Coin");
      // Coins begin hidden, so a sale has to show them, and the sale test can check that they are
      // hidden again afterwards.
      coin->SetActive(false);
      menu->Paralar.emplace_back(coin);
    }
    for (int i = 0; i < 3; ++i) {
      auto* shelf = scene->CreateObject("Raf")->AddComponent<eng::RectTransform>();
      shelf->size_delta = {kShelfBase, 250.f};
      menu->Raflar.emplace_back(shelf);
    }
    GameObject* templates = scene->CreateObject("Templates");
    // An inactive parent keeps the templates themselves from taking part in the scene; only Typee
    // tells the kinds apart, and a template's place in Cups equals its kind.
    templates->SetActive(false);
    for (int kind = 0; kind < 4; ++kind) {
      GameObject* cup = scene->CreateObject("Cup" + std::to_string(kind));
      cup->transform()->SetParent(templates->transform());
      cup->AddComponent<eng::RectTransform>();
      cup->AddComponent<eng::Button>();
      cup->AddComponent<CupButton>()->Typee = kind;
      menu->Cups.emplace_back(cup);
    }
    GameObject* panel = scene->CreateObject("RafReklam");
    panel->AddComponent<eng::RectTransform>()->size_delta = {800.f, kPanelHeight};
    menu->RafReklam =
        Handle<eng::VerticalLayoutGroup>(panel->AddComponent<eng::VerticalLayoutGroup>());
    for (int row = 0; row < 3; ++row) {
      GameObject* r = scene->CreateObject("Row" + std::to_string(row));
      r->transform()->SetParent(panel->transform());
      r->AddComponent<eng::Button>();
      // The badge is the only child of its row, and RowLocked relies on finding it at index 0. Row
      // 0 gets the same parts, although the tests ask only about rows 1 and 2.
      scene->CreateObject("Badge")->transform()->SetParent(r->transform());
    }
    root->SetActive(true);
    Frames(1);  // Start: the hub handlers and the first, counting set-up
    return menu;
  }

  // Each shelf's images as their kinds' digits, shelves split by '|'.
  std::string Shelves() const {
    // Two plain cups and four of kind 1 on the first shelf, with the others empty, read
    // "001111||".
    std::string out;
    for (size_t s = 0; s < menu->Raflar.size(); ++s) {
      if (s) out += '|';
      for (eng::Transform* child : menu->Raflar[s]->transform()->children()) {
        // A destroyed image can still be listed under its shelf until the frame clears it away, so
        // it must not be counted as shown.
        if (child->game_object()->destroy_pending()) continue;
        out += char('0' + child->game_object()->GetComponent<CupButton>()->Typee);
      }
    }
    return out;
  }
  int ImagesOn(size_t s) const {
    int n = 0;
    for (eng::Transform* child : menu->Raflar[s]->transform()->children())
      n += !child->game_object()->destroy_pending();
    return n;
  }
  // A shelf must be exactly as wide as its images need: 100 when empty, plus kCupWidth for each
  // one. A width that is added to but not taken back on closing or selling shows up here.
  void ExpectWidthsMatchImages() const {
    for (size_t s = 0; s < menu->Raflar.size(); ++s)
      EXPECT_FLOAT_EQ(menu->Raflar[s]->size_delta.x, kShelfBase + Menu::kCupWidth * ImagesOn(s))
          << "shelf " << s;
  }
  // Searches from the first shelf on and returns null when no image has that kind. It does not
  // skip images about to be destroyed, so the tests call it straight after opening the menu.
  CupButton* FirstImageOf(int kind) const {
    for (const auto& shelf : menu->Raflar)
      for (eng::Transform* child : shelf->transform()->children())
        if (auto* b = child->game_object()->GetComponent<CupButton>(); b && b->Typee == kind)
          return b;
    return nullptr;
  }
  GameObject* Row(int i) const {
    return menu->RafReklam->transform()->children()[size_t(i)]->game_object();
  }
  // Locked means that the button can be pressed and the badge is showing; with either one off, the
  // row counts as unlocked.
  bool RowLocked(int i) const {
    return Row(i)->GetComponent<eng::Button>()->interactable &&
           Row(i)->transform()->children()[0]->game_object()->active_self();
  }
  float PanelHeight() const {
    return menu->RafReklam->game_object()->GetComponent<eng::RectTransform>()->size_delta.y;
  }

  Menu* menu = nullptr;
};

TEST_F(StoreMenu, ImagesFillTheUnlockedShelvesKindByKindPlainFirst) {
  struct Case {
    std::vector<int> counts;
    int raflar;
    const char* shelves;
  };
  // The shelves hold 6, 9 and 12 images. With ten cups of each kind and all three open, the first
  // takes six of kind 0, the second the other four and five of kind 1, the third the last five of
  // kind 1 and seven of kind 2. That shows 27 of 40 cups, and none of kind 3.
  const Case cases[] = {
      {{2, 6, 0, 0}, 0, "001111||"},
      {{10, 10, 10, 10}, 0, "000000||"},
      {{10, 10, 10, 10}, 1, "000000|000011111|"},
      {{10, 10, 10, 10}, 2, "000000|000011111|111112222222"},
      {{0, 0, 1, 3}, 2, "2333||"},
      {{0, 0, 0, 0}, 2, "||"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shelves);
    scene = world.scenes().CreateEmpty();
    // The previous case's menu bound its handlers to the hub, and they must be gone before a new
    // menu binds its own.
    Common::ClearAllBindings();
    Build(c.counts, c.raflar);
    EXPECT_EQ(Shelves(), "||") << "the set-up at start only counts";
    Common::OnMenuToggle();
    EXPECT_EQ(Shelves(), c.shelves);
    ExpectWidthsMatchImages();
    int total = 0;
    for (int n : c.counts) total += n;
    EXPECT_EQ(Menu::DefBardakSayisi, total) << "cups beyond the shelves still count";
  }
}

TEST_F(StoreMenu, OpensOnArrivalAndShowsTheSameImagesEachTime) {
  // Six cups in all, just enough to fill the one open shelf as "000133".
  Build({3, 1, 0, 2}, 0);
  Common::OnMenuToggle();
  EXPECT_TRUE(menu->MenuUI->active_self());
  EXPECT_EQ(menu->CenterPos->local_position(), eng::Vec3(0.f, -530.f, 0.f));
  const std::string first = Shelves();
  // Two rounds, because images or widths left behind by a close would add up from one opening to
  // the next.
  for (int round = 0; round < 2; ++round) {
    menu->MenuClose();
    Frames(1);
    EXPECT_FALSE(menu->MenuUI->active_self());
    EXPECT_EQ(Shelves(), "||");
    ExpectWidthsMatchImages();
    Common::OnMenuToggle();
    EXPECT_EQ(Shelves(), first);
    ExpectWidthsMatchImages();
  }
}

TEST_F(StoreMenu, ASalePaysTwentyPlusTwentyForAPlayedLevelPlusTwentyForTheOrderedKind) {
  struct Case {
    int oyun_oynadi;
    int ordered;  // the waiting customer's cup kind
    int price;
  };
  // The sold cup is of kind 1 in each case, so an order for 3 does not match and an order for 1
  // does. A played level and a matching order give 20 + 20 + 20 = 60.
  const Case cases[] = {{0, 3, 20}, {1, 3, 40}, {0, 1, 40}, {1, 1, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    scene = world.scenes().CreateEmpty();
    Common::ClearAllBindings();
    SavedProgress::WriteInt(SavedProgress::kMoney, 100);
    SavedProgress::WriteInt(SavedProgress::kOyunOynadi, c.oyun_oynadi);
    BeachChar::IstenenTarif = c.ordered;
    std::vector<int> sounds;
    SoundManager2::OnPlaySound = [&](int i, bool) { sounds.push_back(i); };
    Build({1, 2, 0, 0}, 0);
    Common::OnMenuToggle();
    CupButton* cup = FirstImageOf(1);
    ASSERT_NE(cup, nullptr);
    cup->CupButtonF();
    cup->CupButtonF();  // a second tap on the shrinking image sells nothing more
    EXPECT_EQ(SavedProgress::ReadInt(SavedProgress::kMoney), 100 + c.price);
    // Both taps together take one cup of kind 1, from 2 to 1, and bring the total from 3 to 2. If
    // the second tap counted, money, stock and the sound list would all be off.
    EXPECT_EQ(SavedProgress::ReadIntList(SavedProgress::kRaftakiler),
              (std::vector<int>{1, 1, 0, 0}));
    EXPECT_EQ(Menu::DefBardakSayisi, 2);
    EXPECT_EQ(sounds, std::vector<int>{int(BeachSound::kCupSold)});
    // Long enough for the sold image to finish shrinking and leave the shelf, so "011" becomes
    // "01" and the width follows.
    Frames(int(0.3f / kDt));
    EXPECT_EQ(Shelves(), "01||");
    ExpectWidthsMatchImages();
    // The coins need this further time, close to 2 s after the sale in all. The arrival sound must
    // be the latest one heard, and each coin must be hidden again for the next sale.
    Frames(int(1.6f / kDt));  // coins scatter, then gather at the money icon
    EXPECT_EQ(sounds.back(), int(BeachSound::kCoinsArrive));
    for (const auto& coin : menu->Paralar) EXPECT_FALSE(coin->active_self());
  }
}

TEST_F(StoreMenu, ASaleIsTakenOffTheStoredCountsOnceAndTrayCupsFromEveryKind) {
  // The barista's tray lowers the stock; without one the menu does it for the sale.
  Build({2, 0, 3, 1}, 2);
  Common::OnMenuToggle();
  // The sale lowers both the stored count of kind 2 and the running total. If closing and
  // reopening took the same cup off again, a plain one would go missing too and the counts would
  // read 1, 0, 2, 1.
  FirstImageOf(2)->CupButtonF();
  Frames(1);
  menu->MenuClose();
  Common::OnMenuToggle();
  EXPECT_EQ(SavedProgress::ReadIntList(SavedProgress::kRaftakiler), (std::vector<int>{2, 0, 2, 1}));
  EXPECT_EQ(Shelves(), "00223||");

  // Four cups leave through the tray: plain ones first, on to the last kind.
  for (int i = 0; i < 4; ++i) --Menu::DefBardakSayisi;
  menu->MenuClose();
  Common::OnMenuToggle();
  // The store held 2, 0, 2, 1 and the total fell from 5 to 1, so four cups have to come off: both
  // plain ones, none of kind 1, which is empty, and both of kind 2.
  EXPECT_EQ(SavedProgress::ReadIntList(SavedProgress::kRaftakiler), (std::vector<int>{0, 0, 0, 1}));
  EXPECT_EQ(Menu::DefBardakSayisi, 1);
  // Taking the very last cup checks that the walk reaches the final kind and ends with nothing
  // left.
  --Menu::DefBardakSayisi;
  menu->MenuClose();
  Common::OnMenuToggle();
  EXPECT_EQ(SavedProgress::ReadIntList(SavedProgress::kRaftakiler), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(StoreMenu, SellingAKindWithNoCupLeftKeepsItAtZeroAndStillPays) {
  SavedProgress::WriteInt(SavedProgress::kMoney, 0);
  Build({0, 0, 0, 1}, 0);
  // Calls the sale handler directly, since a kind with no stock has no image to tap, and passes
  // null as the second argument. The count must stay at 0 instead of dropping to -1, while the
  // base price of 20 is still paid.
  Common::OnBardakSell(1, nullptr);
  EXPECT_EQ(SavedProgress::ReadIntList(SavedProgress::kRaftakiler), (std::vector<int>{0, 0, 0, 1}));
  EXPECT_EQ(SavedProgress::ReadInt(SavedProgress::kMoney), 20);
}

TEST_F(StoreMenu, UnlockPanelFollowsTheUnlockedShelves) {
  struct Case {
    int raflar;
    bool row1_locked, row2_locked, row2_shown;
    float height;
  };
  // With one shelf open, row 2 is hidden and the panel is shorter by that row's height. The first
  // unlock brings the row back, still locked, at full height; the second unlocks it and leaves the
  // height alone.
  const Case cases[] = {
      {0, true, true, false, kPanelHeight - Menu::kLockedRowHeight},
      {1, false, true, true, kPanelHeight},
      {2, false, false, true, kPanelHeight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raflar);
    scene = world.scenes().CreateEmpty();
    Common::ClearAllBindings();
    Build({0, 0, 0, 0}, c.raflar);
    EXPECT_EQ(RowLocked(1), c.row1_locked);
    EXPECT_EQ(RowLocked(2), c.row2_locked);
    EXPECT_EQ(Row(2)->active_self(), c.row2_shown);
    EXPECT_FLOAT_EQ(PanelHeight(), c.height);
    if (c.raflar == 0) {
      EXPECT_FLOAT_EQ(menu->RafReklam->spacing, Menu::kOneShelfSpacing);
    }
  }
}

TEST_F(StoreMenu, ShelvesUnlockOnlyThroughAWatchedRewardedAdvert) {
  // With no advert to watch, the tap must change nothing, even after a second of frames in which a
  // late reward could arrive.
  Ads(false);
  Build({0, 0, 0, 0}, 0);
  menu->RafButtonF(0);
  Frames(int(1.f / kDt));
  EXPECT_EQ(SavedProgress::ReadInt(SavedProgress::kRaflar), 0);
  EXPECT_TRUE(RowLocked(1));
  EXPECT_FALSE(Row(2)->active_self());

  scene = world.scenes().CreateEmpty();
  Common::ClearAllBindings();
  Ads(true);
  Build({0, 0, 0, 0}, 0);
  menu->RafButtonF(0);
  // Read before another frame runs: the tap only asks for the advert, and the shelf is saved when
  // the reward comes in a later frame.
  EXPECT_EQ(SavedProgress::ReadInt(SavedProgress::kRaflar), 0) << "paid only when watched";
  Frames(int(1.f / kDt));
  EXPECT_EQ(SavedProgress::ReadInt(SavedProgress::kRaflar), 1);
  EXPECT_FALSE(RowLocked(1));
  EXPECT_TRUE(RowLocked(2));
  // The unlock must also update the panel that is already on show: row 2 appears, still locked,
  // and the height grows back to its full value without reopening the menu.
  EXPECT_TRUE(Row(2)->active_self());
  EXPECT_FLOAT_EQ(PanelHeight(), kPanelHeight);

  // One rewarded advert per scene load: the third shelf waits for the next visit.
  scene = world.scenes().CreateEmpty();
  Common::ClearAllBindings();
  Ads(true);
  Build({0, 0, 0, 0}, 1);
  // The argument is one less than the number of the row it unlocks: 0 opened row 1 above, and 1
  // opens row 2 here.
  menu->RafButtonF(1);
  Frames(int(1.f / kDt));
  EXPECT_EQ(SavedProgress::ReadInt(SavedProgress::kRaflar), 2);
  EXPECT_FALSE(RowLocked(1));
  EXPECT_FALSE(RowLocked(2));
}

}  // namespace
