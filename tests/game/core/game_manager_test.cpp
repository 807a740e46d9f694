// GameManager: stored choices loaded by path, road assembly with retries, the chapter 2 switch,
// the hub queries and the blender hand-over.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/resources/asset.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"
#include "game/core/GameManager.h"
#include "game/core/SavedProgress.h"
#include "support/fresh_game.h"

namespace {

using eng::GameObject;
using eng::Vec3;

// Builds a runner scene around a GameManager and checks what it loads, places and answers. Library
// registers a factory for each prefab path and logs every request, so a test decides which paths
// exist and can count how often they are asked for. A usual test calls PresentAll, then Build,
// then runs frames or raises hub events and inspects the scene tree. Saved choices must be written
// before Build or before a reload event, since that is when they are read. The vector here is
// where the seed road's end marker sits, and so where the next piece must start.
const Vec3 kSeedEnd(0.f, 0.f, 30.f);

// Every path the manager may ask for; a path outside `present` loads nothing.
struct Library {
  // Both containers are static and shared by all tests, so SetUp clears them.
  static inline std::set<std::string> present;
  static inline std::vector<std::string> asked;

  static void Provide(const std::string& path, bool with_end = false) {
    eng::Resources::RegisterPrefab(path, [path, with_end](eng::Scene& templates) -> GameObject* {
      // The request is logged before the presence check, so failed loads are counted too. Presence
      // is looked up at load time, which lets a test make a path available halfway through.
      asked.push_back(path);
      if (!present.count(path)) return nullptr;
      GameObject* go = templates.CreateObject(path);
      if (with_end)
        templates.CreateObject("End", go->transform())->transform()->set_position(kSeedEnd);
      return go;
    });
  }
  // Counts by prefix because the manager picks among numbered variants; rfind with position 0
  // matches only at the start of the path.
  static int Asked(const std::string& prefix) {
    return int(std::count_if(asked.begin(), asked.end(),
                             [&](const std::string& p) { return p.rfind(prefix, 0) == 0; }));
  }
};

class LevelAssembly : public ::testing::Test {
 protected:
  void SetUp() override {
    // A prefab cached by an earlier test would be returned without calling the factory, which
    // would bypass the present and asked records.
    eng::Resources::ClearCache();
    Library::present.clear();
    Library::asked.clear();
    // Registers 2 seed pieces, 6 count pieces and 4 prefabs for each of the 3 recipes, 20 paths in
    // all. None of them loads until it is put into present.
    for (int r = 0; r < 2; ++r) Library::Provide("Roads/SeedMR." + std::to_string(r), true);
    for (int r = 1; r <= 6; ++r) Library::Provide("Roads/CountM/CountMR." + std::to_string(r));
    for (int recipe = 0; recipe < 3; ++recipe) {
      std::string n = std::to_string(recipe);
      Library::Provide("Bardaklar/Bardak." + n);
      Library::Provide("Bardaklar/RoadBardak/RoadBardak " + n);
      for (int v = 1; v <= 2; ++v)
        Library::Provide("Roads/Stack/G" + n + ".Var" + std::to_string(v));
    }
    texture_ = std::make_shared<eng::Texture>(2, 2);
    eng::AssetRegistry::Register("Bardaklar/CupTextures/5", texture_);
    // Recipe 2 and cup 5 are the stored choices, so the expected paths end in 2 and the texture is
    // the one registered above.
    SavedProgress::WriteInt(SavedProgress::kSonSecilenRecipes, 2);
    SavedProgress::WriteInt(SavedProgress::kSonSecilenCup, 5);
    scene_ = world_.scenes().CreateEmpty();
  }
  // The skybox is global render state and would carry over into the next test.
  void TearDown() override { eng::RenderSettings::Reset(); }

  void PresentAll() {
    for (const std::string& p : Library::asked) Library::present.insert(p);
    for (int r = 0; r < 2; ++r) Library::present.insert("Roads/SeedMR." + std::to_string(r));
    for (int r = 1; r <= 6; ++r)
      Library::present.insert("Roads/CountM/CountMR." + std::to_string(r));
    for (int recipe = 0; recipe < 3; ++recipe) {
      std::string n = std::to_string(recipe);
      Library::present.insert("Bardaklar/Bardak." + n);
      Library::present.insert("Bardaklar/RoadBardak/RoadBardak " + n);
      for (int v = 1; v <= 2; ++v)
        Library::present.insert("Roads/Stack/G" + n + ".Var" + std::to_string(v));
    }
  }

