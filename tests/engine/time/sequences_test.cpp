// Sequences: waits, stop by name, stopping on deactivate and destroy, nesting.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/sequence.h"
#include "engine/world/world.h"
#include "tests/support/recorder.h"

namespace eng {
namespace {

// Drives coroutines on a component through a World and checks when they resume. The routines of
// Seq write labels and frame numbers into a shared recorder or bump a shared counter, and the
// fixture connects both before a test starts. StartCoroutine runs a routine at once up to its
// first wait; world.Frame then resumes what is due, so a test compares the recorded text after a
// known number of frames. Later tests stop sequences by name, by deactivating or destroying the
// owner, and by faults in nested routines.
constexpr float kDt = 1.f / 60;

class Seq : public Component {
 public:
  test::Recorder* rec = nullptr;
  // A counter, not a flag: Forever adds one on each pass. It lives outside the component, so a
  // test can still read it after the component is destroyed. Set it before starting Forever.
  int* alive_flag = nullptr;

  Routine Frames(std::string label, int n) {
    for (int i = 0; i < n; ++i) {
      rec->Add(label + std::to_string(i) + "@" + std::to_string(Time::frame_count()));
      co_await NextFrame();
    }
    rec->Add(label + "done");
  }
  // Waits before it records, so nothing appears until an end-of-frame pass has resumed it.
  Routine EndOfFrames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await EndOfFrame();
      rec->Add("eof@" + std::to_string(Time::frame_count()));
    }
  }
  Routine Wait(float s) {
    rec->Add("before");
    co_await Seconds(s);
    rec->Add("after@" + std::to_string(Time::frame_count()));
  }
  Routine Forever() {
    for (;;) {
      ++*alive_flag;
      co_await NextFrame();
    }
  }
  Routine Inner() {
    rec->Add("inner-start");
    co_await NextFrame();
    rec->Add("inner-end");
  }
  Routine Outer() {
    rec->Add("outer-start");
    co_await Inner();
    rec->Add("outer-end");
  }
  Routine Quick() {
    rec->Add("quick");
    co_return;
  }
  Routine Middle() {
    co_await Quick();
    co_await Inner();
    rec->Add("middle-end");
  }
  Routine Deep() {
    co_await Middle();
    co_await Quick();
    co_await Inner();
    rec->Add("deep-end@" + std::to_string(Time::frame_count()));
  }
  Routine Faulty() {
    co_await NextFrame();
    throw std::runtime_error("sequence fault");
  }
  Routine FaultyAtOnce() {
    throw std::runtime_error("sequence fault");
    // Not reached, but this keyword is what makes the function a coroutine. Without it the throw
    // would happen in the plain call, before there is a routine to await.
    co_return;
  }
  Routine AwaitsFaulty(bool at_once) {
    rec->Add("awaiting");
    if (at_once)
      co_await FaultyAtOnce();
    else
      co_await Faulty();
    rec->Add("went on");
  }
  Routine Nests(bool at_once) {
    co_await AwaitsFaulty(at_once);
    rec->Add("outer went on");
  }
};

// Members are destroyed in reverse order, so rec and ticks outlive the world and the component
// that points at them.
struct Sequences : ::testing::Test {
  test::Recorder rec;
  int ticks = 0;
  World world;
  Seq* s = nullptr;
  void SetUp() override {
    s = world.scenes().CreateEmpty()->CreateObject("A")->AddComponent<Seq>();
    s->rec = &rec;
    s->alive_flag = &ticks;
  }
};

TEST_F(Sequences, RunAtOnceToFirstWaitThenOncePerFrame) {
  world.Frame(kDt);  // frame 1
  s->StartCoroutine("F", s->Frames("f", 2));
  EXPECT_EQ(rec.Joined(), "f0@1");
  world.Frame(kDt);
  world.Frame(kDt);
  // Frame 2 records f1, frame 3 leaves the loop and records fdone, and this fourth frame shows
  // that nothing follows.
  world.Frame(kDt);
  EXPECT_EQ(rec.Joined(), "f0@1 f1@2 fdone");
}

TEST_F(Sequences, EndOfFrameResumesInTheSameFrameAndSecondsOnTheFirstFrameAtOrAfterDue) {
  world.Frame(kDt);
  s->StartCoroutine("E", s->EndOfFrames(2));
  world.Frame(kDt);  // frame 2: eof wait registered in frame 1 after its eof pass
  world.Frame(kDt);
  EXPECT_EQ(rec.Joined(), "eof@2 eof@3");
  rec.Clear();
  s->StartCoroutine("W", s->Wait(0.1f));  // due at time 3/60 + 0.1 = frame 9
  world.Run(10, kDt);
  EXPECT_EQ(rec.Joined(), "before after@9");
}

