// Exact overlap for every shape pair, rotated, scaled and mirrored, through a real step.
// "Near misses" are pairs whose world bounds do intersect, so only the exact test can tell.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/physics_test_util.h"

namespace eng {
namespace {

using test::kStepFrame;
using test::Lines;
using test::TriggerLog;

// Describes one collider as plain data, so a table can hold many poses before any world exists.
// Cases() lists pairs of these with the expected answer, Build() turns each into a real object,
// and the test runs one frame and checks whether the trigger logged anything. The modifiers return
// changed copies, so they chain and leave the shape they are called on as it was.
struct Shape {
  ShapeKind kind = ShapeKind::kBox;
  Vec3 size{1.f};
  float radius = 0.5f;
  float height = 2.f;
  int direction = 1;
  Vec3 pos{0.f};
  Quat rot{1.f, 0.f, 0.f, 0.f};
  Vec3 scale{1.f};
  Vec3 center{0.f};
  Vec3 parent_scale{1.f};

  Shape At(float x, float y, float z) const { return With(&Shape::pos, Vec3(x, y, z)); }
  Shape Turned(const Quat& q) const { return With(&Shape::rot, q); }
  Shape Scaled(float x, float y, float z) const { return With(&Shape::scale, Vec3(x, y, z)); }
  Shape Centered(float x, float y, float z) const { return With(&Shape::center, Vec3(x, y, z)); }
  Shape UnderParentScaled(float s) const { return With(&Shape::parent_scale, Vec3(s)); }

