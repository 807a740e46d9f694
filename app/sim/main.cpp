// beachblend-sim: runs a scene headless with a fixed frame time and a seeded random source, so a
// run is reproducible from its seed and its input script.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/options.h"
#include "engine/anim/pose_clips.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/ads.h"
#include "engine/storage/prefs.h"
#include "engine/storage/sqlite_prefs.h"
#include "engine/world/world.h"
#include "game/autoplay/Autoplay.h"
#include "game/game_types.h"

namespace {

constexpr float kFrameTime = 1.f / 60.f;
constexpr int kDefaultFrames = 600;
constexpr double kAutoplaySeconds = 240.0;

bool ReadText(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  *out = ss.str();
  return true;
}

int Run(const SimOptions& opt) {
  eng::Log::SetEchoInfo(opt.verbose);
  if (!opt.assets_dir.empty()) eng::Resources::SetRoot(opt.assets_dir);

  std::filesystem::path prefs_path =
      opt.prefs_file.empty() ? eng::DefaultPrefsPath() : std::filesystem::path(opt.prefs_file);
  eng::Prefs::SetBackend(std::make_unique<eng::SqlitePrefs>(prefs_path));
  if (opt.reset_prefs) eng::Prefs::DeleteAll();

  RegisterGameTypes();

  // Overlays keep closing themselves here (auto_close from the settings): nobody taps.
  if (opt.no_ads) eng::AdNetwork::set_none_ready(true);
  eng::World world(eng::WorldOptions{opt.seed});
  eng::RegisterSceneFiles(world.scenes());

  if (!opt.input_file.empty()) {
    std::string text, error;
    if (!ReadText(opt.input_file, &text)) {
      std::fprintf(stderr, "beachblend-sim: cannot read the input script %s\n",
                   opt.input_file.c_str());
      return 1;
    }
    auto script = eng::ScriptedInput::Parse(text, &error);
    if (!script) {
      std::fprintf(stderr, "beachblend-sim: %s: %s\n", opt.input_file.c_str(), error.c_str());
      return 1;
    }
    world.input().Attach(std::move(*script));
  }

  int frames = 0;
  int status = 0;
  if (!opt.scene.empty() && opt.autoplay) {
    if (!world.scenes().LoadSceneNow(opt.scene)) return 1;
    // Nothing is drawn here, so the figures' poses are left out.
    eng::AnimatorPoser::posing_enabled = false;
    Autoplay bot;
    bot.set_trace(opt.verbose);
    bot.set_steering(!opt.no_steering);
    AutoplayRun run = PlayLevel(world, bot, opt.seconds.value_or(kAutoplaySeconds), kFrameTime);
    if (!world.quit_requested()) world.Quit();
    switch (run.outcome) {
      case Autoplay::Outcome::kHandedOver:
        std::printf(
            "autoplay: chapter 2 reached after %.2f s: %d cups handed over (crowd at most %d), "
            "seed %llu\n",
            run.seconds, run.cups, run.peak_crowd, (unsigned long long)opt.seed);
        break;
      case Autoplay::Outcome::kLost:
        std::printf("autoplay: lost after %.2f s (%s; crowd at most %d), seed %llu\n", run.seconds,
                    bot.note().c_str(), run.peak_crowd, (unsigned long long)opt.seed);
        status = 3;
        break;
      case Autoplay::Outcome::kPlaying:
        std::printf("autoplay: still playing after %.2f s (crowd at most %d), seed %llu\n",
                    run.seconds, run.peak_crowd, (unsigned long long)opt.seed);
        status = 4;
        break;
    }
  } else if (!opt.scene.empty()) {
    if (!world.scenes().LoadSceneNow(opt.scene)) return 1;
    frames = opt.seconds ? int(std::ceil(*opt.seconds / kFrameTime - 1e-9))
                         : opt.frames.value_or(kDefaultFrames);
    world.Run(frames, kFrameTime);
    if (!world.quit_requested()) world.Quit();
    std::printf("ran %d frames (%.2f s) of scene %s, seed %llu%s\n", int(world.clock().frame_count),
                world.clock().time, opt.scene.c_str(), (unsigned long long)opt.seed,
                eng::AdNetwork::settings().none_ready ? ", adverts: none ready" : "");
  }
  if (opt.dump_prefs) std::printf("%s\n", eng::Prefs::DumpJson().c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  SimOptions opt;
  std::string error;
  if (!ParseSimOptions(args, &opt, &error)) {
    std::fprintf(stderr, "beachblend-sim: %s\n\n%s", error.c_str(), SimUsage());
    return 2;
  }
  if (opt.help) {
    std::printf("%s", SimUsage());
    return 0;
  }
  return Run(opt);
}
