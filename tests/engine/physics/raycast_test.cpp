// Ray casts: nearest hit, layer masks, distance limits, triggers, rotated and scaled shapes.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/physics_test_util.h"

namespace eng {
namespace {

using test::AddBox;
using test::AddSphere;
using test::MakeObject;

// Lines up shapes along +z, on layers that let a mask single them out, and casts rays at them
// without running a frame. The first test compares a table of rays with the expected name,
// distance, point and normal; the second moves a shape and casts again at once.
class Raycasts : public ::testing::Test {
 protected:
  Raycasts() {
    auto on_layer = [&](const char* name, const Vec3& pos, int layer) {
      GameObject* go = MakeObject(scene, name, pos);
      go->set_layer(layer);
      return go;
    };
    // Nearest to the origin but disabled: if it were hit, the all-layer cast would report 1.5
    // instead of 4.
    GameObject* off = on_layer("Off", Vec3(0, 0, 2), 0);
    AddSphere(off, 0.5f, false)->set_enabled(false);
    GameObject* sphere = on_layer("Sphere", Vec3(0, 0, 5), 0);
    sphere->transform()->set_local_scale(Vec3(2.f));  // radius 1
    AddSphere(sphere, 0.5f, false);
    // A trigger, so the casts on layer 3 also show that triggers can be hit.
    AddBox(on_layer("Box", Vec3(0, 0, 10), 3), Vec3(1.f), true);
    auto* capsule = on_layer("Capsule", Vec3(0, 0, 15), 5)->AddComponent<CapsuleCollider>();
    // Lies along x, so a ray along z meets its side at 15 - 0.5 = 14.5.
    capsule->set_direction(0);
    // Shares its centre with Box; layer 9 keeps the two apart.
    GameObject* turned = on_layer("Turned", Vec3(0, 0, 10), 9);
    turned->transform()->set_rotation(math::Euler(0, 45, 0));
    AddBox(turned, Vec3(2.f), false);
  }
  // Must stay ahead of scene, whose initialiser uses it; both are ready before the constructor
  // body runs.
  World world;
  Scene* scene = world.scenes().CreateEmpty();
};

TEST_F(Raycasts, NearestHitWithinTheMaskAndDistance) {
  const float k = 1.f / std::sqrt(2.f);
  struct Case {
    Vec3 origin, direction;
    int mask;
    float max_distance;
    const char* hit;  // null: no hit
    float distance;
    Vec3 normal;
  };
  // The first direction has length 2 yet expects 4, so distance is in world units. The ray at x =
  // 0.5 meets the turned box 0.5 behind its front corner, which lies at 10 - sqrt(2). The last row
  // stops at 3.9, just short of the sphere.
  const Case cases[] = {
      {Vec3(0.f), Vec3(0, 0, 2), Physics::kAllLayers, 1000, "Sphere", 4, Vec3(0, 0, -1)},
      {Vec3(0.f), Vec3(0, 0, 1), 1 << 3, 1000, "Box", 9.5f, Vec3(0, 0, -1)},
      {Vec3(0.f), Vec3(0, 0, 1), 1 << 5, 1000, "Capsule", 14.5f, Vec3(0, 0, -1)},
      {Vec3(0.f), Vec3(0, 0, 1), (1 << 3) | (1 << 5), 1000, "Box", 9.5f, Vec3(0, 0, -1)},
      {Vec3(5, 0, 15), Vec3(-1, 0, 0), 1 << 5, 1000, "Capsule", 4, Vec3(1, 0, 0)},
      {Vec3(0.5f, 0, 0), Vec3(0, 0, 1), 1 << 9, 1000, "Turned", 10 - std::sqrt(2.f) + 0.5f,
       Vec3(k, 0, -k)},
      {Vec3(0, 5, 5), Vec3(0, -1, 0), Physics::kAllLayers, 1000, "Sphere", 4, Vec3(0, 1, 0)},
      // Shapes containing the origin are not hit.
      {Vec3(0, 0, 10), Vec3(0, 0, 1), (1 << 3) | (1 << 5), 1000, "Capsule", 4.5f, Vec3(0, 0, -1)},
      {Vec3(0.f), Vec3(0, 0, 1), 0, 1000, nullptr, 0, Vec3(0.f)},
      {Vec3(0.f), Vec3(0, 0, 1), 1 << 7, 1000, nullptr, 0, Vec3(0.f)},
      {Vec3(0.f), Vec3(0, 0, 1), Physics::kAllLayers, 3.9f, nullptr, 0, Vec3(0.f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "mask " << c.mask << " expecting " << (c.hit ? c.hit : "nothing"));
    RaycastHit hit;
    bool found = Physics::Raycast(Ray{c.origin, c.direction}, c.max_distance, c.mask, &hit);
    ASSERT_EQ(found, c.hit != nullptr);
    // After a miss there is no hit to inspect.
    if (!found) continue;
    EXPECT_EQ(hit.collider->game_object()->name(), c.hit);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    Vec3 expected_point = c.origin + glm::normalize(c.direction) * c.distance;
    EXPECT_NEAR(glm::length(hit.point - expected_point), 0.f, 1e-4f);
    EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.f, 1e-4f);
  }
}

TEST_F(Raycasts, SeesTransformWritesWithoutAStep) {
  GameObject* sphere = scene->Find("Sphere");
  sphere->transform()->set_position(Vec3(0, 0, 20));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray{Vec3(0.f), Vec3(0, 0, 1)}, 1000, 1 << 0, &hit));
  // The radius is 1, so the front is at 20 - 1 = 19; a stale shape would give 4.
  EXPECT_NEAR(hit.distance, 19.f, 1e-4f);
}

}  // namespace
}  // namespace eng
