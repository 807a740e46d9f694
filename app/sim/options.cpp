// Flag parsing for beachblend-sim.
#include "app/sim/options.h"

#include <cmath>
#include <cstdlib>

#include "app/common/cli.h"

namespace {

// Turns the whole of text into seconds from 0 to 86400, both ends included. *out is written only
// on success, so a rejected value leaves the caller's variable untouched. strtod sets the accepted
// spelling: "1.5" and "1e3" (1000) pass, and so does leading white space.
bool ParseSeconds(const std::string& text, double* out) {
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it can't use, so end must reach the end of the text: "12s"
  // stops after two of three characters and is refused. An empty string would pass that comparison
  // with v = 0, hence its own test. NaN compares false with both bounds, so only isfinite catches
  // it.
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v) || v < 0 || v > 86400)
    return false;
  *out = v;
  return true;
}

}  // namespace

// Returns one string literal, joined from the adjacent pieces, with static lifetime: the caller
// must not free it. The defaults quoted in the text are not read from the code, so a change to the
// seed in SimOptions or to the autoplay scene in ParseSimOptions has to be repeated here.
const char* SimUsage() {
  return "usage: beachblend-sim --scene NAME [--frames N | --seconds S] [options]\n"
         "       beachblend-sim --autoplay [--seed N] [options]\n"
         "       beachblend-sim --autoplay --levels N [--seed S] [options]\n"
         "       beachblend-sim --replay FILE [--trace FILE]\n"
         "\n"
         "Runs a scene headless with a fixed frame time of 1/60 s.\n"
         "\n"
         "  --autoplay        the bot plays the runner level (\"Game Map\" unless --scene) until\n"
         "                    the cups are handed over or the crowd is lost (at most --seconds,\n"
         "                    default 240); exit status 0 handed over, 3 lost, 4 neither\n"
         "  --levels N        with --autoplay: play N whole levels in a row on one store, the\n"
         "                    level k with seed S+k-1, through the result screen's next button;\n"
         "                    one line per level and one per cafe visit (every fourth level\n"
         "                    leads to one); exit status 0 when every level reached the result\n"
         "                    screen and every visit pressed play, 3 when a level was lost, 4\n"
         "                    when a level or a visit got stuck\n"
         "                    (--scene Beach: one cafe visit on the stored progress, until\n"
         "                    play is pressed; exit status 0, or 4 when it got stuck)\n"
         "  --no-steering     with --autoplay: hold the finger still, never steer\n"
         "  --scene NAME      scene to load (as named in assets/scenes)\n"
         "  --frames N        frames to run (default 600)\n"
         "  --seconds S       or: seconds of game time to run\n"
         "  --seed N          random seed (default 1)\n"
         "  --input FILE      scripted pointer input (timed events)\n"
         "  --trace FILE      write the run's events to FILE, one JSON object per line (README)\n"
         "  --record FILE     write the run's replay to FILE (seed, start, frame times, input)\n"
         "  --record-scenes DIR  write each scene's own replay (from its load on, what a\n"
         "                    shared run holds) to DIR as 01-Game-Map.bbr, 02-..., in order\n"
         "  --replay FILE     play a recorded run again, from the progress it began with (the\n"
         "                    stored progress file is left alone); with --trace it writes the\n"
         "                    same trace as the recorded run did\n"
         "  --prefs FILE      stored progress file (default: the user's data folder)\n"
         "  --reset-prefs     erase the stored progress before running\n"
         "  --dump-prefs      print every stored key and value as JSON at the end\n"
         "  --assets DIR      assets folder (default: the one built in)\n"
         "  --verbose         also print the game's information log lines\n"
         "  --no-ads          no advert ever becomes ready (the game runs as with no fill)\n"
         "  --help            this text\n";
}

