// Tween runner: end values, easing in place, jumps, completions, target death, several tweens on
// one property, look-at and half turns, handles.
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"
#include "tests/support/recorder.h"

namespace eng {
namespace {

// Runs tweens in a real World with fixed frame steps and checks the values they write. Tests start
// tweens through the Tweens functions, adjust them through the returned handle and step with
// Frames; at this step a one-second tween ends on its fourth frame. The live count shows whether
// ended, killed or orphaned tweens have left the runner. Many tests act from inside a completion,
// in the middle of a pass: they destroy the target, swap the scene, clear the runner or start a
// new tween.
constexpr float kDt = 0.25f;  // four frames per second keeps the arithmetic exact

struct TweenTest : ::testing::Test {
  World world;
  // Initialised from world, so it must stay declared after it.
  Scene* scene = world.scenes().CreateEmpty();
  Transform* Make(const char* name, Transform* parent = nullptr) {
    return scene->CreateObject(name, parent)->transform();
  }
  void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) world.Frame(dt);
  }
  size_t live() { return world.tweens().live_count(); }
};

// Compares orientations instead of Euler angles, since one orientation can be written with several
// sets of angles.
float AngleTo(const Quat& q, const Vec3& euler) { return math::Angle(q, math::Euler(euler)); }
bool Near(const Vec3& a, const Vec3& b, float tol = 1e-4f) { return glm::length(a - b) < tol; }

