// SdlInput with synthetic SDL events: pixel mapping on scaled windows, touches counted once,
// several fingers, wheel, keys and letting go on focus loss. No window is opened.
#include "engine/platform/sdl_input.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

// A 540 x 960 window whose drawable is twice as large, as on a high-DPI screen.
constexpr SdlViewport kHighDpi{540, 960, 1080, 1920};

// Coordinates are window points with y running down, as SDL reports them, so tests pass unscaled
// values. The default `which` of 0 stands for a real mouse; SDL_TOUCH_MOUSEID marks an event SDL
// derived from a finger.
SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Positions are fractions of the window, 0 to 1 from the top-left corner. The default touch id of
// 7 is arbitrary: it only has to differ from SDL_MOUSE_TOUCHID, which marks touches made from the
// mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event KeyEvent(bool down, SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  // Only the keycode is filled in and the scancode stays zero, so the key tests pass only if the
  // mapping goes by keycode.
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

SDL_Event Wheel(float y, bool flipped = false) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  // The cast drops the fraction: 0.5 becomes 0 here and survives only in preciseY. A half notch is
  // therefore counted only if the mapper reads the precise field.
  e.wheel.y = int(y);
  e.wheel.preciseY = y;
  e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  return e;
}

// The mapper and the input state carry over from one Frame to the next within a test, which lets a
// press in one frame be held or released in a later one. Each test gets a fresh fixture.
struct SdlInputTest : ::testing::Test {
  SdlInput mapper;
  InputState input;
  double now = 0.0;
  void SetUp() override { mapper.set_viewport(kHighDpi); }
  // Feeds events, then folds them into one frame.
  void Frame(std::initializer_list<SDL_Event> events) {
    for (const SDL_Event& e : events) mapper.Handle(e, input);
    now += 1.0 / 60.0;
    // Down, up and wheel values are checked after this call, so all events of one Frame count as a
    // single frame's input.
    input.BeginFrame(now);
  }
};

TEST_F(SdlInputTest, MouseMapsToBottomLeftDrawablePixels) {
  Frame({MouseMotion(100, 200), MouseButton(true, 100, 200)});
  EXPECT_TRUE(input.pointer_down());
  // The drawable is twice the window: x is 100 * 2 = 200, and y is 200 * 2 = 400 from the top,
  // hence 1520 from the bottom.
  EXPECT_EQ(input.pointer_position(), Vec2(200.f, 1920.f - 400.f));
  Frame({MouseMotion(540, 0)});
  EXPECT_TRUE(input.pointer_held());
  EXPECT_EQ(input.pointer_position(), Vec2(1080.f, 1920.f));
  // No motion comes before this release, so the position must be taken from the button event
  // itself. The window's bottom-left point (0, 960) becomes (0, 0).
  Frame({MouseButton(false, 0, 960)});
  EXPECT_TRUE(input.pointer_up());
  EXPECT_EQ(input.pointer_position(), Vec2(0.f, 0.f));
}

TEST_F(SdlInputTest, TouchMapsFromNormalisedToBottomLeftPixels) {
  Frame({Finger(SDL_FINGERDOWN, 1, 0.25f, 0.75f)});
  EXPECT_TRUE(input.pointer_down());
  // 0.25 * 1080 = 270 across; 0.75 * 1920 = 1440 from the top leaves 480 from the bottom.
  EXPECT_EQ(input.pointer_position(), Vec2(270.f, 480.f));
  Frame({Finger(SDL_FINGERMOTION, 1, 0.5f, 0.f)});
  EXPECT_EQ(input.pointer_position(), Vec2(540.f, 1920.f));
  Frame({Finger(SDL_FINGERUP, 1, 0.5f, 0.f)});
  EXPECT_TRUE(input.pointer_up());
}

TEST_F(SdlInputTest, EventsSdlMadeUpFromTheOtherDeviceAreIgnored) {
  // One event for each direction: a mouse press made from a touch, and a touch made from the
  // mouse. Acting on either would count one gesture twice.
  const SDL_Event made_up[] = {
      MouseButton(true, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
      Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID),
  };
  for (const SDL_Event& e : made_up) {
    SCOPED_TRACE(e.type);
    EXPECT_TRUE(mapper.Handle(e, input));  // used up, but nothing is pressed
    input.BeginFrame(now += 0.016);
    EXPECT_FALSE(input.pointer_down());
    EXPECT_FALSE(input.pointer_held());
  }
}

