// Command-line options of the desktop game.
#include "app/desktop/options.h"

#include <charconv>

namespace {

bool ParseInt(const std::string& text, long long lo, long long hi, long long* out) {
  long long v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size() || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// "540x960": each side from 64 to 16384 window units.
bool ParseSize(const std::string& text, int* w, int* h) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  long long a, b;
  if (!ParseInt(text.substr(0, x), 64, 16384, &a) || !ParseInt(text.substr(x + 1), 64, 16384, &b))
    return false;
  *w = int(a);
  *h = int(b);
  return true;
}

}  // namespace

const char* DesktopUsage() {
  return "usage: beachblend [options]\n"
         "\n"
         "Opens the game in a window.\n"
         "\n"
         "  --scene NAME   scene to start (default Showroom)\n"
         "  --prefs FILE   stored progress file (default: the user's data folder)\n"
         "  --size WxH     window size (default 540x960, portrait)\n"
         "  --seed N       random seed (default 1)\n"
         "  --frames N     quit after N frames\n"
         "  --help         this text\n";
}

bool ParseDesktopOptions(const std::vector<std::string>& args, DesktopOptions* out,
                         std::string* error) {
  auto value = [&](size_t& i, std::string* v) {
    if (i + 1 >= args.size()) {
      *error = args[i] + " needs a value";
      return false;
    }
    *v = args[++i];
    return true;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    long long n;
    if (a == "--help" || a == "-h") {
      out->help = true;
    } else if (a == "--scene") {
      if (!value(i, &out->scene)) return false;
      if (out->scene.empty()) {
        *error = "--scene needs a name";
        return false;
      }
      out->scene_given = true;
    } else if (a == "--prefs") {
      if (!value(i, &out->prefs_file)) return false;
      if (out->prefs_file.empty()) {
        *error = "--prefs needs a file name";
        return false;
      }
    } else if (a == "--size") {
      if (!value(i, &v)) return false;
      if (!ParseSize(v, &out->width, &out->height)) {
        *error = "--size needs WIDTHxHEIGHT, each from 64 to 16384, got '" + v + "'";
        return false;
      }
    } else if (a == "--seed") {
      if (!value(i, &v)) return false;
      if (!ParseInt(v, 0, 0x7fffffffffffffffLL, &n)) {
        *error = "--seed needs a non-negative whole number, got '" + v + "'";
        return false;
      }
      out->seed = uint64_t(n);
    } else if (a == "--frames") {
      if (!value(i, &v)) return false;
      if (!ParseInt(v, 1, 100000000, &n)) {
        *error = "--frames needs a whole number from 1 to 100000000, got '" + v + "'";
        return false;
      }
      out->frames = int(n);
    } else {
      *error = "unknown flag '" + a + "'";
      return false;
    }
  }
  return true;
}
