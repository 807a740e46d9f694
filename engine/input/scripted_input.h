// ScriptedInput: a timed list of pointer, key and wheel events for tests and the headless runner,
// written one event per line. Times are seconds from the moment the script is attached to an
// InputState; lines may come in any order (events are replayed by time, ties in line order).
// `#` starts a comment; blank lines are skipped. Positions are pixels, origin bottom-left.
//
//   0.50 down 540 960
//   0.60 move 600 960
//   1.20 up 600 960
//   1.50 tap 540 960          # down and up at the same time: a tap inside one frame
//   3.00 hold 540 900 2.5     # down at 3.0, up at 5.5
//   2.00 key down space       # key up NAME likewise; names as in KeyFromName
//   4.00 wheel -1
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"

namespace eng {

struct ScriptedEvent {
  enum class Type { kPointer, kKey, kWheel };
  double time = 0.0;
  Type type = Type::kPointer;
  PointerKind pointer_kind = PointerKind::kMove;
  Vec2 position{0.f};
  Key key = Key::kA;
  bool key_down = false;
  float wheel = 0.f;
};

class ScriptedInput {
 public:
  // Null on the first bad line, with `error` (when given) saying "line N: what is wrong".
  static std::optional<ScriptedInput> Parse(std::string_view text, std::string* error = nullptr);

  // Sorted by time.
  const std::vector<ScriptedEvent>& events() const { return events_; }

 private:
  std::vector<ScriptedEvent> events_;
};

}  // namespace eng
