// Trigger events: when pairs enter and exit, which pairs qualify, who hears them, and what
// happens when colliders leave, come back, or are switched off by a handler.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_test_util.h"

namespace eng {
namespace {

using test::AddBox;
using test::AddKinematicBody;
using test::AddSphere;
using test::Join;
using test::kStepFrame;
using test::Lines;
using test::MakeObject;
using test::TriggerLog;

class Triggers : public ::testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kStepFrame);
  }
  GameObject* Gate(const Vec3& pos = Vec3(0.f)) {
    GameObject* go = MakeObject(scene, "Gate", pos);
    AddBox(go, Vec3(2.f), true);
    go->AddComponent<TriggerLog>(&lines);
    return go;
  }
  GameObject* Runner(const Vec3& pos, Transform* parent = nullptr) {
    GameObject* go = MakeObject(scene, "Runner", pos, parent);
    AddSphere(go, 0.5f, false);
    AddKinematicBody(go);
    go->AddComponent<TriggerLog>(&lines);
    return go;
  }

  Lines lines;  // outlives the world
  World world;
  Scene* scene = world.scenes().CreateEmpty();
};

TEST_F(Triggers, EnterOnceWhileOverlappingThenExitOnce) {
  Gate();
  GameObject* runner = Runner(Vec3(0, 0, -3.2f));
  // The sphere overlaps the 2-unit box while |z| <= 1.5: from frame 4 (z = -1.2) to 9 (z = 1.3).
  for (int k = 1; k <= 12; ++k) {
    runner->transform()->set_position(Vec3(0, 0, -3.2f + 0.5f * k));
    world.Frame(kStepFrame);
  }
  EXPECT_EQ(Join(lines),
            "4:enter Gate<Runner 4:enter Runner<Gate 10:exit Gate<Runner 10:exit Runner<Gate");
}

TEST_F(Triggers, PairNeedsATriggerAndABody) {
  struct Case {
    bool a_trigger, a_body, b_trigger, b_body, events;
  };
  const Case cases[] = {
      {true, false, false, false, false}, {true, false, true, false, false},
      {false, true, false, true, false},  {true, false, false, true, true},
      {true, true, false, false, true},   {true, true, true, true, true},
  };
  for (const Case& c : cases) {
    Lines got;
    {
      World w;
      Scene* s = w.scenes().CreateEmpty();
      GameObject* a = MakeObject(s, "A", Vec3(0.f));
      GameObject* b = MakeObject(s, "B", Vec3(0.5f, 0, 0));
      AddSphere(a, 0.5f, c.a_trigger);
      AddSphere(b, 0.5f, c.b_trigger);
      if (c.a_body) AddKinematicBody(a);
      if (c.b_body) AddKinematicBody(b);
      a->AddComponent<TriggerLog>(&got);
      b->AddComponent<TriggerLog>(&got);
      w.Frame(kStepFrame);
    }
    SCOPED_TRACE(testing::Message() << "a trigger " << c.a_trigger << " body " << c.a_body
                                    << ", b trigger " << c.b_trigger << " body " << c.b_body);
    EXPECT_EQ(Join(got), c.events ? "1:enter A<B 1:enter B<A" : "");
  }
}

TEST_F(Triggers, ChildColliderUsesAncestorBodyAndReportsToItsOwnObjectOnly) {
  // The runner's body moves its child figure; the runner's own trigger never pairs with it.
  GameObject* runner = MakeObject(scene, "Runner", Vec3(0.f));
  AddKinematicBody(runner);
  AddSphere(runner, 0.5f, true);
  runner->AddComponent<TriggerLog>(&lines);
  GameObject* figure = MakeObject(scene, "Figure", Vec3(1, 0, 0), runner->transform());
  AddSphere(figure, 0.6f, false);
  figure->AddComponent<TriggerLog>(&lines);
  Gate(Vec3(2.f, 0, 0))->GetComponent<BoxCollider>()->set_size(Vec3(1.f));
  Frames(2);
  // The figure was enabled first, so it hears first.
  EXPECT_EQ(Join(lines), "1:enter Figure<Gate 1:enter Gate<Figure");
}

