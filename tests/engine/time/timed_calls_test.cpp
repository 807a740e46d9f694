// Timed calls by name: due order, cancel, pending queries, delays shorter than a frame.
#include <gtest/gtest.h>

#include "engine/scene/scene_manager.h"
#include "engine/time/invoker.h"
#include "engine/world/world.h"
#include "tests/support/recorder.h"

namespace eng {
namespace {

// Schedules named callbacks on a component, steps the world by fixed frames and checks which have
// run and in what order. Callbacks write into a shared recorder, so order and repeats show in its
// text. A call runs in a pass of world.Frame, not inside Invoke, and stays pending until it runs,
// is cancelled or loses its component.
constexpr float kDt = 1.f / 60;

struct TimedCalls : ::testing::Test {
  test::Recorder rec;
  World world;
  Component* c = nullptr;
  void SetUp() override {
    c = world.scenes().CreateEmpty()->CreateObject("A")->AddComponent<test::RecordingComponent>();
  }
};

TEST_F(TimedCalls, RunInDueOrderAndAllOfOneNameRun) {
  c->Invoke("Show", 0.3f, [&] { rec.Add("show0.3"); });
  c->Invoke("Show", 0.1f, [&] { rec.Add("show0.1"); });
  c->Invoke("Other", 0.2f, [&] { rec.Add("other0.2"); });
  EXPECT_TRUE(c->IsInvoking("Show"));
  EXPECT_FALSE(c->IsInvoking("None"));
  // Thirty frames are half a second, enough for the longest delay of 0.3.
  world.Run(30, kDt);
  EXPECT_EQ(rec.Joined(), "show0.1 other0.2 show0.3");
  EXPECT_FALSE(c->IsInvoking());
}

TEST_F(TimedCalls, CancelByNameCancelsEveryPendingCallOfThatName) {
  c->Invoke("Show", 0.1f, [&] { rec.Add("a"); });
  c->Invoke("Show", 0.2f, [&] { rec.Add("b"); });
  c->Invoke("Keep", 0.2f, [&] { rec.Add("keep"); });
  c->CancelInvoke("Show");
  EXPECT_FALSE(c->IsInvoking("Show"));
  EXPECT_TRUE(c->IsInvoking());
  world.Run(30, kDt);
  EXPECT_EQ(rec.Joined(), "keep");
}

TEST_F(TimedCalls, DelayShorterThanAFrameFiresOnceOnTheNextPassNeverInsideInvoke) {
  c->Invoke("Tiny", 0.001f, [&] { rec.Add("tiny"); });
  EXPECT_EQ(rec.Joined(), "");
  world.Frame(kDt);
  EXPECT_EQ(rec.Joined(), "tiny");
  world.Run(5, kDt);
  EXPECT_EQ(rec.Joined(), "tiny");
}

TEST_F(TimedCalls, ZeroDelayScheduledDuringThePassWaitsForTheNextFrame) {
  // Schedules itself again with no delay. If the pass also took calls added while it runs, the
  // first frame would not end. The function is captured by reference and must outlive the frames
  // below.
  std::function<void()> again = [&] {
    rec.Add("tick");
    c->Invoke("Again", 0.f, again);
  };
  c->Invoke("Again", 0.f, again);
  world.Frame(kDt);
  EXPECT_EQ(rec.Count("tick"), 1);
  world.Frame(kDt);
  EXPECT_EQ(rec.Count("tick"), 2);
}

TEST_F(TimedCalls, SurviveDeactivationAndDieWithTheComponent) {
  c->Invoke("A", 0.1f, [&] { rec.Add("a"); });
  c->game_object()->SetActive(false);
  // Ten frames are about 0.167 seconds, past the 0.1 delay.
  world.Run(10, kDt);
  EXPECT_EQ(rec.Joined(), "a");
  c->Invoke("B", 0.1f, [&] { rec.Add("b"); });
  Destroy(c->game_object());
  world.Run(10, kDt);
  EXPECT_EQ(rec.Joined(), "a");
  EXPECT_EQ(world.invoker().pending_count(), 0u);
}

}  // namespace
}  // namespace eng
