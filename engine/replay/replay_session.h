// ReplaySession: records a world's run into a Replay, or plays a Replay back into a world.
//
// Recording starts before the first scene loads: it keeps the stored progress, advert settings
// and screen as they are, then every frame its time and raw input (pointer positions rounded to
// the replay's grid before the game sees them), and the random state at every scene load.
//
// Beside that whole run, every scene load starts a recording of that scene alone (scene()): its
// header holds what the scene inherits (the progress stored at that moment, the random state,
// the clock, the game's own carried state), so a shared level is a few KB, not the whole session.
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
  // Playing: the frames played so far; after the end or a take-over, the frames the replay
  // played (the session's frame count goes on with the player's own frames).
  uint32_t played_frames() const;
  // The time of the next frame to step: the recorded one while playing, else 1/60 s.
  float FrameTime() const;
  // Recording from the next frame on; the frames played so far stay the recording's start.
  void TakeOver();
  // While playing, a live pointer down hands control to the player at its frame (the down is
  // kept), and `on_take_over` is told.
  bool take_over_on_touch = false;
  std::function<void()> on_take_over;

  // What has been recorded (or is being played): the whole run.
  const Replay& replay() const;
  // The current scene's own recording, from its load on (played frames included).
  const Replay& scene() const;
  // Told of each scene's recording when the next load ends it.
  std::function<void(const Replay&)> on_scene_recorded;

  // Loads the session's scene: a recording's at once; a replay's the way its recording began,
  // before the first frame or inside it (load_in_frame). False when there is no such scene.
  bool LoadScene();

  // What the game keeps across scenes that a scene's start depends on (process-wide values the
  // scenes never reset). Set once by the program: `capture` at every load, `restore` before a
  // replay's first scene.
  static inline std::function<std::string()> capture_game_state;
  static inline std::function<void(const std::string&)> restore_game_state;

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