// Works in two passes: the loop stores flags one by one, then the checks below look at
// combinations, so the order of flags on the command line doesn't matter to them. Values are
// stored as they are read, so after a false return *out may be partly filled. Fields whose flags
// are absent keep what the caller passed in.
bool ParseSimOptions(const std::vector<std::string>& args, SimOptions* out, std::string* error) {
  for (size_t i = 0; i < args.size(); ++i) {
    // Names are compared whole, so "--frames=600" matches no branch and ends as an unknown flag.
    // The reference stays on the flag itself even when a helper moves i through the pointer, which
    // keeps later messages naming the flag and not its value.
    const std::string& a = args[i];
    std::string v;
    if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad flag or a refused combination still fails the call
      // even with --help present.
      out->help = true;
    } else if (a == "--scene") {
      if (!cli::TakeScene(args, &i, &out->scene, error)) return false;
    } else if (a == "--frames") {
      long long n;
      if (!cli::TakeValue(args, &i, &v, error)) return false;
      if (!cli::ParseInt(v, 0, 100000000, &n)) {
        *error = "--frames needs a whole number from 0 to 100000000, got '" + v + "'";
        return false;
      }
      // The upper limit of 100000000 is below 2147483647, so the narrowing to a 32-bit int loses
      // nothing.
      out->frames = int(n);
    } else if (a == "--seconds") {
      double s;
      if (!cli::TakeValue(args, &i, &v, error)) return false;
      if (!ParseSeconds(v, &s)) {
        *error = "--seconds needs a number of seconds from 0 to 86400, got '" + v + "'";
        return false;
      }
      out->seconds = s;
    } else if (a == "--seed") {
      if (!cli::TakeSeed(args, &i, &out->seed, error)) return false;
    } else if (a == "--levels") {
      long long n;
      if (!cli::TakeValue(args, &i, &v, error)) return false;
      if (!cli::ParseInt(v, 1, 10000, &n)) {
        *error = "--levels needs a whole number from 1 to 10000, got '" + v + "'";
        return false;
      }
      out->levels = int(n);
    } else if (a == "--trace") {
      if (!cli::TakeValue(args, &i, &out->trace_file, error)) return false;
      // An empty name would look the same as the flag not being given, since the field is empty by
      // default.
      if (out->trace_file.empty()) {
        *error = "--trace needs a file name";
        return false;
      }
    } else if (a == "--record" || a == "--replay" || a == "--record-scenes") {
      // The three flags share one path: the conditional yields a reference to the chosen field, so
      // TakeValue writes straight into the options.
      std::string& file = a == "--record"   ? out->record_file
                          : a == "--replay" ? out->replay_file
                                            : out->record_scenes;
      if (!cli::TakeValue(args, &i, &file, error)) return false;
      if (file.empty()) {
        *error = a + " needs a file name";
        return false;
      }
    } else if (a == "--input") {
      if (!cli::TakeValue(args, &i, &out->input_file, error)) return false;
    } else if (a == "--prefs") {
      if (!cli::TakeValue(args, &i, &out->prefs_file, error)) return false;
      if (out->prefs_file.empty()) {
        *error = "--prefs needs a file name";
        return false;
      }
    } else if (a == "--assets") {
      if (!cli::TakeValue(args, &i, &out->assets_dir, error)) return false;
    } else if (a == "--dump-prefs") {
      out->dump_prefs = true;
    } else if (a == "--reset-prefs") {
      out->reset_prefs = true;
    } else if (a == "--verbose") {
      out->verbose = true;
    } else if (a == "--autoplay") {
      out->autoplay = true;
    } else if (a == "--no-steering") {
      out->no_steering = true;
    } else if (a == "--no-ads") {
      out->no_ads = true;
    } else {
      *error = "unknown flag '" + a + "'";
      return false;
    }
  }
  // These test whether the optionals hold a value, not whether it is nonzero: "--frames 0
  // --seconds 5" is refused too.
  if (out->frames && out->seconds) {
    *error = "give --frames or --seconds, not both";
    return false;
  }
  if (out->autoplay && out->frames) {
    *error = "--autoplay runs until the level ends; limit it with --seconds, not --frames";
    return false;
  }
  if (out->autoplay && out->input_file.size()) {
    *error = "give --autoplay or --input, not both";
    return false;
  }
  if (out->levels && !out->autoplay) {
    *error = "--levels goes with --autoplay";
    return false;
  }
  if (out->no_steering && !out->autoplay) {
    *error = "--no-steering goes with --autoplay";
    return false;
  }
  // --levels and --no-steering need no test here: without --autoplay they were refused above, and
  // with it the autoplay test refuses them.
  if (!out->replay_file.empty()) {
    // A replay brings its own scene, seed, progress and input.
    if (!out->scene.empty() || out->autoplay || out->frames || out->seconds ||
        !out->input_file.empty() || !out->record_file.empty() || !out->record_scenes.empty() ||
        !out->prefs_file.empty() || out->reset_prefs || out->no_ads) {
      *error = "--replay takes only --trace, --dump-prefs, --assets and --verbose";
      return false;
    }
    // Returns before the scene check below, which would otherwise reject a replay for having no
    // --scene.
    return true;
  }
  // Must come before the required-scene check, or a bare --autoplay would fail it. A scene given
  // explicitly is kept, as in "--autoplay --scene Beach".
  if (out->autoplay && out->scene.empty()) out->scene = "Game Map";
  // Help and the two stored-progress flags can stand alone, so a true return doesn't guarantee a
  // scene: "--dump-prefs" by itself succeeds with scene empty.
  if (out->scene.empty() && !out->help && !out->dump_prefs && !out->reset_prefs) {
    *error = "--scene NAME is required";
    return false;
  }
  return true;
}
