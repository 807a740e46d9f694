// The stack chapter's resources as the level tool writes them: cups and road cups with the
// structure their components read, the garnish queries of the Game Map, and the six stack
// roads, each carrying its pieces and finishable with complete recipe cups.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/world/world.h"
#include "game/core/Common.h"
#include "game/fruit/Destroy.h"
#include "game/fruit/ThieftBase.h"
#include "game/stack/Bardak.h"
#include "game/stack/CoctailGate.h"
#include "game/stack/GlassThief.h"
#include "game/stack/RoadBardak.h"
#include "game/stack/StackFinish.h"
#include "game/stack/StackScoreAnim.h"
#include "support/fresh_game.h"

namespace {

using eng::GameObject;
using eng::Transform;

constexpr int kRecipes = 3;
constexpr int kGarnishes = 10;

std::string Road(int recipe, int variant) {
  return "Roads/Stack/G" + std::to_string(recipe) + ".Var" + std::to_string(variant);
}

// The Game Map loaded, so its scene manager answers the hub's queries.
struct StackResources : ::testing::Test {
  FreshGame game{7};
  void SetUp() override { ASSERT_TRUE(game.Load()); }

  static GameObject* Spawn(const std::string& path) {
    GameObject* tmpl = eng::Resources::Load(path);
    return tmpl ? eng::Instantiate(tmpl) : nullptr;
  }
};

// A cup as the Bardak component reads it: recipe glass child 0 off, plain cup child 1 on, each
// with a liquid in material 1 and one switched-off garnish per kind under it.
void ExpectCupStructure(GameObject* cup, int recipe) {
  ASSERT_NE(cup, nullptr);
  EXPECT_TRUE(cup->CompareTag("Bardak"));
  auto* b = cup->GetComponent<Bardak>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->BardakNo, recipe);
  ASSERT_GE(cup->transform()->child_count(), 2);
  Transform* glass = cup->transform()->GetChild(Bardak::kGlassChild);
  Transform* plain = cup->transform()->GetChild(Bardak::kCupChild);
  EXPECT_FALSE(glass->game_object()->active_self());
  EXPECT_TRUE(plain->game_object()->active_self());
  for (Transform* part : {glass, plain}) {
    auto* r = part->game_object()->GetComponent<eng::Renderer>();
    ASSERT_NE(r, nullptr);
    ASSERT_GT(r->material_count(), 1);
    EXPECT_EQ(r->shared_material(1)->shader(), "Liquid");
  }
  ASSERT_EQ(b->Decors.size(), size_t(kGarnishes));
  ASSERT_EQ(b->CupDecors.size(), size_t(kGarnishes));
  for (int d = 0; d < kGarnishes; ++d) {
    SCOPED_TRACE(d);
    ASSERT_TRUE(b->Decors[size_t(d)]);
    ASSERT_TRUE(b->CupDecors[size_t(d)]);
    EXPECT_TRUE(b->Decors[size_t(d)]->transform()->IsChildOf(glass));
    EXPECT_TRUE(b->CupDecors[size_t(d)]->transform()->IsChildOf(plain));
    EXPECT_FALSE(b->Decors[size_t(d)]->active_self());
    EXPECT_FALSE(b->CupDecors[size_t(d)]->active_self());
  }
  EXPECT_NE(b->Decors[0]->name(), b->Decors[1]->name());
}

TEST_F(StackResources, CupsAndRoadCupsHaveTheStructureTheirComponentsRead) {
  for (int r = 0; r < kRecipes; ++r) {
    SCOPED_TRACE(r);
    GameObject* cup = Spawn("Bardaklar/Bardak." + std::to_string(r));
    ExpectCupStructure(cup, r);
    // Off until the chain takes the cup.
    ASSERT_NE(cup->GetComponent<eng::BoxCollider>(), nullptr);
    EXPECT_FALSE(cup->GetComponent<eng::BoxCollider>()->enabled());

    GameObject* road = Spawn("Bardaklar/RoadBardak/RoadBardak " + std::to_string(r));
    ASSERT_NE(road, nullptr);
    EXPECT_NE(road->GetComponent<RoadBardak>(), nullptr);
    auto* trigger = road->GetComponent<eng::BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->enabled());
    EXPECT_TRUE(trigger->is_trigger());
    ASSERT_GT(road->transform()->child_count(), 0);
    ExpectCupStructure(road->transform()->GetChild(0)->game_object(), r);
  }
}

TEST_F(StackResources, GarnishQueriesAnswerThreeShapesEach) {
  struct Slot {
    const char* name;
    std::shared_ptr<eng::Mesh> (*ask)(int);
  };
  const Slot slots[] = {
      {"umbrella", [](int i) { return Common::OnGetSemsiyeMesh(i); }},
      {"slice", [](int i) { return Common::OnGetCutFMesh(i); }},
      {"straw", [](int i) { return Common::OnGetPipes(i); }},
      {"cut-fruit gate", [](int i) { return Common::OnGetCutFrGate(i); }},
  };
  for (const Slot& slot : slots) {
    SCOPED_TRACE(slot.name);
    std::set<const eng::Mesh*> shapes;
    for (int i = 0; i < 3; ++i) {
      auto mesh = slot.ask(i);
      ASSERT_NE(mesh, nullptr) << i;
      shapes.insert(mesh.get());
    }
    EXPECT_EQ(shapes.size(), 3u);
  }
}

