// The seed figure's body: part swaps through the hub, what the chapter-0 finish and a missing
// mesh leave alone, and how a pickup spot fills its slots.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/boundary.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"
#include "game/core/Common.h"
#include "game/fruit/PartSpawner.h"
#include "game/fruit/PlayerParts.h"
#include "game/fruit/hazard_types.h"
#include "tests/support/game_fixture.h"
#include "tests/support/hub_recorder.h"

namespace {

using eng::GameObject;
using eng::Mesh;
using eng::Vec3;
using MeshList = std::vector<std::shared_ptr<Mesh>>;

// Covers two halves of the part-swapping game: a figure whose three renderers take new meshes when
// Common::ChangeBodyMesh is called, and spots that ask Common::OnGetPickupFrPart for a piece to
// show in their slots. The figure's tests go through the hub and then compare
// PlayerParts::fruitParts with the renderers' meshes, because a swap has to change both or
// neither. fruitParts is static and outlives a test, so each test that reads it assigns it first.
MeshList Meshes(int n) {
  MeshList out;
  for (int i = 0; i < n; ++i) out.push_back(std::make_shared<Mesh>());
  return out;
}

class BodyParts : public game_test::GameTest {
 protected:
  // The order of the names fixes the part numbers: renderer 0 is the head, 1 the body, 2 the legs.
  // The frame at the end runs only after the renderers and mesh lists are filled in, so the
  // component has everything by its first frame.
  void SetUp() override {
    RegisterHazardTypes();
    GameObject* figure = scene->CreateObject("SeedFigure");
    for (const char* name : {"Head", "Body", "Legs"}) {
      auto* r =
          scene->CreateObject(name, figure->transform())->AddComponent<eng::SkinnedMeshRenderer>();
      // All three share one mesh, so a part that was never swapped is recognised by comparing
      // pointers.
      r->shared_mesh = start_mesh;
      renderers.push_back(r);
    }
    parts = figure->AddComponent<PlayerParts>();
    for (auto* r : renderers) parts->BodyParts.emplace_back(r);
    // The lists are indexed by the numeric fruit kind, hence one entry per kind. Each entry is its
    // own mesh object, so a pointer match proves both the part and the kind.
    parts->headPartsss = Meshes(kFruitKindCount);
    parts->torsoPartsss = Meshes(kFruitKindCount);
    parts->legPartsss = Meshes(kFruitKindCount);
    world.Frame(0.02f);
  }
  // A contact as the runner raises it; an unbound slot becomes one logged error.
  void Touch(int part, Fruits kind) {
    eng::Guarded("test.ChangeBodyMesh", [&] { Common::ChangeBodyMesh(part, kind); });
  }

  std::shared_ptr<Mesh> start_mesh = std::make_shared<Mesh>();
  std::vector<eng::SkinnedMeshRenderer*> renderers;
  PlayerParts* parts = nullptr;
};

TEST_F(BodyParts, EachPieceSwapsItsPartAndTheLaterHeadWins) {
  PlayerParts::fruitParts = {-1, -1, -1};
  Touch(0, Fruits::elma);
  Touch(2, Fruits::karpuz);
  Touch(0, Fruits::muz);
  // Slot 0 goes from -1 to elma to muz, slot 2 from -1 to karpuz, and slot 1 keeps its -1 because
  // no piece touched the body.
  EXPECT_EQ(PlayerParts::fruitParts, (std::vector<int>{int(Fruits::muz), -1, int(Fruits::karpuz)}));
  EXPECT_EQ(renderers[0]->shared_mesh, parts->headPartsss[size_t(Fruits::muz)]);
  EXPECT_EQ(renderers[1]->shared_mesh, start_mesh);
  EXPECT_EQ(renderers[2]->shared_mesh, parts->legPartsss[size_t(Fruits::karpuz)]);
  // The runner reads the same kinds at the boom.
  EXPECT_EQ(Common::GetPartInfo(), PlayerParts::fruitParts);
}

TEST_F(BodyParts, OnlyTheChapterZeroFinishFreezesTheBody) {
  PlayerParts::fruitParts = {-1, -1, -1};
  Common::OnChapterCompleted(ChapterInfo(1, nullptr, nullptr));
  Touch(1, Fruits::cilek);
  EXPECT_EQ(PlayerParts::fruitParts[1], int(Fruits::cilek));

  // Chapter 0 empties the hub slot, so the next touch reaches no handler and both the kind and the
  // mesh stay at cilek.
  Common::OnChapterCompleted(ChapterInfo(0, nullptr, nullptr));
  EXPECT_TRUE(Common::ChangeBodyMesh.empty());
  eng::LogCapture log;
  Touch(1, Fruits::limon);
  EXPECT_EQ(PlayerParts::fruitParts[1], int(Fruits::cilek));
  EXPECT_EQ(renderers[1]->shared_mesh, parts->torsoPartsss[size_t(Fruits::cilek)]);
}

TEST_F(BodyParts, MissingMeshIgnoresThePickupWithOneError) {
  parts->torsoPartsss[size_t(Fruits::armut)] = nullptr;  // a gap in the list
  parts->legPartsss.resize(3);                           // a list too short for the kind
  struct Case {
    int part;
    Fruits kind;
    const char* part_text;
    const char* kind_text;
  };
  const Case cases[] = {{1, Fruits::armut, "part 1", "armut"},
                        {2, Fruits::mango, "part 2", "mango"},
                        {3, Fruits::elma, "part 3", "elma"},
                        {-1, Fruits::elma, "part -1", "elma"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part_text);
    // Three different values, none of them the -1 of an empty part, so a stray write to any slot
    // would show.
    PlayerParts::fruitParts = {4, 5, 6};
    eng::LogCapture log;
    Touch(c.part, c.kind);
    // One error in total, and one match for each text, means that the same message names both the
    // part and the kind.
    EXPECT_EQ(log.Count(eng::LogLevel::kError), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::kError, c.part_text), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::kError, c.kind_text), 1);
    EXPECT_EQ(PlayerParts::fruitParts, (std::vector<int>{4, 5, 6}));
    for (auto* r : renderers) EXPECT_EQ(r->shared_mesh, start_mesh);
    EXPECT_FALSE(world.quit_requested());
  }
}

