// beachblend-sim: runs a scene headless with a fixed frame time and a seeded random source, so a
// run is reproducible from its seed and its input script.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/options.h"
#include "engine/anim/pose_clips.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/replay/replay_session.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/ads.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "engine/storage/sqlite_prefs.h"
#include "engine/world/world.h"
#include "game/autoplay/Autoplay.h"
#include "game/autoplay/EventTrace.h"
#include "game/core/LevelCheck.h"
#include "game/core/SavedProgress.h"
#include "game/game_types.h"

namespace {

// Plays the game without a window and reports the result as printed lines and an exit code. Run
// sets up tracing first, then either hands over to Replay or opens the stored progress, builds the
// world and picks one way to play: several levels, a café visit, one level by the bot, or a plain
// scene. Recordings and the progress dump are written after play ends. The exit code is 0 for
// success, 1 when setup, loading or writing fails, 2 for bad flags, 3 for a lost level and 4 for a
// run that stopped short.
constexpr float kFrameTime = 1.f / 60.f;
// Used when neither a time nor a frame count is given: 600 frames of 1/60 s make 10 s of game
// time.
constexpr int kDefaultFrames = 600;
// Time limit for the bot on a single scene, unless a time is given.
constexpr double kAutoplaySeconds = 240.0;
// A whole level, both chapters and the result screen, takes a few minutes of game time at most.
constexpr double kLevelSeconds = 600.0;

// Fails only when the file cannot be opened; an empty file succeeds with empty text.
bool ReadText(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  *out = ss.str();
  return true;
}

// Whole levels in a row on one store: one line per level; 0 when every level reached the result
// screen.
int PlayLevelsAndReport(eng::World& world, const SimOptions& opt) {
  // A process-wide switch. Run has already turned it off if autoplay is set as well; here it holds
  // for any run of levels.
  eng::AnimatorPoser::posing_enabled = false;
  LevelsOptions levels;
  levels.levels = *opt.levels;
  levels.seed = opt.seed;
  levels.level_seconds = opt.seconds.value_or(kLevelSeconds);
  levels.steering = !opt.no_steering;
  levels.trace = opt.verbose;
  levels.shop = true;  // long runs exercise purchases
  int status = 0;
  // Both callbacks write to the local status by reference, which works because PlayLevels is
  // called before this function returns.
  levels.on_level = [&status](const LevelResult& r) {
    // What the bot bought on this level's start screen, before it played.
    if (r.bought.bought)
      std::printf("level %d: shop: bought %s %d for %d (money %d -> %d)\n", r.level,
                  r.bought.family, r.bought.item, r.bought.price, r.bought.money_before,
                  r.bought.money_after);
    switch (r.run.outcome) {
      case Autoplay::Outcome::kFinished:
        std::printf(
            "level %d (seed %llu): chapter one %d cups; finish %d plain, %d complete; money %d; "
            "level %d; %.1f s\n",
            r.level, (unsigned long long)r.seed, r.run.cups, r.run.plain, r.run.complete, r.money,
            r.stored_level, r.run.seconds);
        break;
      case Autoplay::Outcome::kLost:
        std::printf("level %d (seed %llu): lost after %.1f s (%s); money %d; level %d\n", r.level,
                    (unsigned long long)r.seed, r.run.seconds, r.note.c_str(), r.money,
                    r.stored_level);
        // max keeps a 4 left by an earlier level or visit, so a loss never hides an unfinished
        // run.
        status = std::max(status, 3);
        break;
      // Reaching chapter two is not the end of a whole level, so kHandedOver lands here too,
      // unlike in the single-level report in Run.
      default:
        std::printf("level %d (seed %llu): still playing after %.1f s; money %d; level %d\n",
                    r.level, (unsigned long long)r.seed, r.run.seconds, r.money, r.stored_level);
        status = 4;
        break;
    }
    // Output to a pipe or file is normally held in a buffer, so flushing shows progress during a
    // long run.
    std::fflush(stdout);
  };
  levels.on_visit = [&status](const CafeVisitResult& v) {
    std::string queue;
    // Joins the numbers with commas: 3, 1 and 2 become "3, 1, 2".
    for (int c : v.queue) queue += (queue.empty() ? "" : ", ") + std::to_string(c);
    std::printf(
        "cafe visit %d (after level %d): served %d, sold %d; money %d; queue (%s), count %d; "
        "%.1f s%s%s\n",
        v.visit, v.after_level, v.served, v.sold, v.money, queue.c_str(), v.customer_count,
        v.seconds, v.note.empty() ? "" : "; ", v.note.c_str());
    if (!v.finished) status = 4;
    std::fflush(stdout);
  };
  std::vector<LevelResult> played = PlayLevels(world, levels);
  // Reported only when no level or visit has already set a status that explains the shortfall.
  // With 5 levels asked for and 3 results back, it names level 4.
  if (status == 0 && int(played.size()) < *opt.levels) {
    std::printf("level %d: the next level did not load\n", int(played.size()) + 1);
    status = 4;
  }
  return status;
}

#ifndef BEACHBLEND_GAME_VERSION
// Used when the build sets no version. The same string is passed when recording and when reading a
// replay.
#define BEACHBLEND_GAME_VERSION "dev"
#endif

// --replay: the recorded run again, on a store of its own filled with the progress it began
// with, until its last frame.
int Replay(const SimOptions& opt, std::unique_ptr<EventTrace> trace) {
  std::string error;
  std::optional<eng::Replay> replay =
      eng::ReadReplayFile(opt.replay_file, BEACHBLEND_GAME_VERSION, &error);
  auto store = std::make_unique<eng::MemoryPrefs>();
  // The store is filled while this function still owns it, because SetBackend takes it away below.
  // Clearing the replay on failure lets both kinds of error share one exit.
  if (replay && !eng::ReplaySession::StartPrefs(*replay, *store, &error)) replay.reset();
  if (!replay) {
    std::fprintf(stderr, "beachblend-sim: %s\n", error.c_str());
    return 1;
  }
  eng::Prefs::SetBackend(trace ? EventTrace::WrapPrefs(std::move(store)) : std::move(store));
  RegisterGameTypes();
  // Applied before the world is built, the same point at which Run makes its own advert and pose
  // settings.
  eng::ReplaySession::ApplySettings(*replay);
  eng::World world(eng::WorldOptions{replay->seed});
  eng::RegisterSceneFiles(world.scenes());
  if (trace) trace->Watch(world);
  // The frame count and scene name are copied now because Play takes the replay by move, and the
  // report at the end needs both.
  const uint32_t frames = replay->frames();
  const std::string scene = replay->scene;
  auto session = eng::ReplaySession::Play(world, std::move(*replay));
  if (!session->LoadScene()) return 1;
  while (!session->finished() && !world.quit_requested()) world.Frame(session->FrameTime());
  if (!world.quit_requested()) world.Quit();
  std::printf("replayed %u of %u frames (%.2f s) of scene %s\n", session->played_frames(), frames,
              world.clock().time, scene.c_str());
  if (opt.dump_prefs) std::printf("%s\n", eng::Prefs::DumpJson().c_str());
  if (trace) trace->Flush();
  // A world that quits before the recording ends leaves the played count short, which gives 4.
  return session->played_frames() == frames ? 0 : 4;
}

int Run(const SimOptions& opt) {
  eng::Log::SetEchoInfo(opt.verbose);
  if (!opt.assets_dir.empty()) eng::Resources::SetRoot(opt.assets_dir);

  // Declared before the trace so that it is destroyed after it: the trace is built on this stream.
  std::ofstream trace_out;
  std::unique_ptr<EventTrace> trace;
  if (!opt.trace_file.empty()) {
    trace_out.open(opt.trace_file, std::ios::binary | std::ios::trunc);
    if (!trace_out) {
      std::fprintf(stderr, "beachblend-sim: cannot write the trace file %s\n",
                   opt.trace_file.c_str());
      return 1;
    }
    trace = std::make_unique<EventTrace>(trace_out);
  }
  // Branches off before the progress file is opened, so a replay leaves the stored progress alone.
  // The recording and input-script options below are not reached either.
  if (!opt.replay_file.empty()) return Replay(opt, std::move(trace));

  std::filesystem::path prefs_path =
      opt.prefs_file.empty() ? eng::DefaultPrefsPath() : std::filesystem::path(opt.prefs_file);
  std::unique_ptr<eng::PrefsBackend> store = std::make_unique<eng::SqlitePrefs>(prefs_path);
  eng::Prefs::SetBackend(trace ? EventTrace::WrapPrefs(std::move(store)) : std::move(store));
  // The reset must come before CompleteFirstRun, or it would wipe what that call stores.
  if (opt.reset_prefs) eng::Prefs::DeleteAll();
  SavedProgress::CompleteFirstRun();

  RegisterGameTypes();

  // Overlays keep closing themselves here (auto_close from the settings): nobody taps.
  if (opt.no_ads) eng::AdNetwork::set_none_ready(true);
  // The bot's runs leave the figures' poses out (nothing is drawn); a replay must know.
  if (opt.autoplay && (opt.levels || opt.scene != "Beach"))
    eng::AnimatorPoser::posing_enabled = false;
  eng::World world(eng::WorldOptions{opt.seed});
  eng::RegisterSceneFiles(world.scenes());
  LevelCheck::Install(world.scenes());
  if (trace) trace->Watch(world);
  std::unique_ptr<eng::ReplaySession> recording;
  int scenes_written = 0;
  bool scenes_ok = true;
  // One file per scene, numbered in the order they loaded.
  auto write_scene = [&](const eng::Replay& r) {
    char name[32];
    // The third scene, if it is "Game Map", becomes "03-Game-Map.bbr" once its spaces are
    // replaced. The number goes up even when the write fails.
    std::snprintf(name, sizeof name, "%02d-", ++scenes_written);
    std::string file = name + r.scene + ".bbr";
    std::replace(file.begin(), file.end(), ' ', '-');
    std::string why;
    if (!eng::WriteReplayFile((std::filesystem::path(opt.record_scenes) / file).string(), r,
                              &why)) {
      // Only the first failure is printed. Play carries on, and the cleared flag turns the exit
      // code into 1 at the end.
      if (scenes_ok) std::fprintf(stderr, "beachblend-sim: %s\n", why.c_str());
      scenes_ok = false;
    }
  };
  if (!opt.record_scenes.empty()) {
    std::error_code ec;
    // A folder that already exists is not an error. Passing ec makes a failure come back as a code
    // instead of an exception.
    std::filesystem::create_directories(opt.record_scenes, ec);
    if (ec) {
      std::fprintf(stderr, "beachblend-sim: cannot make the folder %s\n",
                   opt.record_scenes.c_str());
      return 1;
    }
  }
  // One session serves both kinds of recording, and it is created before any scene is loaded.
  if (!opt.record_file.empty() || !opt.record_scenes.empty()) {
    recording = eng::ReplaySession::Record(world, BEACHBLEND_GAME_VERSION, opt.scene, opt.seed);
    if (!opt.record_scenes.empty()) recording->on_scene_recorded = write_scene;
  }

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
  // The order of the branches matters: levels win over a scene, and the café is tested before the
  // general autoplay case. With neither levels nor a scene nothing is played, but the progress can
  // still be reset or dumped.
  if (opt.levels) {
    status = PlayLevelsAndReport(world, opt);
    if (!world.quit_requested()) world.Quit();
  } else if (opt.scene == "Beach" && opt.autoplay) {
    // One café visit on the stored progress as it stands.
    if (!world.scenes().LoadSceneNow(opt.scene)) return 1;
    CafeVisitResult v = PlayCafeVisit(world, opt.seconds.value_or(kLevelSeconds), kFrameTime);
    if (!world.quit_requested()) world.Quit();
    std::printf("cafe visit: served %d, sold %d; money %d; count %d; %.1f s%s%s\n", v.served,
                v.sold, v.money, v.customer_count, v.seconds, v.note.empty() ? "" : "; ",
                v.note.c_str());
    status = v.finished ? 0 : 4;
  } else if (!opt.scene.empty() && opt.autoplay) {
    if (!world.scenes().LoadSceneNow(opt.scene)) return 1;
    // Nothing is drawn here, so the figures' poses are left out.
    eng::AnimatorPoser::posing_enabled = false;
    Autoplay bot;
    bot.set_trace(opt.verbose);
    bot.set_steering(!opt.no_steering);
    AutoplayRun run = PlayLevel(world, bot, opt.seconds.value_or(kAutoplaySeconds), kFrameTime);
    if (!world.quit_requested()) world.Quit();
    switch (run.outcome) {
      // Reaching chapter two is the goal of this run, so status stays 0.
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
      case Autoplay::Outcome::kFinished:
        std::printf("autoplay: still playing after %.2f s (crowd at most %d), seed %llu\n",
                    run.seconds, run.peak_crowd, (unsigned long long)opt.seed);
        status = 4;
        break;
    }
  } else if (!opt.scene.empty()) {
    if (!world.scenes().LoadSceneNow(opt.scene)) return 1;
    // A time wins over a frame count and is rounded up to whole frames: 0.51 s is about 30.6
    // frames, so 31 run. Taking off 1e-9 keeps a quotient a hair above a whole number from costing
    // an extra frame.
    frames = opt.seconds ? int(std::ceil(*opt.seconds / kFrameTime - 1e-9))
                         : opt.frames.value_or(kDefaultFrames);
    world.Run(frames, kFrameTime);
    if (!world.quit_requested()) world.Quit();
    std::printf("ran %d frames (%.2f s) of scene %s, seed %llu%s\n", int(world.clock().frame_count),
                world.clock().time, opt.scene.c_str(), (unsigned long long)opt.seed,
                eng::AdNetwork::settings().none_ready ? ", adverts: none ready" : "");
  }
  // Each way of playing has quit the world by now, so the dump and the recordings show the state
  // after quitting.
  if (opt.dump_prefs) std::printf("%s\n", eng::Prefs::DumpJson().c_str());
  if (trace) trace->Flush();
  std::string error;
  // A recording that cannot be written returns 1, even if the play itself ended with 3 or 4.
  if (recording && !opt.record_file.empty() &&
      !eng::WriteReplayFile(opt.record_file, recording->replay(), &error)) {
    std::fprintf(stderr, "beachblend-sim: %s\n", error.c_str());
    return 1;
  }
  if (recording && !opt.record_scenes.empty()) {
    // The scene still open when play ends is written here, through the same numbering; one without
    // frames is left out.
    if (recording->scene().frames() > 0) write_scene(recording->scene());
    if (!scenes_ok) return 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  SimOptions opt;
  std::string error;
  // A usage error prints the help to stderr and returns 2, while a request for help prints it to
  // stdout and returns 0.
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