TEST_F(SdlInputTest, ATapWithItsEmulatedMouseCountsOnce) {
  // SDL sends the finger, then the mouse events it derives from it.
  Frame({Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), MouseMotion(270, 480, SDL_TOUCH_MOUSEID),
         MouseButton(true, 270, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
  EXPECT_TRUE(input.pointer_down());
  // The release and its emulated twin share a frame with a stray emulated move. Had that move been
  // followed, the position would be (20, 1900) instead of the finger's last place.
  Frame({Finger(SDL_FINGERUP, 1, 0.5f, 0.5f),
         MouseButton(false, 270, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
         MouseMotion(10, 10, SDL_TOUCH_MOUSEID)});
  EXPECT_TRUE(input.pointer_up());
  EXPECT_EQ(input.pointer_position(), Vec2(540.f, 960.f));  // the hover move was not ours
  // No finger is down any more, yet the emulated press still does nothing: it is rejected for its
  // source, not because a touch is in progress.
  Frame({MouseButton(true, 270, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
  EXPECT_FALSE(input.pointer_down());
}

TEST_F(SdlInputTest, FingersGetTheirOwnIdsSoTheFirstStaysPrimary) {
  Frame({Finger(SDL_FINGERDOWN, 11, 0.125f, 0.875f), Finger(SDL_FINGERDOWN, 22, 0.875f, 0.125f)});
  const Vec2 first = input.pointer_position();
  EXPECT_EQ(first, Vec2(135.f, 240.f));
  // The second finger moves and lifts while the first stays down. If both shared one pointer id,
  // this would drag the primary position away and end its press.
  Frame({Finger(SDL_FINGERMOTION, 22, 0.8f, 0.2f), Finger(SDL_FINGERUP, 22, 0.8f, 0.2f)});
  EXPECT_TRUE(input.pointer_held());
  EXPECT_FALSE(input.pointer_up());
  EXPECT_EQ(input.pointer_position(), first);
  Frame({Finger(SDL_FINGERUP, 11, 0.125f, 0.875f)});
  EXPECT_TRUE(input.pointer_up());
}

TEST_F(SdlInputTest, OnlyTheLeftButtonPresses) {
  Frame({MouseButton(true, 5, 5, SDL_BUTTON_RIGHT), MouseButton(true, 5, 5, SDL_BUTTON_MIDDLE)});
  EXPECT_FALSE(input.pointer_down());
}

TEST_F(SdlInputTest, WheelInNotchesPositiveAwayFromTheUser) {
  // Events within a frame add up, 1 + 0.5 = 1.5. The later frames show that a flipped wheel has
  // its sign reversed and that the total starts from zero each frame.
  Frame({Wheel(1.f), Wheel(0.5f)});
  EXPECT_FLOAT_EQ(input.wheel(), 1.5f);
  Frame({Wheel(2.f, /*flipped=*/true)});
  EXPECT_FLOAT_EQ(input.wheel(), -2.f);
  Frame({});
  EXPECT_FLOAT_EQ(input.wheel(), 0.f);
}

TEST_F(SdlInputTest, KeysMapAndRepeatsAreDropped) {
  const struct {
    SDL_Keycode sym;
    Key key;
  } cases[] = {{SDLK_q, Key::kQ},           {SDLK_z, Key::kZ},        {SDLK_1, Key::k1},
               {SDLK_LEFT, Key::kLeft},     {SDLK_DOWN, Key::kDown},  {SDLK_RETURN, Key::kEnter},
               {SDLK_ESCAPE, Key::kEscape}, {SDLK_SPACE, Key::kSpace}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.sym));
    EXPECT_EQ(KeyFromSdl(c.sym), c.key);
  }
  // A key without a mapping gives nullopt rather than some default key.
  EXPECT_EQ(KeyFromSdl(SDLK_F1), std::nullopt);

  Frame({KeyEvent(true, SDLK_w)});
  EXPECT_TRUE(input.GetKeyDown(Key::kW));
  // The repeat must not give a second down edge, but the key has to remain held until its real
  // release.
  Frame({KeyEvent(true, SDLK_w, /*repeat=*/true)});
  EXPECT_FALSE(input.GetKeyDown(Key::kW));
  EXPECT_TRUE(input.GetKey(Key::kW));
  Frame({KeyEvent(false, SDLK_w)});
  EXPECT_TRUE(input.GetKeyUp(Key::kW));
}

TEST_F(SdlInputTest, ReleaseAllLetsGoOfPointerAndKeys) {
  Frame({MouseButton(true, 100, 100), KeyEvent(true, SDLK_e)});
  // ReleaseAll acts on the input state like an event does, so the release shows up after the next
  // BeginFrame. The pointer keeps its last position: (100, 100) becomes (200, 1920 - 200).
  mapper.ReleaseAll(input);
  input.BeginFrame(now += 0.016);
  EXPECT_TRUE(input.pointer_up());
  EXPECT_EQ(input.pointer_position(), Vec2(200.f, 1720.f));
  EXPECT_TRUE(input.GetKeyUp(Key::kE));
  // The release the window sends later is not a second one, and a new press starts afresh.
  Frame({MouseButton(false, 100, 100), KeyEvent(false, SDLK_e)});
  EXPECT_FALSE(input.pointer_up());
  EXPECT_FALSE(input.GetKeyUp(Key::kE));
  Frame({MouseButton(true, 50, 50)});
  EXPECT_TRUE(input.pointer_down());
  // Ends the mouse press so that the touch half below starts with nothing held.
  Frame({MouseButton(false, 50, 50)});

  Frame({Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f)});
  mapper.ReleaseAll(input);
  input.BeginFrame(now += 0.016);
  EXPECT_TRUE(input.pointer_up());
  // A different finger id must be able to press straight after the release, which shows that
  // finger 3 no longer holds the pointer.
  Frame({Finger(SDL_FINGERDOWN, 4, 0.25f, 0.25f)});
  EXPECT_TRUE(input.pointer_down());
  Frame({Finger(SDL_FINGERMOTION, 3, 0.9f, 0.9f)});  // the finger let go of moves nothing
  EXPECT_EQ(input.pointer_position(), Vec2(270.f, 1440.f));
}

TEST_F(SdlInputTest, NonInputEventsAreLeftToTheCaller) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  // False tells the caller that the event was not consumed and is still its to handle.
  EXPECT_FALSE(mapper.Handle(e, input));
}

}  // namespace
}  // namespace eng