TEST_F(TweenTest, EachKindEndsOnItsEnd) {
  Transform* parent = Make("Parent");
  // Moved, turned and scaled, so that local and world values differ for the children. World values
  // under it are compared with a tolerance, while local moves and scales must match exactly.
  parent->set_position(Vec3(5, 1, -2));
  parent->set_euler_angles(Vec3(0, 90, 0));
  parent->set_local_scale(Vec3(2.f));
  // Starts and ends picked so that start + (end - start) * 1 is not exactly the end in float.
  static const Vec3 kStart(0.3f, 0.7f, 1.3f), kEnd(0.1f, -0.37f, -4.1f);
  float value = 1.3f;
  Color colour(0.7f);
  // Ends at 0.98. The jump that uses it must still finish on its exact end, not at 98 percent of
  // the way.
  AnimationCurve short_curve({{0.f, 0.f, 0.f, 0.f}, {1.f, 0.98f, 0.f, 0.f}});

  struct Case {
    const char* name;
    bool under_parent;
    std::function<void(Transform*)> start;
    std::function<void(Transform*)> check;
  };
  // Start launches one tween on a fresh object and check looks at the same object after the
  // tween's second is over. In the snapping case the end is rounded to whole units: 2.6 becomes 3
  // and -1.2 becomes -1.
  const Case cases[] = {
      {"move", false, [](Transform* t) { Tweens::Move(t, kEnd, 1); },
       [](Transform* t) { EXPECT_EQ(t->position(), kEnd); }},
      {"move under a parent", true,
       [](Transform* t) { Tweens::Move(t, Vec3(1, 2, 3), 1).SetEase(Ease::kOutBack); },
       [](Transform* t) { EXPECT_TRUE(Near(t->position(), Vec3(1, 2, 3))); }},
      {"local move", true, [](Transform* t) { Tweens::LocalMove(t, kEnd, 1); },
       [](Transform* t) { EXPECT_EQ(t->local_position(), kEnd); }},
      {"rotate", false, [](Transform* t) { Tweens::Rotate(t, Vec3(10, 200, 30), 1); },
       [](Transform* t) { EXPECT_LT(AngleTo(t->rotation(), Vec3(10, 200, 30)), 1e-2f); }},
      {"rotate under a parent", true, [](Transform* t) { Tweens::Rotate(t, Vec3(0, 45, 0), 1); },
       [](Transform* t) { EXPECT_LT(AngleTo(t->rotation(), Vec3(0, 45, 0)), 1e-2f); }},
      {"local rotate", true, [](Transform* t) { Tweens::LocalRotate(t, Vec3(60, 0, 0), 1); },
       [](Transform* t) { EXPECT_LT(AngleTo(t->local_rotation(), Vec3(60, 0, 0)), 1e-2f); }},
      {"look at", false, [](Transform* t) { Tweens::LookAt(t, Vec3(3, 4, 5), 1); },
       [](Transform* t) {
         EXPECT_TRUE(Near(t->forward(), glm::normalize(Vec3(3, 4, 5) - kStart)));
       }},
      {"look at, heading only", false,
       [](Transform* t) { Tweens::LookAt(t, Vec3(3, 4, 5), 1, true); },
       [](Transform* t) {
         // With heading only, the point is taken at the object's own height, so the direction is
         // level and up stays vertical.
         EXPECT_TRUE(Near(t->forward(), glm::normalize(Vec3(3, kStart.y, 5) - kStart)));
         EXPECT_TRUE(Near(t->up(), Vec3(0, 1, 0)));
       }},
      {"scale", true, [](Transform* t) { Tweens::Scale(t, Vec3(0.1f, 0.01f, 2), 1); },
       [](Transform* t) { EXPECT_EQ(t->local_scale(), Vec3(0.1f, 0.01f, 2)); }},
      {"uniform scale", false,
       [](Transform* t) { Tweens::Scale(t, 0.1f, 1).SetEase(Ease::kInFlash); },
       [](Transform* t) { EXPECT_EQ(t->local_scale(), Vec3(0.1f)); }},
      {"jump", false, [](Transform* t) { Tweens::Jump(t, kEnd, 2, 1, 1).SetEase(Ease::kOutBack); },
       [](Transform* t) { EXPECT_EQ(t->position(), kEnd); }},
      {"local jump, curve ending short of 1", true,
       [&](Transform* t) {
         Tweens::LocalJump(t, Vec3(0.1f, 0, -4.1f), 5, 3, 1).SetEase(short_curve);
       },
       [](Transform* t) { EXPECT_EQ(t->local_position(), Vec3(0.1f, 0, -4.1f)); }},
      {"jump with snapping", false,
       [](Transform* t) { Tweens::Jump(t, Vec3(2.6f, 0, -1.2f), 1, 1, 1, true); },
       [](Transform* t) { EXPECT_EQ(t->position(), Vec3(3, 0, -1)); }},
      {"float", false,
       [&](Transform* t) {
         Tweens::Float([&] { return value; }, [&](float v) { value = v; }, 0.1f, 1,
                       t->game_object());
       },
       [&](Transform*) { EXPECT_EQ(value, 0.1f); }},
      {"colour", false,
       [&](Transform*) {
         Tweens::Colour([&] { return colour; }, [&](const Color& c) { colour = c; },
                        Color(0.1f, 0.01f, 0.1f, 0.01f), 1)
             .SetEase(Ease::kOutElastic);
       },
       [&](Transform*) { EXPECT_EQ(colour, Color(0.1f, 0.01f, 0.1f, 0.01f)); }},
  };
  std::vector<Transform*> targets;
  // The tweens are started together and share the same four frames. Targets are kept in the order
  // of the cases, so index i joins a target to its check.
  for (const Case& c : cases) {
    Transform* t = Make(c.name, c.under_parent ? parent : nullptr);
    t->set_local_position(kStart);
    t->set_local_scale(Vec3(0.7f));
    c.start(t);
    targets.push_back(t);
  }
  Frames(4);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    cases[i].check(targets[i]);
  }
  EXPECT_EQ(live(), 0u);
}

TEST_F(TweenTest, StartIsReadOnFirstUpdateAndDefaultEaseIsOutQuad) {
  Transform* t = Make("A");
  Tweens::Move(t, Vec3(4, 0, 0), 1);
  t->set_position(Vec3(2, 0, 0));  // after creation, before the first update
  Frames(2);
  // The start is the 2 set after creation. Half the time gives 0.75 with OutQuad, so x is 2 + 2 *
  // 0.75 = 3.5.
  EXPECT_FLOAT_EQ(t->position().x, 2.f + 2.f * 0.75f);
}

TEST_F(TweenTest, TweenWritesAfterUpdateSoItBeatsADirectWrite) {
  auto* writer = scene->CreateObject("A")->AddComponent<test::RecordingComponent>();
  Transform* t = writer->transform();
  writer->on_update = [t] { t->set_position(Vec3(100, 0, 0)); };
  Frames(1);
  Tweens::LocalMove(t, Vec3(1, 0, 0), 1).SetEase(Ease::kLinear);
  // After two of its four frames the tween stands at 100 - 99 * 0.5 = 50.5. If the write in Update
  // came last, x would be 100.
  Frames(2);
  // Each frame Update puts it at 100 and the tween then moves it from its start of 100.
  EXPECT_FLOAT_EQ(t->position().x, 100.f + (1.f - 100.f) * 0.5f);
  Frames(2);
  EXPECT_EQ(t->position().x, 1.f);
}