TEST_F(Sequences, StopByNameStopsEveryInstanceOfThatName) {
  s->StartCoroutine("Loop", s->Forever());
  s->StartCoroutine("Loop", s->Forever());
  s->StartCoroutine("Other", s->Frames("o", 100));
  world.Frame(kDt);
  // Two loops, each counted once when started and once in the frame.
  EXPECT_EQ(ticks, 4);
  s->StopCoroutine("Loop");
  world.Run(3, kDt);
  EXPECT_EQ(ticks, 4);
  EXPECT_TRUE(world.sequencer().IsRunning(s, "Other"));
}

TEST_F(Sequences, DeactivateStopsDisableDoesNotAndNothingResumes) {
  s->StartCoroutine("Loop", s->Forever());
  s->set_enabled(false);
  world.Frame(kDt);
  // One tick from the start and one from the frame run while disabled: disabling the component
  // does not stop its sequence.
  EXPECT_EQ(ticks, 2);
  s->set_enabled(true);
  s->game_object()->SetActive(false);
  world.Frame(kDt);
  // Activating again must not revive the sequence that deactivation stopped, so ticks stays at 2.
  s->game_object()->SetActive(true);
  world.Run(3, kDt);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(world.sequencer().running_count(), 0u);
}

TEST_F(Sequences, DestroyedOwnerNeverResumes) {
  s->StartCoroutine("Loop", s->Forever());
  Destroy(s->game_object());
  world.Frame(kDt);  // still alive this frame: resumes once, then the object goes
  int at_destroy = ticks;
  world.Run(3, kDt);
  EXPECT_EQ(ticks, at_destroy);
  EXPECT_EQ(world.sequencer().running_count(), 0u);
}

TEST_F(Sequences, StartingOnInactiveObjectWarnsAndDoesNothing) {
  s->game_object()->SetActive(false);
  LogCapture logs;
  // Calling Forever() only creates the routine. Ticks staying at 0 shows that its body was not
  // entered, and the returned id is 0.
  EXPECT_EQ(s->StartCoroutine("Loop", s->Forever()), 0u);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(logs.Count(LogLevel::kWarning), 1);
}

TEST_F(Sequences, AwaitingAnotherRoutineResumesWhenItEnds) {
  s->StartCoroutine("Outer", s->Outer());
  EXPECT_EQ(rec.Joined(), "outer-start inner-start");
  world.Frame(kDt);
  // Outer goes on in the same frame in which Inner ends; the hand-back costs no extra frame.
  EXPECT_EQ(rec.Joined(), "outer-start inner-start inner-end outer-end");
  EXPECT_EQ(world.sequencer().running_count(), 0u);
}

TEST_F(Sequences, NestedRoutinesEndingAtOnceOrLaterHandBackUpTheChain) {
  s->StartCoroutine("Deep", s->Deep());
  EXPECT_EQ(rec.Joined(), "quick inner-start");
  world.Frame(kDt);  // Inner ends, then Middle, then Deep runs Quick and a fresh Inner
  EXPECT_EQ(rec.Joined(), "quick inner-start inner-end middle-end quick inner-start");
  world.Frame(kDt);
  EXPECT_EQ(rec.Joined(),
            "quick inner-start inner-end middle-end quick inner-start inner-end deep-end@2");
  EXPECT_EQ(world.sequencer().running_count(), 0u);
}

TEST_F(Sequences, FaultInsideIsLoggedAndEndsOnlyThatSequence) {
  LogCapture logs;
  s->StartCoroutine("Bad", s->Faulty());
  s->StartCoroutine("Loop", s->Forever());
  world.Run(3, kDt);
  EXPECT_EQ(logs.Count(LogLevel::kError, "sequence fault"), 1);
  EXPECT_TRUE(logs.Contains("sequence Bad"));
  // One tick at the start and three from the frames, so the fault next to it cost the loop
  // nothing.
  EXPECT_EQ(ticks, 4);
}

TEST_F(Sequences, FaultInAnAwaitedRoutineEndsTheRoutinesAwaitingIt) {
  for (bool at_once : {false, true}) {
    SCOPED_TRACE(at_once ? "faults before its first wait" : "faults after a wait");
    rec.Clear();
    LogCapture logs;
    s->StartCoroutine("Nested", s->Nests(at_once));
    world.Run(3, kDt);
    // Neither "went on" nor "outer went on" may appear: the fault passes up through both awaiting
    // routines. It is logged once, under the name of the sequence that was started.
    EXPECT_EQ(rec.Joined(), "awaiting");
    EXPECT_EQ(logs.Count(LogLevel::kError, "sequence fault"), 1);
    EXPECT_TRUE(logs.Contains("sequence Nested"));
    EXPECT_FALSE(world.sequencer().IsRunning(s, "Nested"));
  }
}

}  // namespace
}  // namespace eng
