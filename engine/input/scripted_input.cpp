// Parsing of input scripts.
#include "engine/input/scripted_input.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace eng {
namespace {

// Parses a text script into a list of input events sorted by time. Parse cuts the text into lines,
// drops what follows a '#', splits the rest with Words and wraps the result in a LineParser, from
// which ParseLine pulls one word after another. A problem in a line is thrown as a LineError,
// which Parse catches and turns into a message with the line number, so one bad line rejects the
// whole script. The words are views into the script text and are valid only as long as it is.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// strtod rather than from_chars: the browser build's C++ library has no floating-point
// from_chars. The program never changes the C locale, so '.' is the decimal point.
bool ParseNumber(std::string_view word, double* out) {
  // Only plain decimal numbers, as from_chars would take them: no sign '+', no hex.
  if (word.empty() || word[0] == '+' || word.find_first_of("xX \t") != std::string_view::npos)
    return false;
  // strtod needs a terminating null, which a view into the middle of a line does not have.
  const std::string text(word);
  char* end = nullptr;
  // strtod stops at the first character it cannot use: "1.5s" leaves end one short of the text and
  // is refused below. "nan" and "inf" are read whole, but fail the isfinite test.
  const double v = std::strtod(text.c_str(), &end);
  // Positions and deltas become floats: a double beyond their range would turn infinite.
  if (end != text.c_str() + text.size() || !std::isfinite(v) ||
      std::fabs(v) > std::numeric_limits<float>::max())
    return false;
  *out = v;
  return true;
}

struct LineError {
  std::string what;
};

// A word of the script, quoted for a message; a long one is cut so a bad 10 MB token costs one
// short line.
std::string Quoted(std::string_view word) {
  // A 100-character word shows its first 80 characters followed by "(100 characters)".
  constexpr size_t kShown = 80;
  if (word.size() <= kShown) return "'" + std::string(word) + "'";
  return "'" + std::string(word.substr(0, kShown)) + "'... (" + std::to_string(word.size()) +
         " characters)";
}

// A cursor over the words of one line. The `what` arguments complete the message "expected ...",
// so they are written as noun phrases.
class LineParser {
 public:
  explicit LineParser(std::vector<std::string_view> words) : words_(std::move(words)) {}
  std::string_view Word(const char* what) {
    if (next_ >= words_.size()) throw LineError{std::string("expected ") + what};
    return words_[next_++];
  }
  double Number(const char* what) {
    std::string_view w = Word(what);
    double v;
    if (!ParseNumber(w, &v))
      throw LineError{std::string("expected ") + what + ", got " + Quoted(w)};
    return v;
  }
  // ParseLine calls this before it appends events, so a line with words left over adds nothing to
  // the list.
  void End() {
    if (next_ < words_.size())
      throw LineError{"unexpected " + Quoted(words_[next_]) + " at the end"};
  }

 private:
  std::vector<std::string_view> words_;
  size_t next_ = 0;
};

ScriptedEvent Pointer(double t, PointerKind kind, Vec2 p) {
  ScriptedEvent e;
  e.time = t;
  e.type = ScriptedEvent::Type::kPointer;
  e.pointer_kind = kind;
  e.position = p;
  return e;
}

void ParseLine(LineParser& in, std::vector<ScriptedEvent>& out) {
  const double t = in.Number("a time in seconds");
  // ParseNumber accepts a minus sign, so the range is checked here.
  if (t < 0) throw LineError{"the time must not be negative"};
  std::string_view verb = in.Word("an event (down, move, up, tap, hold, key, wheel)");
  auto position = [&] {
    // x and y are read in separate statements because the evaluation order of constructor
    // arguments in parentheses is unspecified; inside the Vec2 call they could be swapped.
    double x = in.Number("x");
    double y = in.Number("y");
    return Vec2(float(x), float(y));
  };
  if (verb == "down" || verb == "move" || verb == "up") {
    PointerKind kind = verb == "down"   ? PointerKind::kDown
                       : verb == "move" ? PointerKind::kMove
                                        : PointerKind::kUp;
    Vec2 p = position();
    in.End();
    out.push_back(Pointer(t, kind, p));
  } else if (verb == "tap" || verb == "hold") {
    Vec2 p = position();
    double duration = 0;
    if (verb == "hold") {
      duration = in.Number("a hold duration in seconds");
      if (duration < 0) throw LineError{"the hold duration must not be negative"};
    }
    in.End();
    out.push_back(Pointer(t, PointerKind::kDown, p));
    // A tap has duration 0, so its up carries the same time as its down and follows it only by
    // list order. "3.00 hold 540 900 2.5" gives a down at 3.0 and an up at 5.5.
    out.push_back(Pointer(t + duration, PointerKind::kUp, p));
  } else if (verb == "key") {
    std::string_view dir = in.Word("down or up");
    if (dir != "down" && dir != "up")
      throw LineError{"expected down or up after key, got " + Quoted(dir)};
    std::string_view name = in.Word("a key name");
    std::optional<Key> key = KeyFromName(name);
    if (!key) throw LineError{"unknown key " + Quoted(name)};
    in.End();
    ScriptedEvent e;
    e.time = t;
    e.type = ScriptedEvent::Type::kKey;
    e.key = *key;
    e.key_down = dir == "down";
    out.push_back(e);
  } else if (verb == "wheel") {
    double dy = in.Number("a wheel delta");
    in.End();
    ScriptedEvent e;
    e.time = t;
    e.type = ScriptedEvent::Type::kWheel;
    e.wheel = float(dy);
    out.push_back(e);
  } else {
    throw LineError{"unknown event " + Quoted(verb)};
  }
}

}  // namespace

std::optional<ScriptedInput> ScriptedInput::Parse(std::string_view text, std::string* error) {
  ScriptedInput script;
  int line_number = 0;
  size_t pos = 0;
  // pos ends at size + 1, one past the last line, which stops the loop. Text ending in a newline
  // yields one more, empty line, which is skipped as blank.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Counted before blank and comment lines are skipped, so the number in an error matches the
    // line in the text.
    ++line_number;
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> words = Words(line);
    if (words.empty()) continue;
    LineParser in(std::move(words));
    try {
      ParseLine(in, script.events_);
    } catch (const LineError& e) {
      if (error) *error = "line " + std::to_string(line_number) + ": " + e.what;
      return std::nullopt;
    }
  }
  // Must be stable: events with equal times keep their line order, and the down of a tap stays
  // ahead of its up.
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.time < b.time; });
  // A string reused from an earlier failed call must not keep the old message.
  if (error) error->clear();
  return script;
}

}  // namespace eng