TEST_F(TweenTest, ZeroDurationCompletesOnFirstUpdate) {
  Transform* t = Make("A");
  bool done = false;
  Tweens::Scale(t, 3.f, 0.f).OnComplete([&] { done = true; });
  // A single pass starts the tween, writes the end value and calls the completion.
  Frames(1);
  EXPECT_TRUE(done);
  EXPECT_EQ(t->local_scale(), Vec3(3.f));
}

TEST_F(TweenTest, JumpPeaksAtMidTimeWhateverTheEase) {
  for (Ease ease : {Ease::kLinear, Ease::kOutQuad, Ease::kOutBack}) {
    SCOPED_TRACE(std::string(EaseName(ease)));
    Transform* t = Make("J");
    Tweens::Jump(t, Vec3(4, 0, 0), 2, 1, 1).SetEase(ease);
    Frames(2);
    // The height follows plain time and only the travel follows the ease. With OutQuad the object
    // is at the peak of 2 while x is already 4 * 0.75 = 3.
    EXPECT_NEAR(t->position().y, 2.f, 1e-5f);
    EXPECT_NEAR(t->position().x, 4.f * EaseValue(ease, 0.5f), 1e-5f);
    Frames(2);
    EXPECT_EQ(t->position(), Vec3(4, 0, 0));
  }
}

TEST_F(TweenTest, SeveralJumpsPeakMidEachAndOutBackOvershootsTheLanding) {
  Transform* t = Make("J");
  t->set_position(Vec3(0, 1, 0));
  Tweens::Jump(t, Vec3(0, 1, 8), 3, 2, 1).SetEase(Ease::kOutBack);
  // Two jumps in one second take half a second each: they peak at 1 + 3 = 4 in the middle of each
  // and touch the base height of 1 between them.
  const float expected_y[] = {4, 1, 4};  // t = 0.25, 0.5, 0.75
  float max_z = 0.f;
  for (float y : expected_y) {
    Frames(1);
    EXPECT_NEAR(t->position().y, y, 1e-5f);
  }
  for (int i = 0; i < 3; ++i) {
    // Smaller steps sample 0.8125, 0.875 and 0.9375, where OutBack is above 1 and on its way back
    // to it.
    world.Frame(kDt / 4);
    max_z = std::max(max_z, t->position().z);
  }
  EXPECT_GT(max_z, 8.f);  // past the landing point before settling on it
  Frames(1);
  EXPECT_EQ(t->position(), Vec3(0, 1, 8));
}

TEST_F(TweenTest, CompletionRunsExactlyOnce) {
  Transform* t = Make("A");
  int calls = 0;
  Tweens::Move(t, Vec3(1, 0, 0), 0.5f).OnComplete([&] { ++calls; });
  // Runs on for eight frames after the end, so a repeated completion would be counted.
  Frames(10);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(live(), 0u);
}

TEST_F(TweenTest, ThrowingGameCodeIsOneErrorAndTheFrameGoesOn) {
  Transform* a = Make("A");
  Transform* b = Make("B");
  LogCapture logs;
  Tweens::Move(a, Vec3(1, 0, 0), 0.25f).OnComplete([] { throw std::runtime_error("boom"); });
  float v = 0.f;
  // The setter would throw in each of the four frames, yet one error is expected, so the tween
  // must be dropped after its first throw.
  Tweens::Float([&] { return v; }, [](float) { throw std::runtime_error("bad setter"); }, 1, 1);
  Tweens::Move(b, Vec3(1, 0, 0), 0.25f);
  Frames(4);
  EXPECT_EQ(logs.Count(LogLevel::kError), 2);
  EXPECT_EQ(logs.Count(LogLevel::kError, "boom"), 1);
  EXPECT_EQ(logs.Count(LogLevel::kError, "'A'"), 1);
  EXPECT_EQ(logs.Count(LogLevel::kError, "bad setter"), 1);
  // Created after the two that throw and run after them, so it shows that the pass went on.
  EXPECT_EQ(b->position(), Vec3(1, 0, 0));
  EXPECT_EQ(live(), 0u);
}

