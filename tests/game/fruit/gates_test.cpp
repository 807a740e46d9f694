// Gate groups and passes: how many gates a group shows, seed gate values, and what passing a
// seed or count gate hands to the runner and takes out of play.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"
#include "game/core/Common.h"
#include "game/fruit/CountGateCont.h"
#include "game/fruit/Gate.h"
#include "game/fruit/GateController.h"
#include "game/fruit/SGateController.h"
#include "game/fruit/SeedGate.h"
#include "game/fruit/fruit_types.h"
#include "tests/support/game_fixture.h"
#include "tests/support/hub_recorder.h"
#include "tests/support/recorder.h"

namespace {

using eng::GameObject;
using eng::Vec3;
using eng::test::Recorder;

constexpr float kStep = 0.02f;  // one fixed step per frame

// Moves bodies into real trigger volumes and records what the gates raise, so contact handling and
// hand-over are covered together.
class Gates : public game_test::GameTest {
 protected:
  void SetUp() override {
    RegisterFruitTypes();
    eng::Random::Seed(7);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kStep);
  }
  // Stands in for the runner: records what the gates hand over.
  void ListenToGates() {
    // Gives lines such as "positive:5", the sign name followed by the drawn value.
    runner.Listen(Common::GetSGateInfo, [](const SeedGateInfo& info) {
      return info.name + ":" + std::to_string(info.value);
    });
    // Gives operation and value, then the kind's name, then its index, so one string covers the
    // four fields of the record.
    runner.Listen(Common::GetCountGateInfo, [](const CountGateInfo& info) {
      return std::string(info.multipy ? "X" : "+") + std::to_string(info.value) + ":" + info.name +
             ":" + std::to_string(info.fruit);
    });
  }
  GameObject* Body(const std::string& tag, const Vec3& pos) {
    GameObject* go = scene->CreateObject("Body");
    go->set_tag(tag);
    go->transform()->set_position(pos);
    // A small solid sphere on a kinematic body: it stays in place and triggers a gate by
    // overlapping it. The tag decides which gate answers.
    go->AddComponent<eng::SphereCollider>()->set_radius(0.3f);
    go->AddComponent<eng::Rigidbody>()->set_is_kinematic(true);
    return go;
  }
  template <class G>
  G* GateAt(eng::Transform* parent, const Vec3& local) {
    GameObject* go = scene->CreateObject("Gate", parent);
    go->transform()->set_local_position(local);
    auto* box = go->AddComponent<eng::BoxCollider>();
    // Three units wide, so gates placed at x = -2 and x = 2 leave a gap between them and a body at
    // one centre touches just that one.
    box->set_size(Vec3(3, 3, 1));
    box->set_is_trigger(true);
    return go->AddComponent<G>();
  }

  Recorder rec;
  game_test::HubRecorder runner{&rec};
};

template <class C>
class GroupControllers : public Gates {};
using ControllerTypes = ::testing::Types<SGateController, GateController>;
// Runs the same checks on both controllers, so a change to one that breaks the shared behaviour
// shows up here.
TYPED_TEST_SUITE(GroupControllers, ControllerTypes);

TYPED_TEST(GroupControllers, ShowOneGateOrTwoInDistinctSlotsNeverNone) {
  GameObject* a = this->scene->CreateObject("A");
  GameObject* b = this->scene->CreateObject("B");
  // The originals stand away from the slots, so a copy that kept its source's position would fail
  // the slot check.
  a->transform()->set_position(Vec3(0, 50, 0));
  b->transform()->set_position(Vec3(0, 60, 0));
  const std::vector<Vec3> slots = {Vec3(-2, 0, 0), Vec3(2, 0, 0)};
  constexpr int kGroups = 400;
  std::vector<TypeParam*> groups;
  for (int i = 0; i < kGroups; ++i) {
    GameObject* go = this->scene->CreateObject("Group");
    go->transform()->set_position(Vec3(0, 0, float(i) * 10));
    auto* c = go->template AddComponent<TypeParam>();
    c->gates = {eng::Handle<GameObject>(a), eng::Handle<GameObject>(b)};
    c->Vectors = slots;
    groups.push_back(c);
  }
  this->Frames(1);

  int two = 0;
  std::set<std::string> used;
  for (TypeParam* c : groups) {
    eng::Transform* t = c->transform();
    ASSERT_GE(t->child_count(), 1);
    ASSERT_LE(t->child_count(), 2);
    // Two copies in one slot collapse to a single entry here, which makes the size smaller than
    // the child count.
    std::set<float> xs;
    for (eng::Transform* child : t->children()) {
      EXPECT_TRUE(child->local_position() == slots[0] || child->local_position() == slots[1]);
      xs.insert(child->local_position().x);
      // Only the first letter is compared, so whatever is appended to a copy's name does not
      // matter.
      used.insert(child->game_object()->name().substr(0, 1));
    }
    EXPECT_EQ(int(xs.size()), t->child_count()) << "two copies share a slot";
    // Check counts the slots the first pass left empty.
    if (t->child_count() == 2) {
      ++two;
      EXPECT_EQ(c->Check, 0);
    } else {
      // One slot empty is the usual single gate. With both left empty the group must still show a
      // gate, so the count may be above 1 here.
      EXPECT_GE(c->Check, 1);
    }
  }
  EXPECT_EQ(used, (std::set<std::string>{"A", "B"}));
  // Two gates with chance 1/4: 100 of 400 expected, the bounds are about three deviations.
  EXPECT_GT(two, 70);
  EXPECT_LT(two, 130);
}

