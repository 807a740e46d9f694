// beachblend: the game in a desktop window (SDL2, OpenGL ES 3.0 or OpenGL 3.3 core).
//
// One pass of the loop per display frame: events, World::Advance with the real time since the last
// pass (whole game steps of 1/60 s, drawn once through the render hook), swap. While the window is
// minimised, hidden or out of focus nothing runs: no frames, no game time, no sound, and what was
// held is let go. Closing the window is the application quit.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/options.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/gpu/presenter.h"
#include "engine/input/input.h"
#include "engine/platform/sdl_input.h"
#include "engine/platform/sdl_window.h"
#include "engine/replay/replay_session.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/ads.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "engine/storage/sqlite_prefs.h"
#include "engine/world/world.h"
#include "game/core/LevelCheck.h"
#include "game/core/SavedProgress.h"
#include "game/game_types.h"
#include "game/menus/ShareRun.h"

namespace {

constexpr double kPacedFrameRate = 60.0;  // used only when the driver will not sync to the display

// [SECTION] Sound and drawing

// Sound: the audio module (device, else loopback, else silent), paused with the window.
void StartSound() { eng::Audio::Init(); }
void PauseSound(bool paused) { eng::Audio::SetPaused(paused); }
void StopSound() { eng::Audio::Shutdown(); }

// Drawing: the placeholder frame until the scene renderer is wired in (eng::gl::Load with
// SDL_GL_GetProcAddress, then SceneRenderer::Init once and Render(scene, width, height) here).

// [SECTION] Start-up

bool HasDisplay() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  // An explicit SDL driver (offscreen, kmsdrm, ...) is the user's choice; let SDL try it.
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

int NoDisplay(const std::string& why) {
  std::fprintf(stderr,
               "beachblend: cannot open a window: %s.\n"
               "To play in a browser instead, run:  ./play --web\n",
               why.c_str());
  return 1;
}

void ApplyViewport(const eng::SdlWindow& window, eng::SdlInput& mapper) {
  const eng::SdlViewport v = window.viewport();
  mapper.set_viewport(v);
  eng::Screen::SetSize(v.drawable_width, v.drawable_height, window.pixel_ratio());
}

#ifndef BEACHBLEND_GAME_VERSION
#define BEACHBLEND_GAME_VERSION "dev"
#endif

int Run(DesktopOptions opt) {
  // A replay is read before anything opens, so a bad file is said plainly and nothing starts.
  std::optional<eng::Replay> replay;
  std::unique_ptr<eng::MemoryPrefs> replay_store;
  if (!opt.replay_file.empty()) {
    std::string why;
    replay = eng::ReadReplayFile(opt.replay_file, BEACHBLEND_GAME_VERSION, &why);
    replay_store = std::make_unique<eng::MemoryPrefs>();
    if (!replay || !eng::ReplaySession::StartPrefs(*replay, *replay_store, &why)) {
      std::fprintf(stderr, "beachblend: %s\n", why.c_str());
      return 1;
    }
    // The window the run was recorded in, in window units.
    if (!opt.size_given) {
      opt.width = int(replay->screen_width / replay->pixel_ratio + 0.5f);
      opt.height = int(replay->screen_height / replay->pixel_ratio + 0.5f);
    }
    opt.scene = replay->scene;
    opt.seed = replay->seed;
  }
  if (!HasDisplay()) return NoDisplay("no display (DISPLAY and WAYLAND_DISPLAY are not set)");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return NoDisplay(std::string("the video system did not start (") + SDL_GetError() + ")");

  const Uint64 start = SDL_GetPerformanceCounter();
  eng::SdlWindow window;
  std::string error;
  if (!window.Open({"beachblend", opt.width, opt.height}, &error)) {
    SDL_Quit();
    return NoDisplay(error);
  }
  eng::Presenter presenter;
  if (!presenter.Init(SDL_GL_GetProcAddress, &error)) {
    std::fprintf(stderr, "beachblend: %s\n", error.c_str());
    SDL_Quit();
    return 1;
  }

  const std::filesystem::path prefs_path =
      opt.prefs_file.empty() ? eng::DefaultPrefsPath() : std::filesystem::path(opt.prefs_file);
  // The last run, for a bug report or to watch again with --replay.
  const std::string last_run = (prefs_path.parent_path() / "last-run.bbr").string();
  if (replay)
    eng::Prefs::SetBackend(std::move(replay_store));
  else
    eng::Prefs::SetBackend(std::make_unique<eng::SqlitePrefs>(prefs_path));
  // A replay's store is the one its run began with, already complete.
  if (!replay) SavedProgress::CompleteFirstRun();
  RegisterGameTypes();
  // A player is here to tap the adverts' close button.
  eng::AdNetwork::set_auto_close(false);
  if (opt.no_ads) eng::AdNetwork::set_none_ready(true);
  if (replay) eng::ReplaySession::ApplySettings(*replay);

  int code = 0;
  {
    eng::World world(eng::WorldOptions{opt.seed});
    eng::RegisterSceneFiles(world.scenes());
    LevelCheck::Install(world.scenes());
    eng::SdlInput mapper;
    eng::SdlWindowState state;
    std::unique_ptr<eng::ReplaySession> session;
    const uint32_t watched = replay ? replay->frames() : 0;
    bool taken_over = false;
    if (replay) {
      // The run keeps its recorded screen while it plays; the window's takes over with the
      // player (a click).
      mapper.set_viewport(window.viewport());
      session = eng::ReplaySession::Play(world, std::move(*replay));
      session->take_over_on_touch = true;
      session->on_take_over = [&] {
        taken_over = true;
        ApplyViewport(window, mapper);
      };
    } else {
      ApplyViewport(window, mapper);
      std::string scene = opt.scene;
      if (!opt.scene_given && !world.scenes().Has(scene) && world.scenes().Has("Demo")) {
        std::printf("beachblend: no %s scene yet; starting Demo\n", scene.c_str());
        scene = "Demo";
      }
      session = eng::ReplaySession::Record(world, BEACHBLEND_GAME_VERSION, scene, opt.seed);
    }
    // Kept at every scene change and at the end; a replay only once the player has taken over.
    eng::Scene* saved_scene = nullptr;
    auto save_run = [&] {
      // A replay watched and not played on leaves the last run as it was.
      if (session->playing() || (watched && !taken_over && session->replay().frames() <= watched))
        return;
      std::string why;
      if (!eng::WriteReplayFile(last_run, session->replay(), &why))
        std::fprintf(stderr, "beachblend: %s\n", why.c_str());
    };
    // "Share run": the current scene's run as a file beside the progress, to send with a bug
    // report.
    const std::string shared_run = (prefs_path.parent_path() / "shared-run.bbr").string();
    ShareRun::handler = [&] {
      std::string why;
      if (eng::WriteReplayFile(shared_run, session->scene(), &why))
        std::printf("beachblend: the run is saved to %s\n", shared_run.c_str());
      else
        std::fprintf(stderr, "beachblend: %s\n", why.c_str());
      std::fflush(stdout);
    };
    auto apply_viewport = [&] {
      if (session->playing())
        mapper.set_viewport(window.viewport());
      else
        ApplyViewport(window, mapper);
    };

    if (!session->LoadScene()) {
      code = 1;
    } else {
      StartSound();
      world.render_hook = [&] {
        presenter.Draw(world, eng::Screen::width(), eng::Screen::height());
      };
      const double ticks = double(SDL_GetPerformanceFrequency());
      Uint64 last = SDL_GetPerformanceCounter();
      int frames = 0;
      bool paused = false;
      auto set_paused = [&](bool p) {
        if (p == paused) return;
        paused = p;
        PauseSound(p);
        if (p) mapper.ReleaseAll(world.input());
        last = SDL_GetPerformanceCounter();  // the time away is not game time
        world.ResetPacer();
      };

      while (!world.quit_requested()) {
        SDL_Event e;
        // While paused, sleep in the event queue instead of spinning.
        bool have = paused ? SDL_WaitEvent(&e) == 1 : SDL_PollEvent(&e) == 1;
        while (have) {
          switch (state.Handle(e)) {
            case eng::SdlWindowState::Change::kClosed:
              world.Quit();
              break;
            case eng::SdlWindowState::Change::kPaused:
              set_paused(true);
              break;
            case eng::SdlWindowState::Change::kResumed:
              set_paused(false);
              break;
            case eng::SdlWindowState::Change::kResized:
              apply_viewport();
              break;
            case eng::SdlWindowState::Change::kExposed:
              if (paused) {  // show the last state again; no game time passes
                apply_viewport();
                presenter.Draw(world, eng::Screen::width(), eng::Screen::height());
                window.Swap();
              }
              break;
            case eng::SdlWindowState::Change::kNone:
              mapper.Handle(e, world.input());
              break;
          }
          have = SDL_PollEvent(&e) == 1;
        }
        if (world.quit_requested() || paused) continue;

        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = double(now - last) / ticks;
        last = now;
        if (world.Advance(elapsed) == 0) {
          // A display faster than the game's steps: nothing new to show until the next one.
          const double wait = eng::StepPacer::kStep - world.pacer_owed();
          if (wait > 0.001) SDL_Delay(Uint32(wait * 1000.0));
          continue;
        }
        window.Swap();
        if (world.active_scene() != saved_scene) {
          saved_scene = world.active_scene();
          save_run();
        }
        if (++frames == 1) {
          const eng::SdlViewport v = window.viewport();
          std::printf(
              "beachblend: scene %s, window %dx%d, drawable %dx%d, %s; first frame after %.0f ms\n",
              session->replay().scene.c_str(), v.window_width, v.window_height, v.drawable_width,
              v.drawable_height, window.gl_version().c_str(),
              double(SDL_GetPerformanceCounter() - start) / ticks * 1e3);
          std::fflush(stdout);
        }
        if (opt.frames && frames >= *opt.frames) world.Quit();

        // Pace the loop when nothing else does: a driver without vsync, or a game-set rate.
        const int target = world.clock().target_frame_rate;
        const double rate = target > 0 ? double(target) : (window.vsync() ? 0.0 : kPacedFrameRate);
        if (rate > 0) {
          const double spent = double(SDL_GetPerformanceCounter() - now) / ticks;
          const double wait = 1.0 / rate - spent;
          if (wait > 0.001) SDL_Delay(Uint32(wait * 1000.0));
        }
      }
      if (!world.quit_requested()) world.Quit();
      save_run();
      StopSound();
    }
  }
  ShareRun::handler = nullptr;      // it held this run's session
  eng::Prefs::SetBackend(nullptr);  // closes the store before the process goes
  presenter.Shutdown();
  window.Close();
  SDL_Quit();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  DesktopOptions opt;
  std::string error;
  if (!ParseDesktopOptions(args, &opt, &error)) {
    std::fprintf(stderr, "beachblend: %s\n\n%s", error.c_str(), DesktopUsage());
    return 2;
  }
  if (opt.help) {
    std::printf("%s", DesktopUsage());
    return 0;
  }
  return Run(opt);
}
