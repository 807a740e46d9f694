// ReplaySession: records a world's run into a Replay, or plays a Replay back into a world.
//
// Recording starts before the first scene loads: it keeps the stored progress, advert settings
// and screen as they are, then every frame its time and raw input (pointer positions rounded to
// the replay's grid before the game sees them), and the random state at every scene load.
//
// Playing swaps each frame's live input for the recorded input of that frame and restores the
// random state at each scene load, so the world runs the recorded run again. The caller
// prepares the world the way the recording began (StartPrefs into the store, ApplySettings),
// loads the scene and steps frames of FrameTime. TakeOver ends the playback at a frame and
// records from there on, live input included, so a replay taken over is itself a recording of
// the whole run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/replay/replay.h"

namespace eng {

class World;
class PrefsBackend;

class ReplaySession {
 public:
  static std::unique_ptr<ReplaySession> Record(World& world, std::string game_version,
                                               std::string scene, uint64_t seed);
  static std::unique_ptr<ReplaySession> Play(World& world, Replay replay);
  ~ReplaySession();
  ReplaySession(const ReplaySession&) = delete;
  ReplaySession& operator=(const ReplaySession&) = delete;

  bool playing() const;
  // Frames folded since the session began.
  uint32_t frame() const;
  // Playing: every recorded frame has been played (the session then records, as after
  // TakeOver, so the run goes on under the player's hand).
  bool finished() const;
  // The time of the next frame to step: the recorded one while playing, else 1/60 s.
  float FrameTime() const;
  // Recording from the next frame on; the frames played so far stay the recording's start.
  void TakeOver();
  // While playing, a live pointer down hands control to the player at its frame (the down is
  // kept), and `on_take_over` is told.
  bool take_over_on_touch = false;
  std::function<void()> on_take_over;

  // What has been recorded (or is being played).
  const Replay& replay() const;

  // Fills `store` with the progress the run began with; false with `error` when it does not
  // read.
  static bool StartPrefs(const Replay& replay, PrefsBackend& store, std::string* error);
  // The advert settings, pose flag and screen size the run began with.
  static void ApplySettings(const Replay& replay);

 private:
  struct State;
  explicit ReplaySession(std::shared_ptr<State> state);
  std::shared_ptr<State> state_;
};

}  // namespace eng