TEST_F(Triggers, KeptShapesFollowEveryChangeOfTheirPose) {
  // Shapes are kept between steps while nothing they come from changed. A child's follow its
  // parent's position, rotation and scale, set between steps or by a handler during delivery,
  // and its own fields; a ray cast sees a move before any step.
  GameObject* parent = MakeObject(scene, "Parent", Vec3(0.f));
  GameObject* child = MakeObject(scene, "Child", Vec3(0.f), parent->transform());
  SphereCollider* sphere = AddSphere(child, 0.5f, true);
  sphere->set_center(Vec3(3, 0, 0));  // so that turning the parent moves the shape
  child->AddComponent<TriggerLog>(&lines);
  Runner(Vec3(0, 0, 3));
  auto step = [&](const char* what, std::function<void()> change) {
    lines.push_back(what);
    change();
    world.Frame(kStepFrame);
  };
  step("still", [] {});
  // A quarter turn about y takes the child from (3, 0, 0) to (0, 0, 3), onto the runner; twice
  // the scale takes it to (0, 0, 6), and the parent's move back to (0, 0, 2.2), radius 1.
  step("turned", [&] { parent->transform()->set_rotation(math::Euler(0, -90, 0)); });
  step("scaled", [&] { parent->transform()->set_local_scale(Vec3(2.f)); });
  step("moved", [&] { parent->transform()->set_position(Vec3(0, 0, -3.8f)); });
  step("shrunk", [&] { sphere->set_radius(0.1f); });
  step("grown", [&] { sphere->set_radius(0.5f); });
  // A handler of this very step's enter moves the parent on; the next step sees where it went.
  child->GetComponent<TriggerLog>()->on_enter = [&](Collider*) {
    parent->transform()->set_position(Vec3(0, 0, 10));
  };
  step("shrunk again", [&] { sphere->set_radius(0.1f); });
  step("grown again", [&] { sphere->set_radius(0.5f); });
  step("after the handler", [] {});
  parent->transform()->set_position(Vec3(0, 0, -3.8f));
  RaycastHit hit;
  ASSERT_TRUE(
      Physics::Raycast(Ray{Vec3(-5, 0, 1.3f), Vec3(1, 0, 0)}, 10.f, Physics::kAllLayers, &hit));
  EXPECT_EQ(hit.collider, sphere);
  EXPECT_EQ(Join(lines),
            "still turned 2:enter Child<Runner 2:enter Runner<Child scaled 3:exit Child<Runner "
            "3:exit Runner<Child moved 4:enter Child<Runner 4:enter Runner<Child shrunk "
            "5:exit Child<Runner 5:exit Runner<Child grown 6:enter Child<Runner "
            "6:enter Runner<Child shrunk again 7:exit Child<Runner 7:exit Runner<Child "
            "grown again 8:enter Child<Runner 8:enter Runner<Child after the handler "
            "9:exit Child<Runner 9:exit Runner<Child");
}

