// Flag parsing for beachblend-shot.
#include "app/shot/options.h"

#include "app/common/cli.h"

namespace {

// Fills a ShotOptions from the arguments and supplies the help text. The loop checks each value by
// itself as it is read; rules about required or clashing flags wait until the whole list has been
// seen. The first problem ends parsing with a message in *error.
constexpr long long kMaxSide = 8192;

}  // namespace

// The defaults quoted here are plain text. The real ones are the initialisers in ShotOptions, so
// change both together.
const char* ShotUsage() {
  return "usage: beachblend-shot --scene NAME --out FILE.png [options]\n"
         "\n"
         "Runs a scene headless at 1/60 s per frame, drawing every frame on an offscreen GPU\n"
         "context (no display needed), and writes the last frame as a PNG.\n"
         "\n"
         "  --scene NAME      scene to load (as named in assets/scenes)\n"
         "  --out FILE.png    where to write the picture\n"
         "  --frames N        frames to run, 1 or more (default 60)\n"
         "  --size WxH        picture size in pixels (default 540x960)\n"
         "  --seed N          random seed (default 1)\n"
         "  --assets DIR      assets folder (default: the one built in)\n"
         "  --msaa N          samples per pixel for smooth edges, 0 for none (default 4)\n"
         "  --verbose         also print the game's information log lines\n"
         "  --autoplay        the bot plays the level for the frames before the one drawn\n"
         "  --input FILE      scripted pointer input (timed events), e.g. taps that open a panel\n"
         "  --help            this text\n";
}

bool ParseShotOptions(const std::vector<std::string>& args, ShotOptions* out, std::string* error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    long long n = 0;
    if (a == "--help" || a == "-h") {
      out->help = true;
    } else if (a == "--scene") {
      if (!cli::TakeScene(args, &i, &out->scene, error)) return false;
    } else if (a == "--out") {
      if (!cli::TakeValue(args, &i, &out->out, error)) return false;
      // TakeValue accepts an empty argument as a value, so it is refused here.
      if (out->out.empty()) {
        *error = "--out needs a file name";
        return false;
      }
    } else if (a == "--frames") {
      if (!cli::TakeValue(args, &i, &v, error)) return false;
      if (!cli::ParseInt(v, 1, 100000000, &n)) {
        *error = "--frames needs a whole number from 1 to 100000000, got '" + v + "'";
        return false;
      }
      out->frames = int(n);
    } else if (a == "--size") {
      if (!cli::TakeValue(args, &i, &v, error)) return false;
      // The message below spells out 8192, so it must follow any change to kMaxSide.
      if (!cli::ParseSize(v, 1, kMaxSide, "x", &out->width, &out->height)) {
        *error = "--size needs WIDTHxHEIGHT in pixels (1 to 8192 each), got '" + v + "'";
        return false;
      }
    } else if (a == "--seed") {
      if (!cli::TakeSeed(args, &i, &out->seed, error)) return false;
    } else if (a == "--assets") {
      // An empty folder name passes and acts like no flag, since Run sets the resource root only
      // for a non-empty one.
      if (!cli::TakeValue(args, &i, &out->assets_dir, error)) return false;
    } else if (a == "--msaa") {
      if (!cli::TakeValue(args, &i, &v, error)) return false;
      if (!cli::ParseInt(v, 0, 16, &n)) {
        *error = "--msaa needs a sample count from 0 to 16, got '" + v + "'";
        return false;
      }
      out->msaa = int(n);
    } else if (a == "--verbose") {
      out->verbose = true;
    } else if (a == "--autoplay") {
      out->autoplay = true;
    } else if (a == "--input") {
      if (!cli::TakeValue(args, &i, &out->input_file, error)) return false;
    } else {
      *error = "unknown flag '" + a + "'";
      return false;
    }
  }
  // Help skips the required-flag checks, so --help alone succeeds. An unknown flag before or after
  // it still fails in the loop.
  if (out->help) return true;
  // There is no default scene, and TakeScene refuses an empty name, so empty here means the flag
  // was not given.
  if (out->scene.empty()) {
    *error = "--scene NAME is required";
    return false;
  }
  if (out->out.empty()) {
    *error = "--out FILE.png is required";
    return false;
  }
  // Run attaches a script to the world's input whether or not the bot plays, so the pair is
  // refused before anything starts.
  if (out->autoplay && !out->input_file.empty()) {
    *error = "give --autoplay or --input, not both";
    return false;
  }
  return true;
}
