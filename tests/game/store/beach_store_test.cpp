// The store menu as the "Beach" scene file lays it out: a sale after a finished level is priced
// before the customer manager takes "OyunOynadi" away, and the shelves' cups stay on a phone's
// screen and take their own taps whatever the number of unlocked shelves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/world/world.h"
#include "game/cafe/BeachChar.h"
#include "game/cafe/CupButton.h"
#include "game/cafe/Menu.h"
#include "game/cafe/character_manager.h"
#include "game/core/SavedProgress.h"
#include "support/fresh_game.h"

namespace {

constexpr float kDt = 1.f / 60.f;

struct ScreenSize {
  int width, height;
};

class BeachStore : public ::testing::Test {
 protected:
  void TearDown() override {
    eng::Screen::SetSize(1080, 1920);
    BeachChar::IstenenTarif = 0;
  }

  // The café opened over a store with these shelf counts, a queue of three and a level finished.
  Menu* Open(std::vector<int> counts, int raflar, bool open_menu = true) {
    using S = SavedProgress;
    S::WriteInt(S::kRafSave, 1);
    S::WriteIntList(S::kRaftakiler, counts);
    S::WriteInt(S::kRaflar, raflar);
    S::WriteInt(S::kBaslangicSave, 1);
    S::WriteInt(S::kCustomerCount, 2);
    S::WriteIntList(S::kCustomerQueue, {1, 2, 3});
    S::WriteInt(S::kOyunOynadi, 1);
    S::WriteInt(S::kMoney, 100);
    eng::World& world = game.world();
    if (!world.scenes().LoadSceneNow("Beach")) return nullptr;
    world.Frame(kDt);
    Menu* menu = world.active_scene()->FindObjectOfType<Menu>();
    if (!menu || !open_menu) return menu;
    menu->MenuOpen();
    world.Frame(kDt);
    return menu;
  }

  std::vector<CupButton*> Cups(const Menu& menu) {
    std::vector<CupButton*> cups;
    for (const auto& shelf : menu.Raflar)
      for (eng::Transform* image : shelf->transform()->children())
        if (auto* cup = image->game_object()->GetComponent<CupButton>()) cups.push_back(cup);
    return cups;
  }

  FreshGame game{1};
};

TEST_F(BeachStore, ASaleAfterAFinishedLevelPaysTheFinishedLevelsTwentyAndServesTheFront) {
  Menu* menu = Open({3, 0, 0, 0}, 0);
  ASSERT_NE(menu, nullptr);
  BeachChar::IstenenTarif = 3;  // the front customer wants another kind: no +20 for the kind
  std::vector<CupButton*> cups = Cups(*menu);
  ASSERT_EQ(cups.size(), 3u);
  cups[0]->CupButtonF();
  EXPECT_EQ(SavedProgress::ReadInt(SavedProgress::kMoney), 100 + 40);
  EXPECT_EQ(SavedProgress::ReadInt(SavedProgress::kOyunOynadi), 0);
  EXPECT_EQ(SavedProgress::ReadInt(SavedProgress::kCustomerCount), 1) << "the front was served";

  // The next sale of the visit has no finished level behind it.
  cups[1]->CupButtonF();
  EXPECT_EQ(SavedProgress::ReadInt(SavedProgress::kMoney), 100 + 40 + 20);
  EXPECT_EQ(SavedProgress::ReadInt(SavedProgress::kCustomerCount), 1);
}

TEST_F(BeachStore, EveryShelfCupIsOnScreenAndATapOnItsMiddleReachesIt) {
  const ScreenSize sizes[] = {{360, 800}, {390, 844}, {430, 932}};
  for (int raflar = 0; raflar <= 2; ++raflar) {
    for (const ScreenSize& size : sizes) {
      SCOPED_TRACE("Raflar " + std::to_string(raflar) + " at " + std::to_string(size.width) + "x" +
                   std::to_string(size.height));
      eng::Screen::SetSize(size.width, size.height);
      Menu* menu = Open({10, 10, 10, 10}, raflar);
      ASSERT_NE(menu, nullptr);
      eng::Scene& scene = *game.world().active_scene();
      game.world().ui().Refresh(scene);
      const std::vector<CupButton*> cups = Cups(*menu);
      ASSERT_EQ(int(cups.size()), raflar == 0 ? 6 : raflar == 1 ? 15 : 27);
      for (size_t i = 0; i < cups.size(); ++i) {
        SCOPED_TRACE("cup " + std::to_string(i));
        const eng::Rect r = eng::RectTransform::Of(cups[i]->game_object())->GetScreenRect();
        EXPECT_GE(r.x, 0.f);
        EXPECT_GE(r.y, 0.f);
        EXPECT_LE(r.x + r.width, float(size.width));
        EXPECT_LE(r.y + r.height, float(size.height));
        // A full first shelf still gives a thumb 44 points a cup on the reference phone.
        if (i < 6 && size.width == 390) {
          EXPECT_GE(std::min(r.width, r.height), 44.f);
        }
        // No row, badge or button of the menu lies over it.
        EXPECT_EQ(game.world().ui().HitTest(scene, r.center()), cups[i]->game_object());
      }
    }
  }
}

TEST_F(BeachStore, TheStoreButtonClearsTheCafeButtonsAwayAndBackBringsThemAndTheCameraHome) {
  Menu* menu = Open({2, 0, 0, 0}, 0, /*open_menu=*/false);
  ASSERT_NE(menu, nullptr);
  eng::World& world = game.world();
  eng::Scene& scene = *world.active_scene();
  auto frames = [&](float seconds) {
    for (int i = 0; i < int(seconds * 60.f); ++i) world.Frame(kDt);
  };
  frames(3.5f);
  auto press = [&](const char* path) {
    eng::GameObject* go = scene.Find(path);
    ASSERT_NE(go, nullptr) << path;
    go->GetComponent<eng::Button>()->on_click.Invoke(path);
  };
  const char* cafe_buttons[] = {"Canvas/Buttons/SellButton", "Canvas/Buttons/GameButton",
                                "Canvas/Buttons/Buyutec"};
  auto shown = [&] {
    int n = 0;
    for (const char* path : cafe_buttons) {
      eng::Transform* t = scene.Find(path)->transform();
      n += t->game_object()->active_in_hierarchy() && t->local_scale().x > 0.5f;
    }
    return n;
  };
  ASSERT_EQ(shown(), 3);
  press("Canvas/Buttons/SellButton");
  frames(2.5f);
  EXPECT_TRUE(character_manager::manager->InStore);
  EXPECT_TRUE(menu->MenuUI->active_self()) << "the menu opens on arrival";
  EXPECT_EQ(shown(), 0) << "no café button stays under the store menu";

  press("Canvas/StoreMenu/Panel/Card/Close");
  frames(2.5f);
  EXPECT_FALSE(character_manager::manager->InStore) << "BACK flies the camera home";
  EXPECT_FALSE(menu->MenuUI->active_self());
  frames(1.f);
  EXPECT_EQ(shown(), 3);
}

}  // namespace