TEST_F(Triggers, LeavingIsSilentAndComingBackStillOverlappingEntersAgain) {
  struct Case {
    const char* name;
    std::function<void(GameObject*runner, GameObject*crowd)> leave, back;
    bool back_before_next_step;
  };
  auto collider = [](GameObject* r) { return r->GetComponent<SphereCollider>(); };
  const Case cases[] = {
      {"collider disabled", [&](auto* r, auto*) { collider(r)->set_enabled(false); },
       [&](auto* r, auto*) { collider(r)->set_enabled(true); }, false},
      {"object deactivated", [](auto* r, auto*) { r->SetActive(false); },
       [](auto* r, auto*) { r->SetActive(true); }, false},
      {"parent deactivated", [](auto*, auto* c) { c->SetActive(false); },
       [](auto*, auto* c) { c->SetActive(true); }, false},
      {"disabled and enabled between steps",
       [&](auto* r, auto*) { collider(r)->set_enabled(false); },
       [&](auto* r, auto*) { collider(r)->set_enabled(true); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lines got;
    {
      World w;
      Scene* s = w.scenes().CreateEmpty();
      GameObject* gate = MakeObject(s, "Gate", Vec3(0.f));
      AddBox(gate, Vec3(2.f), true);
      gate->AddComponent<TriggerLog>(&got);
      GameObject* crowd = MakeObject(s, "Crowd", Vec3(0.f));
      GameObject* runner = MakeObject(s, "Runner", Vec3(0.f), crowd->transform());
      AddSphere(runner, 0.5f, false);
      AddKinematicBody(runner);
      runner->AddComponent<TriggerLog>(&got);
      w.Frame(kStepFrame);
      c.leave(runner, crowd);
      if (!c.back_before_next_step) {
        w.Frame(kStepFrame);
        w.Frame(kStepFrame);
      }
      c.back(runner, crowd);
      w.Frame(kStepFrame);
    }
    EXPECT_EQ(Join(got), c.back_before_next_step ? "1:enter Gate<Runner 1:enter Runner<Gate "
                                                   "2:enter Gate<Runner 2:enter Runner<Gate"
                                                 : "1:enter Gate<Runner 1:enter Runner<Gate "
                                                   "4:enter Gate<Runner 4:enter Runner<Gate");
  }
}

TEST_F(Triggers, DestroyedColliderLeavesSilently) {
  for (bool whole_object : {true, false}) {
    SCOPED_TRACE(whole_object ? "object destroyed" : "collider destroyed");
    Lines got;
    {
      World w;
      Scene* s = w.scenes().CreateEmpty();
      GameObject* gate = MakeObject(s, "Gate", Vec3(0.f));
      AddBox(gate, Vec3(2.f), true);
      gate->AddComponent<TriggerLog>(&got);
      GameObject* runner = MakeObject(s, "Runner", Vec3(0.f));
      AddSphere(runner, 0.5f, false);
      AddKinematicBody(runner);
      runner->AddComponent<TriggerLog>(&got);
      w.Frame(kStepFrame);
      if (whole_object)
        Destroy(runner);
      else
        Destroy(runner->GetComponent<SphereCollider>());
      w.Frame(kStepFrame);
      w.Frame(kStepFrame);
    }
    EXPECT_EQ(Join(got), "1:enter Gate<Runner 1:enter Runner<Gate");
  }
}

TEST_F(Triggers, BodySpawnedOrActivatedInsideATriggerEntersOnTheNextStep) {
  for (bool spawn : {true, false}) {
    SCOPED_TRACE(spawn ? "spawned" : "activated");
    Lines got;
    {
      World w;
      Scene* s = w.scenes().CreateEmpty();
      GameObject* gate = MakeObject(s, "Gate", Vec3(0.f));
      AddBox(gate, Vec3(2.f), true);
      gate->AddComponent<TriggerLog>(&got);
      auto make_runner = [&] {
        GameObject* r = MakeObject(s, "Runner", Vec3(0.f));
        if (!spawn) r->SetActive(false);
        AddSphere(r, 0.5f, false);
        AddKinematicBody(r);
        r->AddComponent<TriggerLog>(&got);
        return r;
      };
      GameObject* waiting = spawn ? nullptr : make_runner();
      auto* director = MakeObject(s, "Director", Vec3(100.f))->AddComponent<TriggerLog>();
      director->on_update = [&] {
        if (Time::frame_count() != 2) return;
        if (spawn)
          make_runner();
        else
          waiting->SetActive(true);
      };
      for (int i = 0; i < 3; ++i) w.Frame(kStepFrame);
    }
    // Frame 2's step ran before its Update, so frame 3's step is the first to see the body.
    EXPECT_EQ(Join(got), "3:enter Gate<Runner 3:enter Runner<Gate");
  }
}

TEST_F(Triggers, HandlerThatSwitchesOffOneSideDropsItsLaterEvents) {
  // A road cup touched by two chain cups in one step joins once; a figure on two hazards dies
  // once. Either the partners' handlers switch off the shared collider, or its own handler does.
  enum Act { kDisable, kDestroy, kDestroyParent, kDeactivate };
  for (bool on_partners : {true, false}) {
    for (Act act : {kDisable, kDestroy, kDestroyParent, kDeactivate}) {
      SCOPED_TRACE(testing::Message()
                   << (on_partners ? "partners act" : "shared acts") << " " << int(act));
      int handled = 0;
      {
        World w;
        Scene* s = w.scenes().CreateEmpty();
        GameObject* street = MakeObject(s, "Street", Vec3(0.f));
        GameObject* road = MakeObject(s, "Road", Vec3(0.f), street->transform());
        SphereCollider* shared = AddSphere(road, 0.5f, true);
        auto handler = [&](Collider*) {
          ++handled;
          if (act == kDisable) shared->set_enabled(false);
          if (act == kDestroy) Destroy(road);
          if (act == kDestroyParent) Destroy(street);
          if (act == kDeactivate) road->SetActive(false);
        };
        if (!on_partners) road->AddComponent<TriggerLog>()->on_enter = handler;
        for (float x : {-0.6f, 0.6f}) {
          GameObject* cup = MakeObject(s, x < 0 ? "A" : "B", Vec3(x, 0, 0));
          AddBox(cup, Vec3(1.f), false);
          AddKinematicBody(cup);
          if (on_partners) cup->AddComponent<TriggerLog>()->on_enter = handler;
        }
        w.Frame(kStepFrame);
        w.Frame(kStepFrame);
      }
      EXPECT_EQ(handled, 1);
    }
  }
}

}  // namespace
}  // namespace eng