TEST_F(TweenTest, DestroyedTargetDropsTweenWithoutCompletion) {
  GameObject* go = scene->CreateObject("A");
  bool done = false;
  Tweens::Move(go->transform(), Vec3(1, 0, 0), 1).OnComplete([&] { done = true; });
  Frames(1);
  scene->Destroy(go);
  Frames(1);  // still there during this frame, gone at its end
  // Goes past the one second at which the completion would have run.
  Frames(4);
  EXPECT_FALSE(done);
  EXPECT_EQ(live(), 0u);
}

TEST_F(TweenTest, CompletionMayDestroyItsTarget) {
  GameObject* go = scene->CreateObject("Cup");
  // Tells whether the object still exists; the raw pointer must not be used once it is gone.
  Handle<GameObject> handle(go);
  bool other_done = false;
  Tweens::Scale(go->transform(), 0.f, 0.5f).SetEase(Ease::kInFlash).OnComplete([this, go] {
    scene->Destroy(go);
  });
  // Shares the target and outlasts the first tween. When that one's completion destroys the
  // object, this one must drop without calling its own.
  Tweens::Move(go->transform(), Vec3(0, 5, 0), 2).OnComplete([&] { other_done = true; });
  Frames(2);
  EXPECT_FALSE(handle);
  Frames(8);
  EXPECT_FALSE(other_done);
  EXPECT_EQ(live(), 0u);
}

// Targets are cached between passes; a scene swapped in a completion frees the old scene's
// objects at once, in the middle of a pass, and the freed memory goes to the new scene's objects.
// The tweens after it (this pass) and before it (next pass) must drop, not write into those.
// That pass runs on its own: a whole frame would go on with the scene it started with.
TEST_F(TweenTest, SceneFreedInACompletionDropsTheOldScenesTweens) {
  std::vector<Transform*> old_objects;
  for (int i = 0; i < 8; ++i) old_objects.push_back(Make("Old"));
  for (int i = 0; i < 4; ++i) Tweens::Move(old_objects[size_t(i)], Vec3(9, 9, 9), 5);
  std::vector<Transform*> fresh;
  // Zero duration puts the completion in the first pass, with four tweens on old objects before it
  // and four after it.
  Tweens::Move(Make("Trigger"), Vec3(1, 0, 0), 0.f).OnComplete([&] {
    Scene* next = world.scenes().CreateEmpty("Next");
    // More objects than the nine that were freed, which makes it likely that reused memory ends up
    // in this list.
    for (int i = 0; i < 16; ++i) fresh.push_back(next->CreateObject("New")->transform());
  });
  for (int i = 4; i < 8; ++i) Tweens::Move(old_objects[size_t(i)], Vec3(9, 9, 9), 5);
  world.tweens().Update(kDt);
  ASSERT_EQ(fresh.size(), 16u);
  Frames(2);
  // The new objects stand at the origin. A tween still writing through an old pointer would move
  // one of them towards 9.
  for (Transform* t : fresh) EXPECT_EQ(t->position(), Vec3(0.f));
  EXPECT_EQ(live(), 0u);
}

TEST_F(TweenTest, CompletionMayStartATweenOnItsTargetThatStartsNextPass) {
  Transform* t = Make("Sign");
  Tweens::Scale(t, 1.5f, 0.5f).OnComplete([t] { Tweens::Scale(t, 1.f, 0.5f); });
  Frames(2);
  EXPECT_EQ(t->local_scale(), Vec3(1.5f));  // the follow-up has not run yet
  EXPECT_EQ(live(), 1u);
  Frames(1);
  // Half of the half second gives 0.75 with the default ease, so the scale is 1.5 - 0.375 = 1.125.
  EXPECT_FLOAT_EQ(t->local_scale().x, 1.5f - 0.5f * 0.75f);  // from 1.5, read at its start
  Frames(1);
  EXPECT_EQ(t->local_scale(), Vec3(1.f));
}

