// Resting contact: free bodies with solid_contacts fall onto static solid boxes and stay there.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_test_util.h"

namespace eng {
namespace {

using test::AddBox;
using test::AddSphere;
using test::kStepFrame;
using test::MakeObject;

struct Drop {
  const char* name;
  bool sphere;         // else a unit box
  bool contacts;       // the body opts in
  bool floor_trigger;  // the floor is a trigger volume
  bool floor_free;     // the floor is itself a free body (without gravity)
  float rest_y;        // where the body's centre ends; NAN for "fell through"
};

TEST(Contacts, FallingBodiesRestOnlyOnStaticSolidBoxes) {
  const Drop cases[] = {
      {"sphere", true, true, false, false, 0.5f},
      {"box", false, true, false, false, 0.5f},
      {"not opted in", true, false, false, false, NAN},
      {"trigger floor", true, true, true, false, NAN},
      {"floor is a free body", true, true, false, true, NAN},
  };
  for (const Drop& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    Scene* s = w.scenes().CreateEmpty();
    GameObject* floor = MakeObject(s, "Floor", Vec3(0, -0.5f, 0));
    AddBox(floor, Vec3(20, 1, 20), c.floor_trigger);
    if (c.floor_free) floor->AddComponent<Rigidbody>()->set_use_gravity(false);
    GameObject* go = MakeObject(s, "Ball", Vec3(0, 3, 0));
    if (c.sphere)
      AddSphere(go, 0.5f, false);
    else
      AddBox(go, Vec3(1.f), false);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->set_solid_contacts(c.contacts);
    for (int i = 0; i < 150; ++i) w.Frame(kStepFrame);  // 3 s
    const float y = go->transform()->position().y;
    if (std::isnan(c.rest_y)) {
      EXPECT_LT(y, -5.f);
      continue;
    }
    EXPECT_NEAR(y, c.rest_y, 0.02f);
    EXPECT_NEAR(rb->velocity().y, 0.f, 0.25f);  // one step of gravity at most
    EXPECT_NEAR(floor->transform()->position().y, -0.5f, 1e-6f);
  }
}

TEST(Contacts, ThrownBallStopsAtAWallAndSlowsOnTheFloor) {
  World w;
  Scene* s = w.scenes().CreateEmpty();
  AddBox(MakeObject(s, "Floor", Vec3(0, -0.5f, 0)), Vec3(40, 1, 40), false);
  // A wall turned about y: the push follows the box's own axes.
  GameObject* wall = MakeObject(s, "Wall", Vec3(5, 1, 0));
  wall->transform()->set_rotation(math::Euler(0, 30, 0));
  AddBox(wall, Vec3(1, 4, 10), false);
  GameObject* ball = MakeObject(s, "Ball", Vec3(0, 0.5f, 0));
  AddSphere(ball, 0.5f, false);
  auto* rb = ball->AddComponent<Rigidbody>();
  rb->set_solid_contacts(true);
  rb->set_velocity(Vec3(8, 0, 0));
  for (int i = 0; i < 200; ++i) w.Frame(kStepFrame);
  // The wall's face nearest the ball, along its turned x axis.
  const Vec3 n = math::Euler(0, 30, 0) * Vec3(-1, 0, 0);
  const float gap = glm::dot(ball->transform()->position() - Vec3(5, 1, 0), n) - 0.5f;
  EXPECT_GE(gap, 0.5f - 0.02f);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
  EXPECT_LT(glm::length(rb->velocity()), 0.5f);
}

}  // namespace
}  // namespace eng