TEST_F(BodyParts, QuitUnbindsTheSwap) {
  world.Quit();
  EXPECT_TRUE(Common::ChangeBodyMesh.empty());
}

class PickupSpots : public game_test::GameTest {
 protected:
  void SetUp() override {
    // A fixed seed makes the 200 random spots below come out the same on every run.
    eng::Random::Seed(11);
    GameObject* shelf = scene->CreateObject("Templates");
    // Hiding the parent keeps the templates themselves out of play; only what a spot makes from
    // them should be seen.
    shelf->SetActive(false);
    for (const char* name : {"elma0", "muz1", "karpuz2"}) {
      GameObject* piece = scene->CreateObject(name, shelf->transform());
      piece->set_tag("Fruit");
      pieces.push_back(piece);
    }
    // Answers from the list of piece templates, as the manager does.
    source.Answer(Common::OnGetPickupFrPart, [this](int i) { return pieces.at(size_t(i)); });
  }

  std::vector<GameObject*> pieces;
  game_test::HubRecorder source;
};

TEST_F(PickupSpots, EverySpotShowsAPieceAndAnEmptyDrawShowsExactlyOne) {
  const std::vector<Vec3> slots = {Vec3(-2, 0, 0), Vec3(0, 0, 0), Vec3(2, 0, 0)};
  std::vector<PartSpawner*> spots;
  for (int i = 0; i < 200; ++i) {
    auto* s = scene->CreateObject("Spot")->AddComponent<PartSpawner>();
    s->Vectors = slots;
    s->PartCount = 3;
    spots.push_back(s);
  }
  world.Frame(0.02f);

  int all_empty = 0;
  std::set<std::string> names;
  // Check counts the slots drawn empty. With Check at 1 a spot has 3 - 1 = 2 children; with Check
  // at 3 the subtraction would give 0, but the spot still shows one piece.
  for (PartSpawner* s : spots) {
    eng::Transform* t = s->transform();
    ASSERT_GE(t->child_count(), 1);
    if (s->Check == PartSpawner::kSlots) {
      ++all_empty;
      EXPECT_EQ(t->child_count(), 1);
    } else {
      EXPECT_EQ(t->child_count(), PartSpawner::kSlots - s->Check);
    }
    for (eng::Transform* piece : t->children()) {
      const Vec3 p = piece->local_position();
      EXPECT_TRUE(p == slots[0] || p == slots[1] || p == slots[2]);
      EXPECT_TRUE(piece->game_object()->CompareTag("Fruit"));
      names.insert(piece->game_object()->name());
    }
  }
  // Each spot leaves all three slots empty with chance 1/8.
  EXPECT_GT(all_empty, 0);
  // The children carry their template's exact name, and over 200 spots every template has to turn
  // up.
  EXPECT_EQ(names, (std::set<std::string>{"elma0", "muz1", "karpuz2"}));
}

}  // namespace
