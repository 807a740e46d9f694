// Replay: what decides a run, so that it can be played again to the same end. A run depends on
// its seed (and the random state at every scene load, since the headless runner reseeds per
// level), the stored progress it started from, the advert settings, the screen size, the frame
// times and the raw input events. Everything else follows from those in a fixed-step world.
//
// The file is binary and small: varints, pointer positions as deltas in 1/16 pixel (a steering
// finger's moves as changes of its step, and runs of unchanged steps), event frames as deltas,
// frame times as runs of equal steps, and a checksum at the end so that a truncated or altered
// file is refused rather than played into a different run:
//
//   "BBRY" format(u8) game_version seed scene start_prefs flags screen start_clock game_state
//   frame_time_runs random_states events checksum(u32)
//
// A recording begins at a scene load, mid-game as often as not: the header then holds what the
// scene inherits from the run before it (the stored progress, the random state, the clock, what
// the game keeps across scenes), so one level replays on its own.
//
// Decode names what is wrong in one line: not a replay, a newer format, another version of the
// game, cut short, damaged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"

namespace eng {

struct Replay {
  static constexpr uint8_t kFormat = 3;
  // Pointer positions are kept to this fraction of a pixel; recording rounds the live events
  // to it, so the recorded run and its replay see the same numbers.
  static constexpr float kPositionScale = 16.f;

  // One event, at the frame (1 is the first frame recorded) it was folded into. Screen size
  // changes are events too: the layout and every pointer position depend on them.
  struct Event {
    enum class Type : uint8_t { kPointer, kKey, kWheel, kScreen } type = Type::kPointer;
    uint32_t frame = 1;
    PointerKind pointer_kind = PointerKind::kMove;
    int pointer_id = 0;
    Key key = Key::kA;
    bool key_down = false;
    float x = 0.f, y = 0.f;   // pointer position; wheel in y; screen width and height
    float pixel_ratio = 1.f;  // screen events
  };
  struct FrameRun {
    uint32_t frames = 0;
    float dt = 0.f;
  };

  std::string game_version;
  uint64_t seed = 1;
  std::string scene;
  std::string start_prefs;  // Prefs::DumpJson() when the run began
  bool ads_none_ready = false;
  bool ads_auto_close = true;
  bool posing = true;
  int screen_width = 1080, screen_height = 1920;
  float pixel_ratio = 1.f;
  // The clock before the first recorded frame: timed calls, fixed steps and the trace's times
  // fall where they fell in the run this one was cut from.
  double start_time = 0.0;
  int64_t start_frame = 0;
  double fixed_accumulator = 0.0;
  float fixed_delta_time = 0.02f;
  // The scene loaded inside the first frame, after its input (a change asked for the frame
  // before), rather than before it.
  bool load_in_frame = false;
  // What the game keeps across scenes, in its own words (see ReplaySession::game_state).
  std::string game_state;
  std::vector<FrameRun> frame_times;
  std::vector<uint64_t> random_states;  // at the start, then at each scene load
  std::vector<Event> events;

  uint32_t frames() const;
  // The frame time of frame `frame` (1-based); 0 past the end.
  float FrameTime(uint32_t frame) const;
  void AddFrame(float dt);
  // Drops every frame after `frames` and the events in them.
  void Truncate(uint32_t frames);

  std::string Encode() const;
  // Null with a one-line `error` when `bytes` are not a whole replay of this format and of
  // `expected_version` (empty: any version).
  static std::optional<Replay> Decode(std::string_view bytes, std::string_view expected_version,
                                      std::string* error);
};

// Files: written whole or not at all (a run cut short by a crash keeps the last good file); read
// and decoded with Decode's checks. `error` names the file.
bool WriteReplayFile(const std::string& path, const Replay& replay, std::string* error);
std::optional<Replay> ReadReplayFile(const std::string& path, std::string_view expected_version,
                                     std::string* error);

// The rounding recording applies to a position, so a replayed value equals the recorded one.
float QuantisePosition(float v);

}  // namespace eng
