// Count gate draws and looks (kind, colour, picture, operation and number) and the gate records in
// scene data. Kept apart from gates_test.cpp: the render headers cannot sit next to the physics
// ones in one unit.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"
#include "game/core/Common.h"
#include "game/fruit/Gate.h"
#include "game/fruit/SGateController.h"
#include "game/fruit/SeedGate.h"
#include "game/fruit/fruit_types.h"
#include "tests/support/game_fixture.h"
#include "tests/support/hub_recorder.h"

namespace {

using eng::GameObject;
using eng::Vec3;

// Makes many gates at once and checks the spread of their draws. The fixed seed makes the
// statistical limits give the same result in each run.
class GateLooks : public game_test::GameTest {
 protected:
  void SetUp() override {
    RegisterFruitTypes();
    eng::Random::Seed(11);
    palette.Answer(Common::OnGetColor,
                   [](int kind) { return eng::Color(float(kind) / 10.f, 0.5f, 0.25f, 1.f); });
    // One separate picture per kind, so comparing pointers shows that a gate took the picture at
    // its own kind's index.
    for (int k = 0; k < 8; ++k) pictures.push_back(std::make_shared<eng::Texture>(1, 1));
  }

  std::vector<Gate*> MakeGates(int n, bool multipy) {
    std::vector<Gate*> gates;
    for (int i = 0; i < n; ++i) {
      GameObject* go = scene->CreateObject("Gate");
      auto* own = go->AddComponent<eng::MeshRenderer>();
      // Slot 0 takes the kind's colour and slot 1 its picture. The two materials are shared by all
      // the gates, so a gate that wrote to them directly would recolour the others.
      own->shared_materials = {frame, face};
      auto* g = go->AddComponent<Gate>();
      g->GateNo = eng::Handle<eng::TextMesh>(go->AddComponent<eng::TextMesh>());
      g->rend = eng::Handle<eng::Renderer>(own);
      g->Textures = pictures;
      // Set before the frame below, in which the gate starts and makes its draws.
      g->Info.multipy = multipy;
      gates.push_back(g);
    }
    world.Frame(0.02f);
    return gates;
  }

