// Physics components in scene data and copies: fields by name, and templates that stay out.
#include "engine/physics/physics_types.h"

#include <gtest/gtest.h>

#include "engine/resources/resources.h"
#include "tests/engine/physics/physics_test_util.h"

namespace eng {
namespace {

using test::Join;
using test::kStepFrame;
using test::Lines;
using test::TriggerLog;

// Scene text that the first test loads and reads back field by field, while the prefab below feeds
// the copy test. Both go through the registered component types, so the names used here must match
// the registered type and field names. The copy test then runs a frame to show that only the
// instantiated object takes part in physics.
constexpr const char* kScene = R"({
  "name": "Road",
  "objects": [
    {"name": "Gate", "position": [0, 0, 10],
     "components": [{"type": "BoxCollider", "is_trigger": true, "center": [0, 1, 0],
                     "size": [4, 2, 1]}]},
    {"name": "Ball",
     "components": [{"type": "SphereCollider", "radius": 0.25, "center": [0, 0, 1]},
                    {"type": "Rigidbody", "is_kinematic": true, "use_gravity": false,
                     "mass": 2.5}]},
    {"name": "Runner",
     "components": [{"type": "CapsuleCollider", "radius": 0.3, "height": 1.4, "direction": 2,
                     "is_trigger": true}]}
  ]
})";

// Has both a collider and a body, so the template would qualify for a pair with a trigger if it
// took part.
constexpr const char* kPrefab = R"({
  "object": {"name": "Cup",
             "components": [{"type": "BoxCollider", "size": [0.5, 1, 0.5], "center": [0, 0.5, 0]},
                            {"type": "Rigidbody", "is_kinematic": true}]}
})";

TEST(PhysicsTypes, SceneDataSetsEveryField) {
  // Has to come before loading, which looks components up by type name. Both tests call it so that
  // each can run alone, which means repeated calls must work.
  RegisterPhysicsTypes();
  World world;
  Scene* scene = world.scenes().CreateEmpty();
  // ASSERT stops the test here, since the lookups below dereference what the scene should now
  // contain.
  ASSERT_TRUE(LoadSceneJson(kScene, "road.json", *scene));
  auto* gate = scene->Find("Gate")->GetComponent<BoxCollider>();
  ASSERT_NE(gate, nullptr);
  EXPECT_TRUE(gate->is_trigger());
  EXPECT_EQ(gate->center(), Vec3(0, 1, 0));
  EXPECT_EQ(gate->size(), Vec3(4, 2, 1));
  auto* ball = scene->Find("Ball")->GetComponent<SphereCollider>();
  ASSERT_NE(ball, nullptr);
  EXPECT_FLOAT_EQ(ball->radius(), 0.25f);
  EXPECT_EQ(ball->center(), Vec3(0, 0, 1));
  auto* rb = scene->Find("Ball")->GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_TRUE(rb->is_kinematic());
  EXPECT_FALSE(rb->use_gravity());
  EXPECT_FLOAT_EQ(rb->mass(), 2.5f);
  auto* runner = scene->Find("Runner")->GetComponent<CapsuleCollider>();
  ASSERT_NE(runner, nullptr);
  // 0.3 and 1.4 have no exact float form, so these are compared with gtest's small tolerance.
  EXPECT_FLOAT_EQ(runner->radius(), 0.3f);
  EXPECT_FLOAT_EQ(runner->height(), 1.4f);
  EXPECT_EQ(runner->direction(), 2);
  EXPECT_TRUE(runner->is_trigger());
}

TEST(PhysicsTypes, CopiesTakePartButTheirTemplateNever) {
  RegisterPhysicsTypes();
  Lines lines;
  World world;
  Scene* scene = world.scenes().CreateEmpty();
  // Loaded among the manager's templates and not into the scene being played.
  GameObject* cup = LoadPrefabJson(kPrefab, "cup.json", world.scenes().templates());
  ASSERT_NE(cup, nullptr);
  // A trigger where the template sits, and one where the copy goes.
  for (float x : {0.f, 10.f}) {
    GameObject* gate = scene->CreateObject(x == 0.f ? "AtTemplate" : "AtCopy");
    gate->transform()->set_position(Vec3(x, 0, 0));
    // The boxes cover x from -1 to 1 and from 9 to 11, so a cup at 0 or at 10 can touch only one
    // of them.
    test::AddBox(gate, Vec3(2.f), true);
    gate->AddComponent<TriggerLog>(&lines);
  }
  // The quaternion is given w first, so this is no rotation.
  GameObject* copy = Instantiate(cup, Vec3(10, 0, 0), Quat(1, 0, 0, 0));
  auto* box = copy->GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->size(), Vec3(0.5f, 1, 0.5f));
  EXPECT_EQ(box->center(), Vec3(0, 0.5f, 0));
  ASSERT_NE(copy->GetComponent<Rigidbody>(), nullptr);
  EXPECT_TRUE(copy->GetComponent<Rigidbody>()->is_kinematic());
  world.Frame(kStepFrame);
  // The cup is no trigger, so just the gate logs. A template taking part would add a line from
  // AtTemplate.
  EXPECT_EQ(Join(lines), "1:enter AtCopy<Cup");
}

}  // namespace
}  // namespace eng