TEST_F(TweenTest, TweenKeepsRunningOnInactiveTarget) {
  GameObject* gate = scene->CreateObject("Gate");
  // A child of the gate, so hiding the gate makes the box inactive in the hierarchy without
  // touching the box itself.
  Transform* box = Make("Box", gate->transform());
  // The box sinks; its completion hides the gate, and a slower tween on the box goes on.
  Tweens::Move(box, Vec3(0, -10, 0), 0.5f).OnComplete([gate] { gate->SetActive(false); });
  Tweens::Scale(box, 2.f, 1);
  Frames(2);
  EXPECT_FALSE(box->game_object()->active_in_hierarchy());
  Frames(2);
  EXPECT_EQ(box->local_scale(), Vec3(2.f));
}

// A new tween does not replace an older one on the same property. They run in creation order in
// each pass, so the later write is the one that stays.
TEST_F(TweenTest, LastCreatedWinsAndEachKeepsItsOwnStart) {
  Transform* t = Make("Figure");
  Tweens::Move(t, Vec3(10, 0, 0), 2).SetEase(Ease::kLinear);  // A
  Frames(1);
  EXPECT_FLOAT_EQ(t->position().x, 1.25f);
  Tweens::Move(t, Vec3(-2, 0, 0), 0.5f).SetEase(Ease::kLinear);  // B
  Frames(1);
  // A writes 2.5 first; B starts from there and writes last.
  EXPECT_FLOAT_EQ(t->position().x, 2.5f + (-2.f - 2.5f) * 0.5f);
  Frames(1);
  EXPECT_EQ(t->position().x, -2.f);  // B ends
  Frames(1);
  // A has run for one of its two seconds and writes 10 * 0.5, as if B had not been there.
  EXPECT_FLOAT_EQ(t->position().x, 5.f);  // A alone again, from its own start of 0
  Frames(4);
  EXPECT_EQ(t->position().x, 10.f);

  // Two started together: net result is the last one's end.
  Transform* icon = Make("Icon");
  Tweens::Scale(icon, 1.25f, 0.5f);
  Tweens::Scale(icon, 1.f, 0.5f);
  Frames(2);
  EXPECT_EQ(icon->local_scale(), Vec3(1.f));
}

TEST_F(TweenTest, LookAtEndIsFixedWhenItStarts) {
  Transform* t = Make("Figure");
  t->set_euler_angles(Vec3(0, 90, 0));
  Tweens::LookAt(t, Vec3(0, 0, 10), 1).SetEase(Ease::kLinear);
  // Carries the object to (20, 0, 10) by half time. Seen from there the point lies towards
  // negative x, while from the start at the origin it lies along positive z.
  Tweens::Move(t, Vec3(20, 0, 10), 0.5f);
  Frames(4);
  // Facing the point from where it stood at the start, not from where it ended up.
  EXPECT_TRUE(Near(t->forward(), Vec3(0, 0, 1)));
}

TEST_F(TweenTest, HalfTurnGoesOneDocumentedWayAndOtherTurnsTheShortWay) {
  struct Case {
    const char* name;
    Quat start;
    std::function<TweenHandle(Transform*)> tween;
    // Where the object faces at half time. A half turn has two equally short ways, and the end
    // alone does not tell which was taken.
    Vec3 forward_at_mid;
  };
  // Yaw 270 is 90 to the left, so half time is 45 to the left and the forward vector is (-s, 0,
  // s), with s about 0.707.
  const float s = std::sqrt(0.5f);
  // A quaternion and its negation are the same orientation, so the negated start must turn the
  // same way as the plain one.
  const Case cases[] = {
      {"yaw 0 to 180", math::Euler(0, 0, 0),
       [](Transform* t) { return Tweens::Rotate(t, Vec3(0, 180, 0), 1); }, Vec3(1, 0, 0)},
      {"yaw 90 to 270", math::Euler(0, 90, 0),
       [](Transform* t) { return Tweens::Rotate(t, Vec3(0, 270, 0), 1); }, Vec3(0, 0, -1)},
      {"same start as a negated quaternion", -math::Euler(0, 0, 0),
       [](Transform* t) { return Tweens::Rotate(t, Vec3(0, 180, 0), 1); }, Vec3(1, 0, 0)},
      {"pitch 0 to 180", math::Euler(0, 0, 0),
       [](Transform* t) { return Tweens::LocalRotate(t, Vec3(180, 0, 0), 1); }, Vec3(0, -1, 0)},
      {"look straight behind", math::Euler(0, 0, 0),
       [](Transform* t) { return Tweens::LookAt(t, Vec3(0, 0, -5), 1); }, Vec3(1, 0, 0)},
      {"yaw 0 to 270 turns 90 left", math::Euler(0, 0, 0),
       [](Transform* t) { return Tweens::Rotate(t, Vec3(0, 270, 0), 1); }, Vec3(-s, 0, s)},
  };
  std::vector<Transform*> targets;
  for (const Case& c : cases) {
    Transform* t = Make(c.name);
    t->set_rotation(c.start);
    c.tween(t).SetEase(Ease::kLinear);
    targets.push_back(t);
  }
  Frames(2);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    Vec3 f = targets[i]->forward();
    EXPECT_TRUE(Near(f, cases[i].forward_at_mid, 1e-3f)) << f.x << " " << f.y << " " << f.z;
  }
}

