#include "engine/world/step_pacer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"

namespace eng {
namespace {

constexpr double kStep = StepPacer::kStep;

std::vector<int> StepsFor(const std::vector<double>& frames, int speed = 1) {
  StepPacer pacer;
  std::vector<int> out;
  for (double f : frames) out.push_back(pacer.Advance(f, speed));
  return out;
}

TEST(StepPacer, DisplayRatesBecomeWholeStepsOfOneSixtieth) {
  struct Case {
    const char* what;
    std::vector<double> frames;
    std::vector<int> steps;
  };
  const std::vector<Case> cases = {
      {"60 Hz", {kStep, kStep, kStep}, {1, 1, 1}},
      {"30 Hz", {2 * kStep, 2 * kStep}, {2, 2}},
      {"15 Hz", {1.0 / 15, 1.0 / 15}, {4, 4}},
      {"120 Hz draws every other frame",
       {kStep / 2, kStep / 2, kStep / 2, kStep / 2},
       {0, 1, 0, 1}},
      {"60 Hz with vsync jitter keeps one step a frame",
       {kStep + 0.0015, kStep - 0.0015, kStep + 0.001, kStep - 0.001},
       {1, 1, 1, 1}},
      {"a 1 s hitch runs the cap and drops the rest", {1.0, kStep}, {StepPacer::kMaxSteps, 1}},
      {"no time, negative or NaN time owes nothing", {0.0, -1.0, 0.0 / 0.0, kStep}, {0, 0, 0, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(StepsFor(c.frames), c.steps) << c.what;
}

TEST(StepPacer, FastForwardOwesThatManyStepsUpToThatManyCaps) {
  EXPECT_EQ(StepsFor({kStep, 2 * kStep, kStep / 2, kStep / 2}, 8), (std::vector<int>{8, 16, 4, 4}));
  EXPECT_EQ(StepsFor({1.0, kStep}, 8), (std::vector<int>{8 * StepPacer::kMaxSteps, 8}));
  EXPECT_EQ(StepsFor({kStep, kStep}, 0), (std::vector<int>{1, 1}));  // never slower than real time
}

TEST(StepPacer, UnevenFramesAddUpToRealTime) {
  StepPacer pacer;
  int steps = 0;
  // 50 Hz is no multiple of the step: 600 frames are 12 s, 720 steps.
  for (int i = 0; i < 600; ++i) steps += pacer.Advance(0.02);
  EXPECT_EQ(steps, 720);
}

// Counts, per step, what game code sees of the pointer.
class PointerWatch : public Component {
 public:
  int updates = 0, downs = 0, ups = 0;
  void Update() override {
    ++updates;
    downs += Input::pointer_down();
    ups += Input::pointer_up();
  }
};

class AdvanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.render_hook = [this] { ++draws; };
    Scene* scene = world.scenes().CreateEmpty("Empty");
    watch = scene->CreateObject("Watch")->AddComponent<PointerWatch>();
  }
  World world;
  int draws = 0;
  PointerWatch* watch = nullptr;
};

TEST_F(AdvanceTest, GameTimeMovesInStepsAndDrawsOncePerDisplayFrameThatRan) {
  EXPECT_EQ(world.Advance(1.0 / 15), 4);
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(watch->updates, 4);
  EXPECT_FLOAT_EQ(world.clock().delta_time, float(kStep));
  EXPECT_NEAR(world.clock().time, 4 * kStep, 1e-6);

  EXPECT_EQ(world.Advance(kStep / 2), 0);
  EXPECT_EQ(draws, 1);  // nothing new to show
  EXPECT_EQ(watch->updates, 4);
  EXPECT_EQ(world.Advance(kStep / 2), 1);
  EXPECT_EQ(draws, 2);
}

TEST_F(AdvanceTest, AnInputEventLandsOnExactlyOneStep) {
  // A tap pushed before a display frame of four steps: its down on the first step, its up on the
  // second, nothing repeated on the others.
  world.input().PushPointer(PointerKind::kDown, 10, 10);
  world.input().PushPointer(PointerKind::kUp, 10, 10);
  ASSERT_EQ(world.Advance(1.0 / 15), 4);
  EXPECT_EQ(watch->downs, 1);
  EXPECT_EQ(watch->ups, 1);

  // Pushed before a display frame that runs no step, it waits for the next step.
  world.input().PushPointer(PointerKind::kDown, 10, 10);
  ASSERT_EQ(world.Advance(kStep / 2), 0);
  ASSERT_EQ(world.Advance(kStep / 2), 1);
  EXPECT_EQ(watch->downs, 2);
  ASSERT_EQ(world.Advance(2 * kStep), 2);
  EXPECT_EQ(watch->downs, 2);
  EXPECT_TRUE(world.input().pointer_held());
}

}  // namespace
}  // namespace eng
