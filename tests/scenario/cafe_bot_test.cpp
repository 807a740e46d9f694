// The café bot on a small café built in code: a screen-wide joystick, the barista, the counter's
// pick-up area on one side and a table with an order on the other. Only pointer events reach the
// game, so the barista gets there through the joystick or not at all.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/world.h"
#include "game/autoplay/CafeVisit.h"
#include "game/cafe/Masa.h"
#include "game/cafe/cafe_links.h"
#include "game/cafe/character_mov.h"
#include "game/cafe/yer_belli_eden.h"
#include "game/core/SavedProgress.h"
#include "game/game_types.h"
#include "support/fresh_game.h"

namespace {

using eng::Vec3;

constexpr float kDt = 1.f / 60.f;

struct SmallCafe {
  eng::World world{eng::WorldOptions{5}};
  FreshGameState fresh;
  eng::Scene* scene = nullptr;
  character_mov* barista = nullptr;
  Masa* table = nullptr;

  eng::GameObject* Trigger(const char* name, Vec3 at, Vec3 size) {
    eng::GameObject* go = scene->CreateObject(name);
    go->transform()->set_position(at);
    auto* box = go->AddComponent<eng::BoxCollider>();
    box->set_size(size);
    box->set_is_trigger(true);
    return go;
  }

  explicit SmallCafe(int stock) {
    RegisterGameTypes();
    scene = world.scenes().CreateEmpty("Beach");
    eng::GameObject* canvas = scene->CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    eng::GameObject* area = scene->CreateObject("Joystick", canvas->transform());
    auto* rect = area->AddComponent<eng::RectTransform>();
    rect->anchor_min = eng::Vec2(0.f);
    rect->anchor_max = eng::Vec2(1.f);
    area->AddComponent<eng::Image>()->color.a = 0.f;  // invisible, still catching
    auto* stick = area->AddComponent<eng::FloatingJoystick>();

    eng::GameObject* body = scene->CreateObject("Barista");
    body->set_tag("character");
    body->AddComponent<eng::Rigidbody>()->set_use_gravity(false);
    body->AddComponent<eng::BoxCollider>()->set_size(Vec3(0.6f, 1.8f, 0.6f));
    barista = body->AddComponent<character_mov>();
    barista->_joystick = eng::Handle<eng::FloatingJoystick>(stick);
    barista->_speed = 4.f;
    for (int i = 0; i < 4; ++i)
      barista->TepsiTransforms.emplace_back(
          scene->CreateObject("Slot", body->transform())->transform());

    // The counter to the right and behind, the table to the left and ahead.
    eng::GameObject* counter = Trigger("Counter", Vec3(4.f, 0.f, -2.f), Vec3(1.5f, 1.f, 1.5f));
    auto* pickup = counter->AddComponent<yer_belli_eden>();
    eng::GameObject* cup = scene->CreateObject("Cup");
    cup->SetActive(false);
    pickup->DefBardak = eng::Handle<eng::GameObject>(cup);
    pickup->Spawnpoint = eng::Handle<eng::Transform>(counter->transform());
    pickup->myColor = {eng::Color(1.f, 1.f, 1.f, 1.f)};

    eng::GameObject* t = Trigger("Table", Vec3(-4.f, 0.f, 3.f), Vec3(2.f, 1.f, 2.f));
    table = t->AddComponent<Masa>();
    for (int i = 0; i < 8; ++i)
      table->GlassYerleri.emplace_back(scene->CreateObject("Place", t->transform())->transform());

    CafeStock() = stock;
    SavedProgress::WriteIntList(SavedProgress::kRaftakiler, {stock, 0, 0, 0});
    world.Frame(kDt);
  }
};

TEST(CafeBot, WalksTheBaristaByJoystickToFillTheTrayAndServeTheTable) {
  struct Case {
    int stock;
    int wanted;
  };
  // One trip with what the tray of 4 holds; and an order bigger than the tray, which takes a
  // second trip to the counter.
  for (const Case c : {Case{6, 3}, Case{12, 7}}) {
    SCOPED_TRACE("stock " + std::to_string(c.stock) + ", wanted " + std::to_string(c.wanted));
    SmallCafe cafe(c.stock);
    cafe.table->SitCustomer(nullptr);  // opens the table for deliveries
    cafe.table->IstenilenCount = c.wanted;
    const int wanted = c.wanted;
    const Vec3 start = cafe.barista->transform()->position();

    CafeVisit bot;
    bot.set_sell(0);
    int frames = 0;
    while (frames < 60 * 90 &&
           (bot.phase() == CafeVisit::Phase::kArrive || bot.phase() == CafeVisit::Phase::kFill ||
            bot.phase() == CafeVisit::Phase::kServe)) {
      bot.Step(cafe.world);
      cafe.world.Frame(kDt);
      ++frames;
    }
    EXPECT_NE(cafe.barista->transform()->position(), start);
    EXPECT_EQ(cafe.table->IstenilenCount, 0) << bot.note();
    EXPECT_EQ(cafe.table->MasadakiGlasses, wanted);
    EXPECT_FALSE(cafe.table->CollisionEnabled) << "the order completes";
    EXPECT_TRUE(cafe.barista->SeldGlasses.empty());
    EXPECT_EQ(CafeStock(), c.stock - wanted);
  }
}

}  // namespace