TEST_F(Gates, CountGatePairShowsFirstSecondOrBoth) {
  std::vector<GameObject*> pairs;
  for (int i = 0; i < 300; ++i) {
    GameObject* pair = scene->CreateObject("Pair");
    // Both children start hidden, so whatever is visible afterwards was switched on by the
    // component.
    for (int k = 0; k < 2; ++k) scene->CreateObject("G", pair->transform())->SetActive(false);
    pair->AddComponent<CountGateCont>();
    pairs.push_back(pair);
  }
  Frames(1);
  std::map<std::string, int> seen;
  for (GameObject* pair : pairs) {
    // One digit per child in order, so "10" means that the first alone is shown.
    std::string shown;
    for (int k = 0; k < 2; ++k)
      shown += pair->transform()->GetChild(k)->game_object()->active_self() ? "1" : "0";
    ++seen[shown];
  }
  // A pair with nothing shown would leave a hole in the track, so not one of the 300 may come out
  // that way.
  EXPECT_EQ(seen.count("00"), 0u);
  for (const char* p : {"10", "01", "11"}) {
    // The three outcomes are equally likely, 100 of 300 each with a deviation of about 8, so the
    // limits leave more than three deviations.
    EXPECT_GT(seen[p], 70) << p;
    EXPECT_LT(seen[p], 130) << p;
  }
}

TEST_F(Gates, SeedGateDrawsItsValueAndLabelFromItsSign) {
  struct Case {
    const char* name;
    std::set<int> values;
    const char* sign;
  };
  const Case cases[] = {{"positive", {1, 2, 3, 4, 5, 6, 7, 8, 9}, "+"},
                        {"negative", {1, 2, 3}, "-"}};
  for (const Case& c : cases) {
    std::vector<SeedGate*> gates;
    // 200 gates for at most nine values, so a value missing from the set points to the range and
    // not to bad luck.
    for (int i = 0; i < 200; ++i) {
      GameObject* go = scene->CreateObject("Gate");
      auto* g = go->AddComponent<SeedGate>();
      g->GateNo = eng::Handle<eng::TextMesh>(go->AddComponent<eng::TextMesh>());
      // Must be set before the first frame, because the draw and the label both depend on it.
      g->Info.name = c.name;
      gates.push_back(g);
    }
    Frames(1);
    std::set<int> values;
    for (SeedGate* g : gates) {
      values.insert(g->Info.value);
      EXPECT_EQ(g->GateNo->text, c.sign + std::to_string(g->Info.value));
      // The object takes over the sign's name at start, whatever it was called in the scene.
      EXPECT_EQ(g->game_object()->name(), c.name);
    }
    EXPECT_EQ(values, c.values) << c.name;
  }
}

