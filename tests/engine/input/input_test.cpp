// Input folding (taps, holds, positions, keys, wheel) and scripted input parsing and replay.
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/input/scripted_input.h"
#include "engine/world/world.h"

namespace eng {
namespace {

// Checks that queued pointer, key and wheel events become per-frame state, and that text scripts
// can stand in for live events. Each test builds its own World, pushes events or attaches a parsed
// script, then calls Frame, after which the static Input getters show the result. Nothing is read
// between a push and its Frame, so a check placed before that call would see the previous frame's
// state. The script tests count frames of 1/60 s, so a time t is expected on frame t * 60.
constexpr float kDt = 1.f / 60;

// Expected pointer flags after one Frame. A press sets down and held together, while a release
// sets up with held already false.
struct PointerFrame {
  bool down, held, up;
};

// Uses EXPECT rather than ASSERT so that later frames are still checked. The frame number is
// printed because a failure is reported at these shared lines, not at the caller.
void ExpectPointer(const PointerFrame& want, int frame) {
  EXPECT_EQ(Input::pointer_down(), want.down) << "frame " << frame;
  EXPECT_EQ(Input::pointer_held(), want.held) << "frame " << frame;
  EXPECT_EQ(Input::pointer_up(), want.up) << "frame " << frame;
}

TEST(Input, TapInsideOneFrameIsDownThenUpNextFrame) {
  World world;
  world.input().PushPointer(PointerKind::kDown, 100, 200);
  world.input().PushPointer(PointerKind::kUp, 110, 205);
  // The release waits a frame, otherwise code polling once per frame would see down and up
  // together or miss the tap. Both events are consumed by frame 0, yet up shows on frame 1 and is
  // gone on frame 2.
  const PointerFrame frames[] = {{true, true, false}, {false, false, true}, {false, false, false}};
  for (int i = 0; i < 3; ++i) {
    world.Frame(kDt);
    ExpectPointer(frames[i], i);
  }
  // The position stays at the release point after the tap ends, and the press position still holds
  // where it began, so a drag distance (here 10, 5) can be measured.
  EXPECT_EQ(Input::pointer_position(), Vec2(110, 205));
  EXPECT_EQ(world.input().pointer_press_position(), Vec2(100, 200));
}

TEST(Input, HeldFromTheDownFrameUntilTheUpFrame) {
  World world;
  InputState& in = world.input();
  in.PushPointer(PointerKind::kDown, 10, 20);
  world.Frame(kDt);
  ExpectPointer({true, true, false}, 0);
  EXPECT_EQ(Input::pointer_position(), Vec2(10, 20));

  in.PushPointer(PointerKind::kMove, 30, 40);
  world.Frame(kDt);
  ExpectPointer({false, true, false}, 1);
  EXPECT_EQ(Input::pointer_position(), Vec2(30, 40));

  // With no new events, held persists but down does not return.
  world.Frame(kDt);
  ExpectPointer({false, true, false}, 2);

  in.PushPointer(PointerKind::kUp, 50, 60);
  world.Frame(kDt);
  ExpectPointer({false, false, true}, 3);
  EXPECT_EQ(Input::pointer_position(), Vec2(50, 60));
}

TEST(Input, OnlyThePrimaryTouchDrivesThePointer) {
  World world;
  InputState& in = world.input();
  in.PushPointer(PointerKind::kDown, 10, 10, /*pointer_id=*/1);
  in.PushPointer(PointerKind::kDown, 500, 500, /*pointer_id=*/2);
  in.PushPointer(PointerKind::kMove, 600, 600, /*pointer_id=*/2);
  world.Frame(kDt);
  // Touch 2's press and move came later in the same frame, so a plain last-event-wins rule would
  // give (600, 600).
  EXPECT_EQ(Input::pointer_position(), Vec2(10, 10));

  // The second touch lifting does not release the first.
  in.PushPointer(PointerKind::kUp, 600, 600, 2);
  world.Frame(kDt);
  ExpectPointer({false, true, false}, 1);

  in.PushPointer(PointerKind::kUp, 12, 12, 1);
  world.Frame(kDt);
  ExpectPointer({false, false, true}, 2);
}

TEST(Input, KeysFoldLikeThePointerAndIgnoreRepeats) {
  World world;
  InputState& in = world.input();
  in.PushKey(Key::kQ, true);
  in.PushKey(Key::kQ, false);  // tapped inside one frame
  in.PushKey(Key::kLeft, true);
  world.Frame(kDt);
  EXPECT_TRUE(Input::GetKeyDown(Key::kQ));
  EXPECT_TRUE(Input::GetKey(Key::kQ));
  EXPECT_TRUE(Input::GetKeyDown(Key::kLeft));
  EXPECT_FALSE(Input::GetKey(Key::kW));

  // The key is already held, so this second press must not raise another down edge.
  in.PushKey(Key::kLeft, true);  // auto-repeat
  world.Frame(kDt);
  EXPECT_TRUE(Input::GetKeyUp(Key::kQ));
  EXPECT_FALSE(Input::GetKey(Key::kQ));
  EXPECT_FALSE(Input::GetKeyDown(Key::kLeft));
  EXPECT_TRUE(Input::GetKey(Key::kLeft));

  in.PushKey(Key::kLeft, false);
  world.Frame(kDt);
  EXPECT_TRUE(Input::GetKeyUp(Key::kLeft));
  EXPECT_FALSE(Input::GetKey(Key::kLeft));
  // Q's up edge was reported on the previous frame and lasts for that one only.
  EXPECT_FALSE(Input::GetKeyUp(Key::kQ));
}

TEST(Input, WheelIsThisFramesSum) {
  World world;
  world.input().PushWheel(1);
  world.input().PushWheel(2);
  world.Frame(kDt);
  EXPECT_FLOAT_EQ(Input::wheel(), 3.f);
  world.Frame(kDt);
  EXPECT_FLOAT_EQ(Input::wheel(), 0.f);
}

TEST(ScriptedInput, ParsesEventsInTimeOrder) {
  // Starts non-empty so that the check below proves a successful parse clears it.
  std::string error = "unset";
  auto script = ScriptedInput::Parse(
      "# warm-up\n"
      "\n"
      "3.00 hold 540 900 2.5\n"
      "0.50 down 540 960   # press\n"
      "1.20 up 600 960\n"
      "2.00 key down SPACE\n"
      "4.00 wheel -1\n",
      &error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(error, "");
  const auto& e = script->events();
  // Five script lines give six events, because hold expands into a press at 3.0 and a release at
  // 3.0 + 2.5 = 5.5. The wheel at 4.0 falls between them, so ordering has to cover the expanded
  // events, not just the lines.
  ASSERT_EQ(e.size(), 6u);
  EXPECT_DOUBLE_EQ(e[0].time, 0.5);
  EXPECT_EQ(e[0].pointer_kind, PointerKind::kDown);
  EXPECT_EQ(e[0].position, Vec2(540, 960));
  EXPECT_DOUBLE_EQ(e[1].time, 1.2);
  EXPECT_EQ(e[1].pointer_kind, PointerKind::kUp);
  EXPECT_EQ(e[2].type, ScriptedEvent::Type::kKey);
  EXPECT_EQ(e[2].key, Key::kSpace);
  EXPECT_TRUE(e[2].key_down);
  EXPECT_DOUBLE_EQ(e[3].time, 3.0);
  EXPECT_EQ(e[3].pointer_kind, PointerKind::kDown);
  EXPECT_EQ(e[4].type, ScriptedEvent::Type::kWheel);
  EXPECT_FLOAT_EQ(e[4].wheel, -1.f);
  EXPECT_DOUBLE_EQ(e[5].time, 5.5);
  EXPECT_EQ(e[5].pointer_kind, PointerKind::kUp);
  EXPECT_EQ(e[5].position, Vec2(540, 900));
}

TEST(ScriptedInput, BadLineIsReportedWithItsNumber) {
  struct Case {
    const char* line;
    const char* says;
  };
  const Case cases[] = {
      {"0.5 jump 1 2", "unknown event 'jump'"},
      {"soon down 1 2", "expected a time"},
      {"0.5 down 1", "expected y"},
      {"0.5 down 1 2 3", "unexpected '3'"},
      {"0.5 key down f13", "unknown key 'f13'"},
      {"0.5 key press a", "expected down or up"},
      {"-1 down 1 2", "must not be negative"},
      {"0.5 hold 1 2", "expected a hold duration"},
      {"0.5 down 1 5e40", "expected y"},  // beyond a float: the pointer would be infinite
      {"1e39 down 1 2", "expected a time"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto script = ScriptedInput::Parse(std::string("# header\n0.1 down 1 1\n") + c.line, &error);
    EXPECT_FALSE(script) << c.line;
    EXPECT_NE(error.find("line 3: "), std::string::npos) << c.line << " -> " << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.line << " -> " << error;
  }
}

TEST(ScriptedInput, LongBadTokensAreQuotedCutToEightyCharacters) {
  const std::string token(10'000'000, 'q');
  // The long token sits in turn as event name, time, trailing extra and key name, so each of these
  // error paths must shorten what it quotes.
  for (const std::string& line : {"0.5 " + token + " 1 2", token + " down 1 2",
                                  "0.5 down 1 2 " + token, "0.5 key down " + token}) {
    std::string error;
    EXPECT_FALSE(ScriptedInput::Parse(line, &error));
    EXPECT_LT(error.size(), 200u);
    // The closing quote straight after 80 characters pins the exact cut, and the count gives the
    // full length.
    EXPECT_NE(error.find("'" + std::string(80, 'q') + "'... (10000000 characters)"),
              std::string::npos)
        << error;
  }
}

TEST(ScriptedInput, ReplaysEachEventOnTheFirstFrameItIsDue) {
  World world;
  auto script = ScriptedInput::Parse("0.50 down 540 960\n0.60 move 600 960\n1.20 up 600 960\n");
  ASSERT_TRUE(script);
  world.input().Attach(*script);
  int down_frame = -1, up_frame = -1, moved_frame = -1;
  for (int frame = 1; frame <= 90; ++frame) {
    world.Frame(kDt);
    if (Input::pointer_down()) down_frame = frame;
    if (Input::pointer_up()) up_frame = frame;
    // The position stays at 600 once reached, so only the first match is kept. The down and up
    // edges need no such guard, and a repeated edge would overwrite the frame number and fail the
    // check.
    if (moved_frame < 0 && Input::pointer_position().x == 600.f) moved_frame = frame;
  }
  EXPECT_EQ(down_frame, 30);  // t = 0.5
  EXPECT_EQ(moved_frame, 36);
  EXPECT_EQ(up_frame, 72);
  EXPECT_TRUE(world.input().script_finished());
}

TEST(ScriptedInput, TimesCountFromAttachment) {
  World world;
  world.Run(60);  // one second in
  world.input().Attach(*ScriptedInput::Parse("0.25 tap 1 1"));
  int down_frame = -1;
  for (int frame = 61; frame <= 90 && down_frame < 0; ++frame) {
    world.Frame(kDt);
    if (Input::pointer_down()) down_frame = frame;
  }
  // Frame 60 + 0.25 * 60 = 75. Had the time counted from the world's start, the tap would already
  // be overdue and would show on frame 61.
  EXPECT_EQ(down_frame, 75);
}

}  // namespace
}  // namespace eng