  game_test::HubRecorder palette;
  std::shared_ptr<eng::Material> frame = std::make_shared<eng::Material>();
  std::shared_ptr<eng::Material> face = std::make_shared<eng::Material>();
  std::vector<std::shared_ptr<eng::Texture>> pictures;
};

TEST_F(GateLooks, EachGateShowsItsKindAndADrawnOperation) {
  std::set<int> kinds, factors, additions;
  int multiplications = 0;
  const std::vector<Gate*> gates = MakeGates(600, false);
  for (Gate* g : gates) {
    const int kind = int(FruitsFromName(g->Info.name));
    // The round trip from name to kind and back fails for a name that belongs to no kind, even if
    // the lookup falls back to some valid kind.
    ASSERT_EQ(g->Info.name, FruitsName(Fruits(kind)));  // a real kind's name
    ASSERT_LT(kind, int(Fruits::seftali));
    kinds.insert(kind);
    auto* own = g->game_object()->GetComponent<eng::MeshRenderer>();
    EXPECT_EQ(own->material(0)->color(), eng::Color(float(kind) / 10.f, 0.5f, 0.25f, 1.f));
    EXPECT_EQ(own->material(1)->GetTexture("_MainTex"), pictures[size_t(kind)]);
    const int v = g->Info.value;
    if (g->Info.multipy) {
      ++multiplications;
      factors.insert(v);
      EXPECT_EQ(g->GateNo->text, "X" + std::to_string(v));
    } else {
      additions.insert(v);
      EXPECT_EQ(g->GateNo->text, "+" + std::to_string(v));
    }
  }
  // Gates colour their own copies, never the shared template materials.
  EXPECT_EQ(frame->color(), eng::Color(1.f));
  EXPECT_EQ(face->GetTexture("_MainTex"), nullptr);
  EXPECT_EQ(kinds.size(), 8u);
  EXPECT_EQ(factors, (std::set<int>{1, 2, 3}));
  // The 13 multiples of 5 from 10 to 70. Comparing whole sets demands that each value turns up and
  // that no other does.
  std::set<int> fives;
  for (int v = 10; v <= 70; v += 5) fives.insert(v);
  EXPECT_EQ(additions, fives);
  // Multiplication with chance 1/5: 120 of 600 expected, the bounds about 2.5 deviations.
  EXPECT_GT(multiplications, 95) << multiplications;
  EXPECT_LT(multiplications, 145) << multiplications;
}

TEST_F(GateLooks, MultiplicationSetInTheSceneStays) {
  // If the operation were drawn again at the 1/5 chance, about 40 of the 50 gates would lose their
  // multiplication.
  for (Gate* g : MakeGates(50, true)) EXPECT_TRUE(g->Info.multipy);
}

TEST(GateAdditions, BandsByTheUniformDraw) {
  struct Case {
    float u;
    int lo, hi;  // after lowering to a multiple of 5
  };
  // The rows come in pairs at both ends of a band, so the steps at 0.5, 0.7, 0.8 and 0.95 are
  // pinned, and the upper value belongs to the next band.
  const Case cases[] = {{0.f, 10, 25},   {0.49f, 10, 25}, {0.5f, 15, 40}, {0.69f, 15, 40},
                        {0.7f, 30, 50},  {0.79f, 30, 50}, {0.8f, 55, 60}, {0.94f, 55, 60},
                        {0.95f, 55, 70}, {1.f, 55, 70}};
  eng::Random::Seed(3);
  for (const Case& c : cases) {
    // Both start outside the range of the bands, so the first draw replaces them.
    int lo = 1000, hi = -1;
    for (int i = 0; i < 300; ++i) {
      int v = Gate::DrawAddition(c.u);
      // Lowers to a multiple of 5, so a raw 27 counts as 25.
      v -= v % 5;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    EXPECT_EQ(lo, c.lo) << c.u;
    EXPECT_EQ(hi, c.hi) << c.u;
  }
}

// No frame is run, so no gate starts and redraws its record: the values read are the ones from the
// scene data.
TEST(GateSceneData, RecordsAndGroupFieldsLoadAndSurviveCopies) {
  RegisterFruitTypes();
  eng::World world;
  eng::Scene* scene = world.scenes().CreateEmpty();
  ASSERT_TRUE(eng::LoadSceneJson(R"({"objects": [
    {"name": "Seed", "components": [{"type": "SeedGate", "Info": {"name": "negative"}}]},
    {"name": "Count", "components": [{"type": "Gate",
                                      "Info": {"multipy": true, "name": "muz", "value": 4}}]},
    {"name": "Group", "components": [{"type": "SGateController", "gates": ["Seed", "Count"],
                                      "Vectors": [[-2, 0, 0], [2, 0, 0]], "Check": 0}]}
  ]})",
                                 "gates.json", *scene, false));
  // Copies are read instead of the originals, which shows that the nested record travels with an
  // instantiated component.
  GameObject* seed_copy = eng::Instantiate(scene->Find("Seed"));
  GameObject* count_copy = eng::Instantiate(scene->Find("Count"));
  EXPECT_EQ(seed_copy->GetComponent<SeedGate>()->Info.name, "negative");
  const CountGateInfo& info = count_copy->GetComponent<Gate>()->Info;
  EXPECT_TRUE(info.multipy);
  EXPECT_EQ(info.name, "muz");
  EXPECT_EQ(info.value, 4);
  auto* group = scene->Find("Group")->GetComponent<SGateController>();
  ASSERT_EQ(group->gates.size(), 2u);
  // The group names its gates by object name in the data, and loading must turn those names into
  // handles to the loaded objects.
  EXPECT_EQ(group->gates[1].get(), scene->Find("Count"));
  EXPECT_EQ(group->Vectors, (std::vector<Vec3>{Vec3(-2, 0, 0), Vec3(2, 0, 0)}));
}

}  // namespace