TEST_F(StackResources, EveryStackRoadCarriesGatesCupsThievesHazardsAndTheFinish) {
  for (int r = 0; r < kRecipes; ++r)
    for (int v = 1; v <= 2; ++v) {
      SCOPED_TRACE(Road(r, v));
      GameObject* road = Spawn(Road(r, v));
      ASSERT_NE(road, nullptr);
      int juice = 0, glass = 0, decor = 0;
      for (CoctailGate* gate : road->GetComponentsInChildren<CoctailGate>(true)) {
        const CoctailGateInfo& info = gate->GateInfo;
        juice += info.gateType == CoctailGateType::Juice;
        glass += info.gateType == CoctailGateType::Glass;
        decor += info.gateType == CoctailGateType::Decor;
        if (info.gateType == CoctailGateType::Juice) {
          EXPECT_TRUE(gate->JuicePart);
        }
        if (info.gateType == CoctailGateType::Decor) {
          EXPECT_NE(info.decorType, DecorType::None);
        }
        // The gate's body draws the juice in material 2; its parent's child 1 is the effect.
        auto* body = gate->game_object()->GetComponent<eng::Renderer>();
        ASSERT_NE(body, nullptr);
        ASSERT_GT(body->material_count(), CoctailGate::kJuiceMaterial);
        Transform* parent = gate->transform()->parent();
        ASSERT_GT(parent->child_count(), 1);
        EXPECT_NE(parent->GetChild(1)->game_object()->GetComponentInChildren<eng::ParticleSystem>(),
                  nullptr);
      }
      EXPECT_GT(juice, 0);
      EXPECT_GT(glass, 0);
      EXPECT_GT(decor, 2);

      auto finishes = road->GetComponentsInChildren<StackFinish>(true);
      ASSERT_EQ(finishes.size(), 1u);
      Transform* line = finishes[0]->transform();
      ASSERT_GT(line->child_count(), 0);
      EXPECT_FALSE(line->GetChild(0)->game_object()->active_self());
      ASSERT_NE(line->game_object()->GetComponent<eng::BoxCollider>(), nullptr);
      auto* door =
          line->parent()->GetChild(0)->game_object()->GetComponentInChildren<eng::Animator>();
      ASSERT_NE(door, nullptr);
      EXPECT_TRUE(door->HasParameter("Open"));

      EXPECT_FALSE(road->GetComponentsInChildren<RoadBardakSpawner>(true).empty());
      EXPECT_FALSE(road->GetComponentsInChildren<StackScoreAnim>(true).empty());
      auto thieves = road->GetComponentsInChildren<GlassThief>(true);
      ASSERT_FALSE(thieves.empty());
      for (GlassThief* t : thieves) {
        EXPECT_TRUE(t->hand);
        bool on_base = false;
        for (Transform* p = t->transform(); p; p = p->parent())
          if (p->game_object()->GetComponent<ThieftBase>()) on_base = true;
        EXPECT_TRUE(on_base);
      }
      bool squash = false, knock = false;
      for (Destroy* hazard : road->GetComponentsInChildren<Destroy>(true))
        (hazard->Civ ? knock : squash) = true;
      EXPECT_TRUE(squash);
      EXPECT_TRUE(knock);
    }
}

// A cup steered through every gate of a road, in road order, ends as a complete recipe cup
// showing the garnishes that road's gates add. One road may hold a garnish before the cream it
// needs (a trap for the player); the other road of the same recipe shows every one.
TEST_F(StackResources, ACupThroughEveryGateEndsCompleteWithTheRoadsGarnishes) {
  for (int r = 0; r < kRecipes; ++r) {
    int roads_showing_all = 0;
    for (int v = 1; v <= 2; ++v) {
      SCOPED_TRACE(Road(r, v));
      GameObject* road = Spawn(Road(r, v));
      ASSERT_NE(road, nullptr);
      game.world().Run(2);  // gates set themselves up (cut-fruit shapes, juice colours)
      auto gates = road->GetComponentsInChildren<CoctailGate>(true);
      std::sort(gates.begin(), gates.end(), [](CoctailGate* a, CoctailGate* b) {
        return a->transform()->position().z < b->transform()->position().z;
      });
      GameObject* cup = Spawn("Bardaklar/Bardak." + std::to_string(r));
      ASSERT_NE(cup, nullptr);
      auto* b = cup->GetComponent<Bardak>();
      std::set<int> added;
      for (CoctailGate* gate : gates) {
        b->ChangeRecipe(gate->GateInfo);
        if (gate->GateInfo.gateType == CoctailGateType::Decor)
          added.insert(int(gate->GateInfo.decorType));
      }
      EXPECT_EQ(b->BardakDurumu, 1);
      int missing = 0;
      for (int d : added) missing += !b->Decors[size_t(d)]->active_self();
      EXPECT_LE(missing, 1);
      roads_showing_all += missing == 0;
      eng::Destroy(road);
      eng::Destroy(cup);
    }
    EXPECT_GE(roads_showing_all, 1) << "recipe " << r;
  }
}

}  // namespace
