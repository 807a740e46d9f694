// Command-line options of the desktop game.
#include "app/desktop/options.h"

#include "app/common/cli.h"

// Supplies the help text and fills a DesktopOptions from the argument list in one pass. Flags that
// take a value move the loop index past it through the cli helpers. A field whose flag is absent
// keeps its struct default, and a repeated flag overwrites the earlier value. Parsing stops at the
// first bad flag, which can leave earlier fields already set.
const char* DesktopUsage() {
  return "usage: beachblend [options]\n"
         "\n"
         "Opens the game in a window.\n"
         "\n"
         "  --scene NAME   scene to start (default \"Game Map\")\n"
         "  --prefs FILE   stored progress file (default: the user's data folder)\n"
         "  --size WxH     window size (default 540x960, portrait)\n"
         "  --seed N       random seed (default 1)\n"
         "  --frames N     quit after N frames\n"
         "  --no-ads       no advert ever becomes ready\n"
         "  --replay FILE  play a recorded run in the window, from the progress it began with\n"
         "                 (your own progress is left alone); a click takes over from there.\n"
         "                 Every run is recorded to last-run.bbr beside the progress file\n"
         "  --help         this text\n";
}

bool ParseDesktopOptions(const std::vector<std::string>& args, DesktopOptions* out,
                         std::string* error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    long long n;
    if (a == "--help" || a == "-h") {
      out->help = true;
    } else if (a == "--scene") {
      if (!cli::TakeScene(args, &i, &out->scene, error)) return false;
      // Kept apart from the name because the scene has a default: asking for "Game Map" outright
      // must still count as a choice. Run falls back to Demo only when this is false.
      out->scene_given = true;
    } else if (a == "--prefs") {
      if (!cli::TakeValue(args, &i, &out->prefs_file, error)) return false;
      if (out->prefs_file.empty()) {
        *error = "--prefs needs a file name";
        return false;
      }
    } else if (a == "--size") {
      if (!cli::TakeValue(args, &i, &v, error)) return false;
      // "540x960" or "540X960": each side from 64 to 16384 window units.
      if (!cli::ParseSize(v, 64, 16384, "xX", &out->width, &out->height)) {
        *error = "--size needs WIDTHxHEIGHT, each from 64 to 16384, got '" + v + "'";
        return false;
      }
      // Run takes the window size from a replay only while this is false, so --size wins over the
      // recording.
      out->size_given = true;
    } else if (a == "--seed") {
      if (!cli::TakeSeed(args, &i, &out->seed, error)) return false;
    } else if (a == "--frames") {
      if (!cli::TakeValue(args, &i, &v, error)) return false;
      if (!cli::ParseInt(v, 1, 100000000, &n)) {
        *error = "--frames needs a whole number from 1 to 100000000, got '" + v + "'";
        return false;
      }
      // The limit of 100000000 fits in an int, so the cast loses nothing.
      out->frames = int(n);
    } else if (a == "--no-ads") {
      out->no_ads = true;
    } else if (a == "--replay") {
      if (!cli::TakeValue(args, &i, &out->replay_file, error)) return false;
      if (out->replay_file.empty()) {
        *error = "--replay needs a file name";
        return false;
      }
    } else {
      *error = "unknown flag '" + a + "'";
      return false;
    }
  }
  // Checked after the loop so that the order of the flags does not matter.
  if (!out->replay_file.empty() && (out->scene_given || out->no_ads)) {
    *error = "--replay brings its own scene and advert settings";
    return false;
  }
  return true;
}