  // The runner scene's parts: fruit runner, first chapter, second chapter with a dormant runner.
  GameManager* Build() {
    player_ = scene_->CreateObject("Player");
    seed_road_ = scene_->CreateObject("SeedRoad");
    roads_ = scene_->CreateObject("Roads", seed_road_->transform());
    stack_ = scene_->CreateObject("Stack");
    stack_runner_ = scene_->CreateObject("StackRunner", stack_->transform());
    // Inactive until chapter 2 switches it on.
    stack_runner_->SetActive(false);
    GameObject* go = scene_->CreateObject("GM", nullptr, true);
    go->set_tag("GameController");
    auto* gm = go->AddComponent<GameManager>();
    gm->PlayerSeedMan = player_;
    gm->SeedRoad = seed_road_;
    gm->CoffeStackRoad = stack_;
    gm->RoatParent = roads_->transform();
    gm->colors = {eng::Color(1, 0, 0, 1), eng::Color(0, 1, 0, 1)};
    gm->SkyMats = skies_;
    // The manager loads its choices and uses the references while waking, so they must be set
    // first.
    scene_->Wake(go);
    return gm;
  }

  eng::World world_;
  FreshGameState fresh_;
  eng::Scene* scene_ = nullptr;
  std::shared_ptr<eng::Texture> texture_;
  // Both materials have the same name, so tests tell them apart by pointer.
  std::vector<std::shared_ptr<eng::Material>> skies_{std::make_shared<eng::Material>("Sky"),
                                                     std::make_shared<eng::Material>("Sky")};
  GameObject *player_ = nullptr, *seed_road_ = nullptr, *roads_ = nullptr, *stack_ = nullptr,
             *stack_runner_ = nullptr;
};

TEST_F(LevelAssembly, LoadsStoredChoicesByPathAndAnswersQueries) {
  PresentAll();
  eng::LogCapture log;
  GameManager* gm = Build();
  EXPECT_EQ(log.Count(eng::LogLevel::kInfo, "Manager"), 1);
  ASSERT_TRUE(gm->Bardak);
  ASSERT_TRUE(gm->RoadBardak);
  ASSERT_TRUE(gm->StackRoad);
  EXPECT_EQ(gm->Bardak->name(), "Bardaklar/Bardak.2");
  EXPECT_EQ(gm->RoadBardak->name(), "Bardaklar/RoadBardak/RoadBardak 2");
  // The variant is chosen at random, so either one is accepted; only the recipe number is fixed.
  EXPECT_TRUE(gm->StackRoad->name() == "Roads/Stack/G2.Var1" ||
              gm->StackRoad->name() == "Roads/Stack/G2.Var2")
      << gm->StackRoad->name();
  EXPECT_EQ(gm->CupTexture, texture_);
  EXPECT_TRUE(eng::RenderSettings::skybox() == skies_[0] ||
              eng::RenderSettings::skybox() == skies_[1]);

  EXPECT_EQ(Common::OnGetBardak(0), gm->Bardak.get());
  EXPECT_EQ(Common::OnGetBardak(1), gm->RoadBardak.get());
  // 0 gives the cup and 1 the road cup; another index gives null instead of throwing.
  EXPECT_EQ(Common::OnGetBardak(2), nullptr);
  EXPECT_EQ(Common::OnGetCup(0), texture_);
  // The index makes no difference here: 0 and 9 both return the one loaded texture.
  EXPECT_EQ(Common::OnGetCup(9), texture_);
  EXPECT_EQ(Common::OnGetColor(1), eng::Color(0, 1, 0, 1));
  // Two colours are set, so index 2 is the first one out of range.
  EXPECT_THROW(Common::OnGetColor(2), std::out_of_range);
}

TEST_F(LevelAssembly, MissingDesignLeavesCupsWithoutTexture) {
  PresentAll();
  // No texture is registered for -1, so the load finds nothing and the query returns null without
  // throwing.
  SavedProgress::WriteInt(SavedProgress::kSonSecilenCup, -1);
  GameManager* gm = Build();
  EXPECT_EQ(gm->CupTexture, nullptr);
  EXPECT_EQ(Common::OnGetCup(0), nullptr);
}

TEST_F(LevelAssembly, CountRoadStartsAtSeedRoadEndMarker) {
  PresentAll();
  GameManager* gm = Build();
  // Three frames are enough for both pieces when their prefabs load at the first attempt.
  world_.Run(3);
  ASSERT_EQ(roads_->transform()->child_count(), 2);
  eng::Transform* seed = roads_->transform()->children()[0];
  eng::Transform* count = roads_->transform()->children()[1];
  EXPECT_EQ(seed->position(), Vec3(0.f));
  // The count piece takes the marker's position, z = 30, so the two roads join.
  EXPECT_EQ(count->position(), kSeedEnd);
  EXPECT_EQ(count->game_object()->name().rfind("Roads/CountM/CountMR.", 0), 0u);
  EXPECT_TRUE(gm->SeedManRoad);
  // 120 frames are about 2 s, longer than the 1.5 s of waits together. The manager then lets go of
  // the two road prefabs but keeps the stack road, which chapter 2 still needs.
  world_.Run(120);  // past the 1 s and 0.5 s waits
  EXPECT_FALSE(gm->SeedManRoad);
  EXPECT_FALSE(gm->CountRoad);
  EXPECT_TRUE(gm->StackRoad);
}

TEST_F(LevelAssembly, MissingRoadPieceIsRetriedEveryFrameAndReportedOnce) {
  eng::LogCapture log;
  Build();
  // Nothing is present yet, so each of the ten frames asks for a seed piece again, while the error
  // is logged only once.
  world_.Run(10);
  EXPECT_EQ(roads_->transform()->child_count(), 0);
  EXPECT_GE(Library::Asked("Roads/SeedMR."), 10);
  EXPECT_EQ(log.Count(eng::LogLevel::kError, "Roads/SeedMR."), 1);

  PresentAll();
  // Removing all six count pieces leaves the seed piece loadable, so assembly moves on one step
  // and then waits there.
  Library::present.erase("Roads/CountM/CountMR.1");
  for (int r = 2; r <= 6; ++r) Library::present.erase("Roads/CountM/CountMR." + std::to_string(r));
  world_.Run(10);
  EXPECT_EQ(roads_->transform()->child_count(), 1);  // the seed piece only
  // One request fewer than the ten frames, which leaves room for the frame spent on the seed
  // piece.
  EXPECT_GE(Library::Asked("Roads/CountM/CountMR."), 9);
  EXPECT_EQ(log.Count(eng::LogLevel::kError, "Roads/CountM/CountMR."), 1);

  // With the count pieces back, the waiting assembly finishes without being restarted.
  PresentAll();
  world_.Run(2);
  EXPECT_EQ(roads_->transform()->child_count(), 2);
}

TEST_F(LevelAssembly, ChapterTwoSwitchesToStackChapter) {
  PresentAll();
  GameManager* gm = Build();
  // Taken before the switch, so the later comparison does not depend on what the manager still
  // holds.
  std::string stack_name = gm->StackRoad->name();
  // Other chapter numbers must leave everything as it was; the single child of the stack is its
  // dormant runner.
  for (int other : {0, 1, 3}) {
    Common::OnChapterCompleted(ChapterInfo(other, nullptr, nullptr));
    EXPECT_TRUE(seed_road_->active_self()) << other;
    EXPECT_TRUE(player_->active_self()) << other;
    EXPECT_FALSE(stack_runner_->active_self()) << other;
    EXPECT_EQ(stack_->transform()->child_count(), 1) << other;
  }
  Common::OnChapterCompleted(ChapterInfo(2, nullptr, nullptr));
  EXPECT_FALSE(seed_road_->active_self());
  EXPECT_FALSE(player_->active_self());
  EXPECT_TRUE(stack_runner_->active_in_hierarchy());
  ASSERT_EQ(stack_->transform()->child_count(), 2);
  // Child 0 is the runner from Build, so the new road is child 1. Its name is compared by prefix
  // only.
  eng::Transform* road = stack_->transform()->children()[1];
  EXPECT_EQ(road->game_object()->name().rfind(stack_name, 0), 0u);
  EXPECT_EQ(road->position(), Vec3(0.f));
}

TEST_F(LevelAssembly, ShopCloseReloadsChoices) {
  PresentAll();
  GameManager* gm = Build();
  auto other = std::make_shared<eng::Texture>(1, 1);
  eng::AssetRegistry::Register("Bardaklar/CupTextures/3", other);
  SavedProgress::WriteInt(SavedProgress::kSonSecilenRecipes, 0);
  SavedProgress::WriteInt(SavedProgress::kSonSecilenCup, 3);
  // The new choices count only from this event on; all four loaded assets then change from recipe
  // 2 and cup 5 to recipe 0 and cup 3.
  Common::OnReloadProperties();
  EXPECT_EQ(gm->Bardak->name(), "Bardaklar/Bardak.0");
  EXPECT_EQ(gm->RoadBardak->name(), "Bardaklar/RoadBardak/RoadBardak 0");
  EXPECT_EQ(gm->StackRoad->name().rfind("Roads/Stack/G0.Var", 0), 0u);
  EXPECT_EQ(gm->CupTexture, other);
}

TEST_F(LevelAssembly, BardakSetAdoptsCupAtOrigin) {
  PresentAll();
  GameManager* gm = Build();
  // Moving the manager off the origin separates world from local position: a local zero under it
  // would put the cup at (2, 0, 0), but the check wants world (0, 0, 0).
  gm->transform()->set_position(Vec3(2.f, 0.f, 0.f));
  GameObject* cup = scene_->CreateObject("Cup");
  cup->transform()->set_position(Vec3(3.f, 4.f, 5.f));
  gm->BardakSet(cup->transform());
  EXPECT_EQ(cup->transform()->parent(), gm->transform());
  EXPECT_EQ(cup->transform()->position(), Vec3(0.f));
}

TEST_F(LevelAssembly, QuitClearsTheHub) {
  PresentAll();
  GameManager* gm = Build();
  // Set to true first, so that the check after quitting proves a reset.
  Common::GameIsStarted = true;
  gm->OnApplicationQuit();
  EXPECT_FALSE(Common::GameIsStarted);
  EXPECT_TRUE(Common::AllSlotsEmpty());
}

TEST_F(LevelAssembly, SceneDataSetsManagerFields) {
  PresentAll();
  // The component type has to be registered before the JSON that names it is loaded.
  RegisterCoreTypes();
  ASSERT_TRUE(eng::LoadSceneJson(
      R"({"name": "Game Map", "objects": [{"name": "Player"}, {"name": "Seed"},
          {"name": "Stack", "children": [{"name": "Runner", "active": false}]}, {"name": "Roads"},
          {"name": "GM", "tag": "GameController", "components": [{"type": "GameManager",
            "PlayerSeedMan": "Player", "SeedRoad": "Seed", "CoffeStackRoad": "Stack",
            "RoatParent": "Roads", "colors": [[1, 0, 0, 1], [0, 0, 1, 1]],
            "Parts": [{"prefab": "Bardaklar/Bardak.0"}]}]}]})",
      "map.json", *scene_));
  auto* gm = scene_->Find("GM")->GetComponent<GameManager>();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->PlayerSeedMan.get(), scene_->Find("Player"));
  EXPECT_EQ(gm->SeedRoad.get(), scene_->Find("Seed"));
  EXPECT_EQ(gm->CoffeStackRoad.get(), scene_->Find("Stack"));
  EXPECT_EQ(Common::OnGetColor(1), eng::Color(0, 0, 1, 1));
  // The part is the loaded prefab itself, not a copy, so the pointers match.
  EXPECT_EQ(Common::OnGetPickupFrPart(0), eng::Resources::Load("Bardaklar/Bardak.0"));
  // Roads starts without children in the JSON; the two found after three frames are the seed and
  // count pieces, so a manager filled from data assembles the road as well.
  world_.Run(3);
  EXPECT_EQ(scene_->Find("Roads")->transform()->child_count(), 2);
}

}  // namespace