TEST_F(TweenTest, HandleSurvivesGrowthAndGoesStaleAfterItsTweenEnds) {
  Transform* a = Make("A");
  Transform* b = Make("B");
  TweenHandle h = Tweens::Move(a, Vec3(4, 0, 0), 1);
  // Fills the runner with enough tweens to make its storage grow. The handle must still find its
  // own tween afterwards.
  for (int i = 0; i < 2000; ++i) Tweens::Move(b, Vec3(float(i), 0, 0), 5);
  bool done = false;
  h.SetEase(Ease::kLinear).OnComplete([&] { done = true; });
  Frames(2);
  EXPECT_FLOAT_EQ(a->position().x, 2.f);  // linear, not the default
  Frames(2);
  EXPECT_TRUE(done);
  EXPECT_FALSE(h.alive());

  // A new tween may reuse the slot; the stale handle must not reach it.
  TweenHandle fresh = Tweens::Move(a, Vec3(0, 0, 0), 1);
  // Both calls must do nothing. If either reached the new tween, it would no longer be alive or
  // would fail the test when it completes four frames later.
  h.Kill();
  h.OnComplete([] { FAIL() << "stale handle reached a new tween"; });
  EXPECT_TRUE(fresh.alive());
  Frames(4);
  EXPECT_EQ(a->position(), Vec3(0, 0, 0));
}

TEST_F(TweenTest, KillStopsWhereItStandsWithoutCompletion) {
  Transform* t = Make("A");
  bool done = false;
  TweenHandle h =
      Tweens::Move(t, Vec3(4, 0, 0), 1).SetEase(Ease::kLinear).OnComplete([&] { done = true; });
  Frames(1);
  h.Kill();
  Frames(4);
  EXPECT_FALSE(done);
  // One linear frame of four covers a quarter of the way to 4. The object stays at 1 through the
  // following frames.
  EXPECT_EQ(t->position().x, 1.f);
  EXPECT_EQ(live(), 0u);
}

TEST_F(TweenTest, ClearInsideACompletionDropsTheRestAndKeepsNewOnes) {
  Transform* a = Make("A");
  Transform* b = Make("B");
  bool b_done = false;
  Tweens::Move(a, Vec3(1, 0, 0), 0.25f).OnComplete([&] {
    // Called in the middle of a pass. The tween on b would have ended later in this same pass and
    // must go without its completion, while the one started after the clear must stay.
    world.tweens().Clear();
    Tweens::Move(a, Vec3(-1, 0, 0), 0.25f);
  });
  Tweens::Move(b, Vec3(1, 0, 0), 0.25f).OnComplete([&] { b_done = true; });
  Frames(1);
  EXPECT_FALSE(b_done);
  // The one left is the tween started in the completion, which ends on the next frame.
  EXPECT_EQ(live(), 1u);
  Frames(1);
  EXPECT_EQ(a->position(), Vec3(-1, 0, 0));
}

TEST_F(TweenTest, MissingTargetIsAnErrorAndAStaleHandle) {
  LogCapture logs;
  // The call still returns a handle, so chained settings can follow; on a stale handle they have
  // no effect.
  TweenHandle h = Tweens::Move(nullptr, Vec3(1, 0, 0), 1).OnComplete([] {});
  EXPECT_FALSE(h.alive());
  EXPECT_EQ(logs.Count(LogLevel::kError, "missing target"), 1);
  EXPECT_EQ(live(), 0u);
}

}  // namespace
}  // namespace eng
