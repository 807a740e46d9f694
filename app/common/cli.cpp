// Flag-reading pieces shared by the command-line programs.
#include "app/common/cli.h"

#include <charconv>

namespace cli {

// Turns flag text into checked values for the command-line programs. TakeSeed and TakeScene fetch
// their text through TakeValue, which moves the caller's index onto the value, so the caller's own
// loop increment then lands on the next flag. ParseSize hands both halves to ParseInt. Numbers are
// written out only on success.
bool ParseInt(const std::string& text, long long lo, long long hi, long long* out) {
  long long v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character it cannot use, so "12x" leaves p short of the end.
  // Empty text fails through ec.
  if (ec != std::errc() || p != text.data() + text.size() || v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool ParseSize(const std::string& text, long long lo, long long hi, const char* separators, int* w,
               int* h) {
  const size_t x = text.find_first_of(separators);
  if (x == std::string::npos) return false;
  long long a, b;
  // A second separator stays in the right half: "5x6x7" fails on "6x7".
  if (!ParseInt(text.substr(0, x), lo, hi, &a) || !ParseInt(text.substr(x + 1), lo, hi, &b))
    return false;
  *w = int(a);
  *h = int(b);
  return true;
}

bool TakeValue(const std::vector<std::string>& args, size_t* i, std::string* value,
               std::string* error) {
  if (*i + 1 >= args.size()) {
    *error = args[*i] + " needs a value";
    return false;
  }
  *value = args[++*i];
  return true;
}

bool TakeSeed(const std::vector<std::string>& args, size_t* i, uint64_t* seed, std::string* error) {
  std::string v;
  long long n = 0;
  if (!TakeValue(args, i, &v, error)) return false;
  if (!ParseInt(v, 0, 0x7fffffffffffffffLL, &n)) {
    *error = "--seed needs a non-negative whole number, got '" + v + "'";
    return false;
  }
  *seed = uint64_t(n);
  return true;
}

bool TakeScene(const std::vector<std::string>& args, size_t* i, std::string* scene,
               std::string* error) {
  if (!TakeValue(args, i, scene, error)) return false;
  if (scene->empty()) {
    *error = "--scene needs a name";
    return false;
  }
  return true;
}

}  // namespace cli