 private:
  // T is deduced from both the member pointer and the value, so the two must agree exactly.
  // Setting the same field twice in a chain keeps the last value.
  template <class T>
  Shape With(T Shape::*field, const T& value) const {
    Shape s = *this;
    s.*field = value;
    return s;
  }
};

Shape Box(Vec3 size = Vec3(1.f)) {
  Shape s;
  s.size = size;
  return s;
}
Shape Sphere(float r) {
  Shape s;
  s.kind = ShapeKind::kSphere;
  s.radius = r;
  return s;
}
Shape Capsule(float r, float height, int direction) {
  Shape s;
  s.kind = ShapeKind::kCapsule;
  s.radius = r;
  s.height = height;
  s.direction = direction;
  return s;
}
// The axis must have unit length, as glm::angleAxis does not normalise it.
Quat About(float degrees, const Vec3& axis) { return glm::angleAxis(glm::radians(degrees), axis); }

// Goes through the local setters, so a parent's scale also multiplies the child's position: x = 1
// under a parent scaled by 2 lands at world x = 2.
Collider* Build(Scene* scene, const char* name, const Shape& s) {
  Transform* parent = nullptr;
  // A parent is made only when its scale matters; other shapes sit at the scene root.
  if (s.parent_scale != Vec3(1.f)) {
    parent = scene->CreateObject(std::string(name) + "Parent")->transform();
    parent->set_local_scale(s.parent_scale);
  }
  GameObject* go = scene->CreateObject(name, parent);
  go->transform()->set_local_position(s.pos);
  go->transform()->set_local_rotation(s.rot);
  go->transform()->set_local_scale(s.scale);
  Collider* c = nullptr;
  // Each kind must assign c, because the centre is set through it after the switch. Only the
  // fields that belong to the kind are read.
  switch (s.kind) {
    case ShapeKind::kBox: {
      auto* box = go->AddComponent<BoxCollider>();
      box->set_size(s.size);
      c = box;
      break;
    }
    case ShapeKind::kSphere: {
      auto* sphere = go->AddComponent<SphereCollider>();
      sphere->set_radius(s.radius);
      c = sphere;
      break;
    }
    case ShapeKind::kCapsule: {
      auto* capsule = go->AddComponent<CapsuleCollider>();
      capsule->set_radius(s.radius);
      capsule->set_height(s.height);
      capsule->set_direction(s.direction);
      c = capsule;
      break;
    }
  }
  c->set_center(s.center);
  return c;
}

// near_miss is set on separated pairs whose world bounds still intersect; the test verifies that
// claim before it relies on it.
struct Case {
  const char* name;
  Shape a, b;
  bool overlap;
  bool near_miss = false;
};

// Distances sit just inside or just outside contact, so a small error in the exact test flips a
// result. Spheres of radius 0.5, for example, touch at 1.0 and are tried at 0.95 and 1.05.
std::vector<Case> Cases() {
  const Vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  // Two boxes whose edges cross at right angles one above the other, tilted so their bounds
  // overlap: only the edge-edge axis separates them.
  const Quat tilt = math::Euler(20, 0, 30);
  // Each unit box turned by 45 degrees reaches about 0.707 towards the other, so the edges meet at
  // a gap of about 1.414. A gap of 1.5 is clear and 1.35 cuts in. The offset is tilted along with
  // the boxes, which keeps their relative pose the same.
  auto crossed = [&](float gap) {
    Vec3 up = tilt * Vec3(0, gap, 0);
    return std::pair{Box().Turned(tilt * About(45, x)),
                     Box().Turned(tilt * About(45, z)).At(up.x, up.y, up.z)};
  };
  // Component of a unit diagonal in the xy plane. The capsule's axis runs across the box corner at
  // (0.5, 0.5), so an offset of 0.3 * k on both axes puts it 0.3 from the corner, beyond its
  // radius of 0.2, while 0.15 * k puts it within reach.
  const float k = 1.f / std::sqrt(2.f);
  // Scale needs the most care here. A sphere takes its largest scale, so 0.5 becomes 1.5 and
  // reaches a second sphere at 1.9. The capsule widened by 2 has radius 1 and no straight part
  // left, reaching 1.5 in total. The offset sphere under a parent of scale 2 has its centre at (1
  // + 0.5) * 2 = 3 and radius 1, so contact with the other sphere ends at 4.5, between the tried
  // 4.4 and 4.6.
  return {
      {"boxes 0.9 apart", Box(), Box().At(0.9f, 0, 0), true},
      {"boxes 1.1 apart", Box(), Box().At(1.1f, 0, 0), false},
      {"turned box corner reaching in", Box(), Box().Turned(About(45, y)).At(1.15f, 0, 0), true},
      {"turned boxes corner to corner", Box().Turned(About(45, y)),
       Box().Turned(About(45, y)).At(1.2f, 0, 1.2f), false, true},
      {"crossed edges apart", crossed(1.5f).first, crossed(1.5f).second, false, true},
      {"crossed edges through", crossed(1.35f).first, crossed(1.35f).second, true},
      {"sphere at box corner", Box(), Sphere(0.5f).At(0.8f, 0.8f, 0), true},
      {"sphere clear of box corner", Box(), Sphere(0.5f).At(0.9f, 0.9f, 0), false, true},
      {"sphere by stretched box", Box().Scaled(3, 1, 1), Sphere(0.5f).At(1.9f, 0, 0), true},
      {"sphere by mirrored box", Box().Scaled(-2, 1, 1), Sphere(0.5f).At(1.4f, 0, 0), true},
      {"spheres 0.95 apart", Sphere(0.5f), Sphere(0.5f).At(0.95f, 0, 0), true},
      {"spheres 1.05 apart", Sphere(0.5f), Sphere(0.5f).At(1.05f, 0, 0), false},
      {"stretched sphere takes its largest scale", Sphere(0.5f).Scaled(1, 3, 1),
       Sphere(0.5f).At(1.9f, 0, 0), true},
      {"sphere at capsule end", Capsule(0.5f, 3, 1), Sphere(0.5f).At(0.9f, 1.2f, 0), true},
      {"sphere clear of capsule end", Capsule(0.5f, 3, 1), Sphere(0.5f).At(0.9f, 1.6f, 0), false,
       true},
      {"x capsule turned onto z reaches", Capsule(0.5f, 3, 0).Turned(About(90, y)),
       Sphere(0.5f).At(0, 0, 1.3f), true},
      {"x capsule turned onto z misses", Capsule(0.5f, 3, 0).Turned(About(90, y)),
       Sphere(0.5f).At(1.3f, 0, 0), false},
      {"parallel capsules", Capsule(0.5f, 2, 1), Capsule(0.5f, 2, 1).At(0.9f, 0, 0), true},
      {"skew capsules clear", Capsule(0.5f, 2, 0), Capsule(0.5f, 2, 1).At(1.2f, 0, 0.8f), false,
       true},
      {"skew capsules touching", Capsule(0.5f, 2, 0), Capsule(0.5f, 2, 1).At(1.1f, 0, 0.7f), true},
      {"capsule at turned box corner", Box().Turned(About(45, y)),
       Capsule(0.3f, 2, 1).At(0.9f, 0, 0), true},
      {"capsule across box corner clear", Box(),
       Capsule(0.2f, 2.4f, 1).Turned(About(45, z)).At(0.5f + 0.3f * k, 0.5f + 0.3f * k, 0), false,
       true},
      {"capsule across box corner touching", Box(),
       Capsule(0.2f, 2.4f, 1).Turned(About(45, z)).At(0.5f + 0.15f * k, 0.5f + 0.15f * k, 0), true},
      {"widened capsule becomes a fat sphere", Capsule(0.5f, 2, 1).Scaled(2, 1, 1),
       Sphere(0.5f).At(1.3f, 0, 0), true},
      {"offset sphere under scaled parent reaches",
       Sphere(0.5f).Centered(0.5f, 0, 0).At(1, 0, 0).UnderParentScaled(2),
       Sphere(0.5f).At(4.4f, 0, 0), true},
      {"offset sphere under scaled parent misses",
       Sphere(0.5f).Centered(0.5f, 0, 0).At(1, 0, 0).UnderParentScaled(2),
       Sphere(0.5f).At(4.6f, 0, 0), false},
  };
}

TEST(Overlap, EveryShapePairExactlyEitherWayRound) {
  for (const Case& c : Cases()) {
    // Swaps which shape is the trigger and which carries the body; A is still created before B in
    // both runs.
    for (bool a_is_trigger : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.name << (a_is_trigger ? "" : ", roles swapped"));
      Lines got;
      World w;
      Scene* s = w.scenes().CreateEmpty();
      Collider* a = Build(s, "A", c.a);
      Collider* b = Build(s, "B", c.b);
      Collider* trigger = a_is_trigger ? a : b;
      Collider* body = a_is_trigger ? b : a;
      trigger->set_is_trigger(true);
      auto* rb = body->game_object()->AddComponent<Rigidbody>();
      // Kinematic, so gravity can't shift the body from its listed pose before detection.
      rb->set_is_kinematic(true);
      trigger->game_object()->AddComponent<TriggerLog>(&got);
      if (c.near_miss) {
        // If the bounds were apart, the pair could be rejected early and the case would pass
        // without reaching the exact test.
        ASSERT_TRUE(a->bounds().Intersects(b->bounds()));
      }
      w.Frame(kStepFrame);
      // Only the trigger has a log and only one frame runs, so any line at all means the pair
      // entered.
      EXPECT_EQ(!got.empty(), c.overlap);
    }
  }
}

}  // namespace
}  // namespace eng
