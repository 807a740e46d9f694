// SdlWindowState from synthetic window events: what pauses the game, what resumes it, and what
// closes it. No window is opened.
#include "engine/platform/sdl_window.h"

#include <gtest/gtest.h>

#include <vector>

namespace eng {
namespace {

using Change = SdlWindowState::Change;

// Fills in only the event kind; data1 and data2 stay zero, so a resize built here carries no size.
SDL_Event Window(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = id;
  return e;
}

// One state runs through all rows, so their order matters. Lost focus and minimising are separate
// reasons to pause: the second adds no change, and regaining focus removes only one. A change is
// reported just when paused() flips, which is why a repeated FOCUS_GAINED gives kNone. Maximising
// ends a minimise as restoring does.
TEST(SdlWindowState, PausedUntilEveryReasonHasGone) {
  const struct {
    SDL_WindowEventID event;
    Change change;
    bool paused;
  } steps[] = {
      {SDL_WINDOWEVENT_FOCUS_LOST, Change::kPaused, true},
      {SDL_WINDOWEVENT_MINIMIZED, Change::kNone, true},
      {SDL_WINDOWEVENT_FOCUS_GAINED, Change::kNone, true},  // still minimised
      {SDL_WINDOWEVENT_RESTORED, Change::kResumed, false},
      {SDL_WINDOWEVENT_HIDDEN, Change::kPaused, true},
      {SDL_WINDOWEVENT_SHOWN, Change::kResumed, false},
      {SDL_WINDOWEVENT_FOCUS_GAINED, Change::kNone, false},
      {SDL_WINDOWEVENT_MINIMIZED, Change::kPaused, true},
      {SDL_WINDOWEVENT_MAXIMIZED, Change::kResumed, false},
  };
  SdlWindowState state;
  EXPECT_FALSE(state.paused());  // no focus event needed to start
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(state.Handle(Window(steps[i].event)), steps[i].change);
    EXPECT_EQ(state.paused(), steps[i].paused);
  }
}

TEST(SdlWindowState, CloseResizeAndExposeAreReported) {
  SdlWindowState state;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // SDL_QUIT and the window's own close event arrive as different event types but must give the
  // same answer.
  EXPECT_EQ(state.Handle(quit), Change::kClosed);
  EXPECT_EQ(state.Handle(Window(SDL_WINDOWEVENT_CLOSE)), Change::kClosed);
  EXPECT_EQ(state.Handle(Window(SDL_WINDOWEVENT_SIZE_CHANGED)), Change::kResized);
  EXPECT_EQ(state.Handle(Window(SDL_WINDOWEVENT_EXPOSED)), Change::kExposed);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  EXPECT_EQ(state.Handle(key), Change::kNone);
  // Closing, resizing and exposing are reported without becoming reasons to pause.
  EXPECT_FALSE(state.paused());
}

}  // namespace
}  // namespace eng