TEST_F(Gates, PassingASeedGateSinksTheGroupAndHidesOnlyThePassedOne) {
  ListenToGates();
  GameObject* group = scene->CreateObject("Group");
  group->transform()->set_position(Vec3(0, 0, 20));
  SeedGate* left = GateAt<SeedGate>(group->transform(), Vec3(-2, 0, 0));
  SeedGate* right = GateAt<SeedGate>(group->transform(), Vec3(2, 0, 0));
  left->Info.name = "positive";
  right->Info.name = "negative";
  // Shows that the sink moves the children with a collider one by one and not the group as a
  // whole.
  GameObject* post = scene->CreateObject("Post", group->transform());  // no collider: stays
  post->transform()->set_local_position(Vec3(0, 1, 0));
  Frames(1);

  // Stands in the left gate alone, yet both gates must leave play, or the runner could take the
  // second one as well.
  Body("Player", Vec3(-2, 0, 20));
  Frames(1);
  EXPECT_EQ(rec.Joined(), "positive:" + std::to_string(left->Info.value));
  for (SeedGate* g : {left, right})
    EXPECT_FALSE(g->game_object()->GetComponent<eng::BoxCollider>()->enabled());
  EXPECT_TRUE(left->game_object()->active_self()) << "hidden before the sink ends";

  // Lets the sink finish with the body still in place: each gate ends 10 units down, and the
  // passed one is hidden at that point while its partner stays active.
  Frames(25);  // 0.5 s
  EXPECT_EQ(rec.lines.size(), 1u) << "one pass while the body stays inside";
  EXPECT_EQ(left->transform()->position(), Vec3(-2, -10, 20));
  EXPECT_EQ(right->transform()->position(), Vec3(2, -10, 20));
  EXPECT_EQ(post->transform()->position(), Vec3(0, 1, 20));
  EXPECT_FALSE(left->game_object()->active_self());
  EXPECT_TRUE(right->game_object()->active_self());
}

TEST_F(Gates, FirstCrowdFigureThroughACountGateTakesThePairOutOfPlay) {
  for (const char* tag : {"Running", "Idleing"}) {
    SCOPED_TRACE(tag);
    // Without this the second round would have two sets of listeners, and each hand-over would be
    // recorded twice.
    Common::ClearAllBindings();
    rec.Clear();
    ListenToGates();
    GameObject* pair = scene->CreateObject("Pair");
    pair->transform()->set_position(Vec3(0, 0, 40));
    Gate* first = GateAt<Gate>(pair->transform(), Vec3(-2, 0, 0));
    Gate* second = GateAt<Gate>(pair->transform(), Vec3(2, 0, 0));
    Frames(1);

    Body(tag, Vec3(-2, 0, 40));
    // Both bodies enter in the same step, before a collider switched off by the first could keep
    // the second out.
    Body(tag, Vec3(-2.5f, 0, 40));  // figures arriving together count once
    Frames(1);
    const CountGateInfo& info = first->Info;
    EXPECT_EQ(rec.Joined(), std::string(info.multipy ? "X" : "+") + std::to_string(info.value) +
                                ":" + info.name + ":" +
                                std::to_string(int(FruitsFromName(info.name))));
    // The index is filled in from the name during the pass, so a listener need not look it up.
    EXPECT_EQ(first->Info.fruit, int(FruitsFromName(first->Info.name)));
    EXPECT_FALSE(first->game_object()->active_self());
    EXPECT_TRUE(second->game_object()->active_self());
    // Unlike the passed gate, the partner stays visible and merely stops reacting.
    EXPECT_FALSE(second->game_object()->GetComponent<eng::BoxCollider>()->enabled());

    Body(tag, Vec3(2, 0, 40));  // the partner no longer counts
    Frames(2);
    EXPECT_EQ(rec.lines.size(), 1u);
    pair->transform()->set_position(Vec3(0, 0, -100));  // out of the next round's way
  }
}

TEST_F(Gates, OtherBodiesPassThroughAndAMissingRunnerStillClosesTheGate) {
  ListenToGates();
  GameObject* group = scene->CreateObject("Group");
  SeedGate* seed = GateAt<SeedGate>(group->transform(), Vec3(0, 0, 0));
  seed->Info.name = "positive";
  GameObject* pair = scene->CreateObject("Pair");
  // Ten units away from the seed gate, so each body below touches one gate and no more.
  pair->transform()->set_position(Vec3(10, 0, 0));
  Gate* count = GateAt<Gate>(pair->transform(), Vec3(0, 0, 0));
  Frames(1);

  // Each gate answers only its own kind of body.
  Body("Running", Vec3(0, 0, 0));
  Body("Player", Vec3(10, 0, 0));
  Body("Untagged", Vec3(10, 0, 0));
  Frames(2);
  EXPECT_TRUE(rec.lines.empty()) << rec.Joined();
  EXPECT_TRUE(count->game_object()->active_self());
  EXPECT_TRUE(seed->game_object()->GetComponent<eng::BoxCollider>()->enabled());

  // Without a runner listening the pass logs one error and the gate still leaves play.
  Common::ClearAllBindings();
  // Must exist before the pass, since it counts what is logged while it is alive.
  eng::LogCapture logs;
  // A new body is needed, because the ones already standing inside have made their entry.
  Body("Idleing", Vec3(10, 0, 0));
  Frames(1);
  EXPECT_EQ(logs.Count(eng::LogLevel::kError), 1);
  EXPECT_FALSE(count->game_object()->active_self());
}

}  // namespace
