// Rigid bodies: move requests, transform writes, forces and gravity across fixed steps.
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

class Bodies : public ::testing::Test {
 protected:
  World world;
  Scene* scene = world.scenes().CreateEmpty();
};

TEST_F(Bodies, MoveRequestFromUpdateAppliesAtTheNextFixedStep) {
  for (bool kinematic : {true, false}) {
    SCOPED_TRACE(kinematic ? "kinematic" : "free");
    Lines got;
    World w;
    Scene* s = w.scenes().CreateEmpty();
    GameObject* gate = MakeObject(s, "Gate", Vec3(5, 0, 0));
    AddBox(gate, Vec3(1.f), true);
    gate->AddComponent<TriggerLog>(&got);
    GameObject* go = MakeObject(s, "Walker", Vec3(0.f));
    AddSphere(go, 0.25f, false);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->set_is_kinematic(kinematic);
    rb->set_use_gravity(false);
    const Quat turned = math::Euler(0, 90, 0);
    go->AddComponent<TriggerLog>()->on_update = [&] {
      if (Time::frame_count() != 1) return;
      rb->MovePosition(Vec3(3, 0, 0));
      rb->MovePosition(Vec3(5, 0, 0));  // the last request wins
      rb->MoveRotation(turned);
    };
    // 0.01 s frames: the first has no fixed step, so the request waits for the second.
    w.Frame(0.01f);
    EXPECT_TRUE(math::Approximately(go->transform()->position(), Vec3(0.f)));
    w.Frame(0.01f);
    EXPECT_TRUE(math::Approximately(go->transform()->position(), Vec3(5, 0, 0)));
    EXPECT_LT(math::Angle(go->transform()->rotation(), turned), 0.01f);
    // Detection in that same step already sees the new pose.
    EXPECT_EQ(Join(got), "2:enter Gate<Walker");
    // A request is used once: later steps keep later transform writes.
    go->transform()->set_position(Vec3(7, 0, 0));
    w.Frame(kStepFrame);
    EXPECT_TRUE(math::Approximately(go->transform()->position(), Vec3(7, 0, 0)));
  }
}

TEST_F(Bodies, TransformWritesAreKeptAndNeverOverwrittenWithStalePoses) {
  GameObject* kin = MakeObject(scene, "Kinematic", Vec3(0.f));
  AddKinematicBody(kin)->set_velocity(Vec3(1, 0, 0));  // kinematic bodies ignore velocity
  GameObject* free = MakeObject(scene, "Free", Vec3(0.f));
  auto* rb = free->AddComponent<Rigidbody>();
  rb->set_use_gravity(false);
  rb->set_velocity(Vec3(1, 0, 0));
  auto* mover = MakeObject(scene, "Mover", Vec3(0.f))->AddComponent<TriggerLog>();
  mover->on_update = [&] {
    float k = float(Time::frame_count());
    kin->transform()->set_position(Vec3(0, 0, k));
    Vec3 p = free->transform()->position();
    free->transform()->set_position(Vec3(p.x, k, 0));
  };
  // 60 frames per second against 0.02 s steps: some frames have no step, some one.
  for (int frame = 1; frame <= 9; ++frame) {
    world.Frame(1.f / 60);
    EXPECT_TRUE(math::Approximately(kin->transform()->position(), Vec3(0, 0, float(frame))));
    EXPECT_FLOAT_EQ(free->transform()->position().y, float(frame));
  }
  // 9 frames of 1/60 s hold 7 steps of 0.02 s; each moved the free body by v * dt from where the
  // last write put it.
  EXPECT_NEAR(free->transform()->position().x, 7 * 0.02f, 1e-5f);
}

TEST_F(Bodies, ForceChangesVelocityByForceOverMassTimesTheFixedStep) {
  for (float step : {0.02f, 0.01f}) {
    SCOPED_TRACE(step);
    World w;
    Scene* s = w.scenes().CreateEmpty();
    Time::set_fixed_delta_time(step);
    GameObject* ball = MakeObject(s, "Ball", Vec3(0.f));
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->set_use_gravity(false);
    rb->set_mass(2.f);
    ball->AddComponent<TriggerLog>()->on_update = [&] {
      if (Time::frame_count() == 1) rb->AddForce(Vec3(10, 0, 0));
    };
    w.Frame(step);  // its step ran before the force was added
    EXPECT_FLOAT_EQ(rb->velocity().x, 0.f);
    w.Frame(step);
    const float dv = 10.f / 2.f * step;
    EXPECT_FLOAT_EQ(rb->velocity().x, dv);
    w.Frame(step);  // the force acted over one step only
    EXPECT_FLOAT_EQ(rb->velocity().x, dv);
    EXPECT_NEAR(ball->transform()->position().x, 2 * dv * step, 1e-7f);
  }
}

TEST_F(Bodies, GravityMovesOnlyFreeBodiesThatUseIt) {
  struct Case {
    bool kinematic, gravity, falls;
  };
  for (const Case& c :
       {Case{false, true, true}, Case{false, false, false}, Case{true, true, false}}) {
    SCOPED_TRACE(testing::Message() << "kinematic " << c.kinematic << " gravity " << c.gravity);
    World w;
    Scene* s = w.scenes().CreateEmpty();
    GameObject* go = MakeObject(s, "Body", Vec3(0, 10, 0));
    auto* rb = go->AddComponent<Rigidbody>();
    rb->set_is_kinematic(c.kinematic);
    rb->set_use_gravity(c.gravity);
    for (int i = 0; i < 5; ++i) w.Frame(kStepFrame);
    // Velocity first, then position: after n steps y drops by g dt^2 (1 + ... + n).
    const float dt = kStepFrame;
    const float vy = c.falls ? -9.81f * 5 * dt : 0.f;
    const float y = c.falls ? 10.f - 9.81f * dt * dt * 15 : 10.f;
    EXPECT_NEAR(rb->velocity().y, vy, 1e-5f);
    EXPECT_NEAR(go->transform()->position().y, y, 1e-5f);
  }
}

}  // namespace
}  // namespace eng
