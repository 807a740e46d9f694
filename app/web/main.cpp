// beachblend in the browser: WebGL2 on the page's canvas, progress in localStorage, the frame
// loop driven by the page's animation callback: whole game steps of 1/60 s, drawn once per callback
// that ran any.
//
// The page (app/web/index.html) owns `window.beachblend`, a small record the browser test reads:
// frames drawn, UI clicks, sounds started, the scene, when the first frame was shown, and the
// screen rectangles of the buttons on screen (listButtons()). This file keeps it up to date.
//
// Page address options: ?scene=NAME (the scene to start), ?seed=N (random seed), ?no-ads (no
// advert ever becomes ready), ?no-steering (with ?autoplay: the bot never steers), ?autoplay=1
// (attract mode: the bot plays level after level, both
// chapters and the result screen; with ?seed=N the first level is that seed's), ?levels=N (with
// ?autoplay: the bot finishes N levels and leaves the last result screen to the player),
// ?replay-speed=N (a shared run plays N times as fast, for tests).
//
// Every run is recorded (ReplaySession). "Share run" hands its replay to the page, which makes a
// #run= link of it; a page opened with such a link hands the bytes back (Module.replayBytes) and
// the game plays the run on a store of its own (the viewer's progress is left alone) until a tap
// hands control over. ?trace=1 keeps the run's event trace for tests (beachblend.trace()).
//
// Quitting (World::Quit, from the game or when the page unloads) runs OnApplicationQuit, stops the
// loop and tells the page, which says the game has closed; nothing else is torn down.
#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/gpu/presenter.h"
#include "engine/input/input.h"
#include "engine/platform/web_canvas.h"
#include "engine/replay/replay_session.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/ads.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "engine/storage/web_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/engine_types.h"
#include "engine/world/world.h"
#include "game/autoplay/Autoplay.h"
#include "game/autoplay/CafeVisit.h"
#include "game/autoplay/EventTrace.h"
#include "game/core/Common.h"
#include "game/core/GameManager.h"
#include "game/core/LevelCheck.h"
#include "game/core/SavedProgress.h"
#include "game/fruit/PlayerController.h"
#include "game/game_types.h"
#include "game/menus/ShareRun.h"
#include "game/stack/CoffeStackController.h"

// [SECTION] The page's side

// clang-format off
EM_JS(char*, beachblend_query_param, (const char* name), {
  var v = new URLSearchParams(window.location.search).get(UTF8ToString(name));
  if (v === null) return 0;
  var n = lengthBytesUTF8(v) + 1;
  var p = _malloc(n);
  stringToUTF8(v, p, n);
  return p;
});
EM_JS(int, beachblend_query_has, (const char* name), {
  return new URLSearchParams(window.location.search).has(UTF8ToString(name)) ? 1 : 0;
});

// The bot's finger as the page would see it: client coordinates of the canvas, queued for the
// page to dispatch as touch events (buffer pixels have y up; the page's have y down).
EM_JS(void, beachblend_page_touch_at, (int kind, float x, float y), {
  const canvas = Module.canvas;
  const r = canvas.getBoundingClientRect();
  const cx = r.left + x * r.width / canvas.width;
  const cy = r.top + (canvas.height - y) * r.height / canvas.height;
  (Module.botTouches = Module.botTouches || []).push([['touchstart', 'touchmove', 'touchend'][kind], cx, cy]);
});
EM_JS(void, beachblend_page_frame, (int frames), {
  var h = window.beachblend;
  if (!h) return;
  h.frames = frames;
  if (frames === 1 && h.onFirstFrame) h.onFirstFrame();
});
// The runner level's state, for the browser test: started, how far the runner has run, the
// crowd's size and whether it is fighting.
EM_JS(void, beachblend_page_game, (int started, float runner_z, int crowd, int fighting), {
  var h = window.beachblend;
  if (!h) return;
  h.started = started !== 0;
  h.runnerZ = runner_z;
  h.crowd = crowd;
  h.fighting = fighting !== 0;
});
// The stack chapter's state: whether its runner is there, walking, how far it has walked, where
// it steers and how many cups the chain holds.
EM_JS(void, beachblend_page_stack, (int present, int walking, float z, float x, int cups), {
  var h = window.beachblend;
  if (!h) return;
  h.stack = {present: present !== 0, walking: walking !== 0, z: z, x: x, cups: cups};
});
EM_JS(void, beachblend_page_click, (), {
  if (window.beachblend) window.beachblend.clicks++;
});
EM_JS(void, beachblend_page_sound_started, (), {
  if (window.beachblend) window.beachblend.soundsStarted++;
});
EM_JS(void, beachblend_page_scene, (const char* name), {
  if (window.beachblend) window.beachblend.scene = UTF8ToString(name);
});
EM_JS(void, beachblend_page_buttons, (const char* json), {
  if (window.beachblend) window.beachblend.buttons = JSON.parse(UTF8ToString(json));
});
EM_JS(void, beachblend_page_error, (const char* text), {
  var t = UTF8ToString(text);
  if (window.beachblend && window.beachblend.onError) window.beachblend.onError(t);
});
EM_JS(void, beachblend_page_quit, (), {
  if (window.beachblend && window.beachblend.onQuit) window.beachblend.onQuit();
});
// Browsers start sound only inside a user gesture; the page keeps every AudioContext made.
EM_JS(void, beachblend_page_resume_audio, (), {
  if (window.beachblendResumeAudio) window.beachblendResumeAudio();
});
// A replay the page took from its #run= link, handed over once (0 bytes: none).
EM_JS(int, beachblend_page_replay_size, (), {
  return Module.replayBytes ? Module.replayBytes.length : 0;
});
EM_JS(void, beachblend_page_replay_copy, (uint8_t* to), {
  HEAPU8.set(Module.replayBytes, to);
  Module.replayBytes = null;
});
// The run's replay to share as a link (the page compresses it and shares or copies the link).
EM_JS(void, beachblend_page_share, (const uint8_t* bytes, int size), {
  var h = window.beachblend;
  if (h && h.shareRun) h.shareRun(HEAPU8.slice(bytes, bytes + size));
});
// 1: a replay plays (the badge shows), 0: the player has it (or it ended). `frames`: the last
// frame it plays, or played, in the game's own count.
EM_JS(void, beachblend_page_replaying, (int on, int frames), {
  var h = window.beachblend;
  if (!h) return;
  h.replaying = on !== 0;
  if (frames >= 0) h.replayFrames = frames;
  if (h.onReplaying) h.onReplaying(on !== 0);
});
// One line on screen for a moment: a bad link, storage that cannot keep the progress.
EM_JS(void, beachblend_page_notice, (const char* text), {
  var h = window.beachblend;
  if (h && h.notice) h.notice(UTF8ToString(text));
});
EM_JS(void, beachblend_page_trace, (const char* text), {
  if (window.beachblend) window.beachblend.traceText = UTF8ToString(text);
});
EM_JS(void, beachblend_page_set_canvas_size, (int width, int height), {
  var c = Module.canvas;
  if (c.width !== width) c.width = width;
  if (c.height !== height) c.height = height;
});
// clang-format on

namespace {

#ifndef BEACHBLEND_GAME_VERSION
#define BEACHBLEND_GAME_VERSION "dev"
#endif

static void beachblend_page_touch(eng::PointerKind kind, float x, float y) {
  beachblend_page_touch_at(int(kind), x, y);
}

std::string QueryParam(const char* name) {
  char* p = beachblend_query_param(name);
  if (!p) return {};
  std::string v(p);
  std::free(p);
  return v;
}

// [SECTION] Sound and drawing

// Sound: the audio module on Emscripten's OpenAL, paused with the page; every sound started is
// told to the page. Its AudioContext waits for the first gesture (beachblend_page_resume_audio).
void StartSound() {
  eng::Audio::on_sound_started = [](const eng::AudioClip&) { beachblend_page_sound_started(); };
  eng::Audio::Init();
}
void PauseSound(bool paused) { eng::Audio::SetPaused(paused); }

// [SECTION] The game

// Tells the page about every UI click. Listeners go on buttons as they are first seen; buttons
// are looked for only in frames where the pointer was released, the only frames with clicks.
class ClickReporter {
 public:
  void BeforeFrame(eng::Scene* scene, bool released) {
    if (!scene || !released) return;
    std::erase_if(seen_, [](const eng::Handle<eng::Button>& b) { return !b; });
    for (eng::Button* b : scene->FindObjectsOfType<eng::Button>(true)) {
      if (std::any_of(seen_.begin(), seen_.end(),
                      [&](const eng::Handle<eng::Button>& h) { return h.get() == b; }))
        continue;
      seen_.emplace_back(b);
      b->on_click.AddListener([] { beachblend_page_click(); });
    }
  }

 private:
  std::vector<eng::Handle<eng::Button>> seen_;
};

struct App {
  eng::WebCanvas canvas;
  eng::Presenter presenter;
  std::unique_ptr<eng::World> world;
  ClickReporter clicks;
  double last_ms = 0.0;
  int frames = 0;
  std::string scene_name;
  eng::Handle<PlayerController> runner;  // looked up again once a reload takes it away
  eng::Handle<CoffeStackController> stack;
  std::unique_ptr<Autoplay> bot;    // ?autoplay=1: plays level after level
  std::unique_ptr<CafeVisit> cafe;  // and the café visits between them
  std::function<std::unique_ptr<Autoplay>()> make_bot;
  int bot_levels = 0;  // levels the bot has still to finish; none left: it stops (0: no end)
  eng::Handle<GameManager> left_level;  // the level the bot has just finished, until it goes
  std::unique_ptr<eng::ReplaySession> session;  // records the run, or plays a shared one
  int replay_width = 0, replay_height = 0;      // the screen the replay plays on
  float replay_ratio = 1.f;
  int replay_speed = 1;  // ?replay-speed=N: a shared run played N times as fast (tests)
  eng::WebPrefs* web_prefs = nullptr;  // null while a shared run plays on its own store
  bool storage_told = false;
  std::ostringstream trace_text;
  std::unique_ptr<EventTrace> trace;
  bool stopped = false;
};

App* g_app = nullptr;

void Stop() {
  if (g_app->stopped) return;
  g_app->stopped = true;
  if (!g_app->world->quit_requested()) g_app->world->Quit();
  emscripten_cancel_main_loop();
  beachblend_page_quit();
}

void ReportGame(App& a) {
  eng::Scene* s = a.world->active_scene();
  if (!a.runner && s) a.runner = s->FindObjectOfType<PlayerController>();
  PlayerController* runner = a.runner.get();
  float z = runner && runner->player ? runner->player->position().z : 0.f;
  beachblend_page_game(Common::GameIsStarted ? 1 : 0, z, runner ? int(runner->Fruits.size()) : 0,
                       runner && runner->attack ? 1 : 0);
  if (!a.stack && s) a.stack = s->FindObjectOfType<CoffeStackController>();
  if (CoffeStackController* stack = a.stack.get(); stack && stack->player && stack->Center) {
    beachblend_page_stack(1, stack->gameStart && !stack->gameFinished ? 1 : 0,
                          stack->player->position().z, stack->Center->position().x,
                          int(stack->Glasses.size()) - 1);
  }
}

// Progress that cannot be kept (storage full, blocked or missing) is said once; the game goes on
// with it in memory.
void TellStorage(App& a) {
  if (a.storage_told || !a.web_prefs || a.web_prefs->is_persistent()) return;
  a.storage_told = true;
  beachblend_page_notice(
      "This browser is not keeping your progress (storage is full or blocked); the game goes on.");
}

void Frame() {
  App& a = *g_app;
  const double now = emscripten_get_now();
  const double elapsed = (now - a.last_ms) / 1000.0;
  a.last_ms = now;
  const bool replaying = a.session && a.session->playing();
  if (replaying) {
    // The run plays on the screen it was recorded on, whatever this window is (the page scales
    // the canvas); a resize in between is undone here.
    eng::Screen::SetSize(a.replay_width, a.replay_height, a.replay_ratio);
  } else {
    a.canvas.SyncSize();
  }
  a.clicks.BeforeFrame(a.world->active_scene(), a.canvas.TakePointerReleased());
  // Nothing drawn leaves the canvas as it was; a display faster than 60 Hz shows it again.
  const int steps = a.world->Advance(elapsed, replaying ? a.replay_speed : 1);
  if (replaying && a.session->playing()) {
    a.replay_width = eng::Screen::width(), a.replay_height = eng::Screen::height();
    a.replay_ratio = eng::Screen::pixel_ratio();
    beachblend_page_set_canvas_size(a.replay_width, a.replay_height);
  } else if (replaying) {
    // Ended, or handed over inside this call: the window's own size from now on.
    const eng::web::CanvasMetrics& m = a.canvas.metrics();
    beachblend_page_set_canvas_size(m.buffer_width, m.buffer_height);
    a.canvas.SyncSize();
    // The game's own frame number, as the trace counts: a shared level starts mid-run.
    beachblend_page_replaying(0, int(a.session->replay().start_frame + a.session->played_frames()));
  }
  TellStorage(a);
  if (steps == 0) return;
  if (eng::Scene* s = a.world->active_scene(); s && s->name() != a.scene_name) {
    a.scene_name = s->name();
    beachblend_page_scene(a.scene_name.c_str());
  }
  beachblend_page_frame(++a.frames);
  if (a.frames % 10 == 0) ReportGame(a);
  if (a.world->quit_requested()) Stop();
}

void SetPaused(bool paused) {
  PauseSound(paused);
  if (g_app->stopped) return;
  if (paused) {
    emscripten_pause_main_loop();
  } else {
    g_app->last_ms = emscripten_get_now();  // the time away is not game time
    g_app->world->ResetPacer();
    emscripten_resume_main_loop();
  }
}

int Fail(const std::string& why) {
  eng::Log::Error(why);
  beachblend_page_error(why.c_str());
  return 1;
}

}  // namespace

// The screen rectangles of the buttons now on screen, in CSS pixels from the page's top-left,
// handed to the page as window.beachblend.buttons (the page's listButtons() calls this).
extern "C" EMSCRIPTEN_KEEPALIVE void beachblend_report_buttons() {
  nlohmann::json out = nlohmann::json::array();
  if (g_app && g_app->world) {
    if (eng::Scene* scene = g_app->world->active_scene()) {
      const eng::web::CanvasMetrics& m = g_app->canvas.metrics();
      const double sx = m.css_width / m.buffer_width, sy = m.css_height / m.buffer_height;
      for (eng::Button* b : scene->FindObjectsOfType<eng::Button>()) {
        const eng::Canvas* canvas = b->game_object()->GetComponentInParent<eng::Canvas>();
        const eng::RectTransform* rt = eng::RectTransform::Of(b->game_object());
        if (!b->is_active_and_enabled() || !canvas || canvas->world_space || !rt) continue;
        const eng::Rect r = rt->GetScreenRect();
        out.push_back({{"name", b->game_object()->name()},
                       {"interactable", b->interactable},
                       {"x", m.left + r.x * sx},
                       {"y", m.top + (m.buffer_height - r.y - r.height) * sy},
                       {"width", r.width * sx},
                       {"height", r.height * sy}});
      }
    }
  }
  beachblend_page_buttons(out.dump().c_str());
}

// The event trace so far (?trace=1), handed to the page as window.beachblend.traceText.
extern "C" EMSCRIPTEN_KEEPALIVE void beachblend_report_trace() {
  if (!g_app || !g_app->trace) return;
  g_app->trace->Flush();
  beachblend_page_trace(g_app->trace_text.str().c_str());
}

// Start-up is marked on the page's performance timeline (tests/web/frame_rates.mjs prints it).
int main() {
  EM_ASM(performance.mark('beachblend:main'));
  g_app = new App();  // lives as long as the page
  App& a = *g_app;

  eng::Resources::SetRoot("/assets");
  std::string why;
  std::unique_ptr<eng::TextStore> store = eng::OpenLocalStorage(&why);

  // A shared run: its own store, seed, scene and settings. A bad link says so in one line and the
  // game starts as usual.
  std::optional<eng::Replay> replay;
  std::unique_ptr<eng::PrefsBackend> backend;
  if (const int size = beachblend_page_replay_size(); size > 0) {
    std::string bytes(size_t(size), '\0');
    beachblend_page_replay_copy(reinterpret_cast<uint8_t*>(bytes.data()));
    std::string why;
    replay = eng::Replay::Decode(bytes, BEACHBLEND_GAME_VERSION, &why);
    auto memory = std::make_unique<eng::MemoryPrefs>();
    if (replay && !eng::ReplaySession::StartPrefs(*replay, *memory, &why)) replay.reset();
    if (replay) {
      backend = std::move(memory);
    } else {
      eng::Log::Info("replay link: " + why);
      beachblend_page_notice(why.find("another version") != std::string::npos
                                 ? "This replay link is from another version of the game; "
                                   "starting the game normally."
                                 : "This replay link is damaged; starting the game normally.");
    }
  }
  if (!backend) {
    auto prefs = std::make_unique<eng::WebPrefs>(std::move(store), why);
    a.web_prefs = prefs.get();
    backend = std::move(prefs);
  }
  if (beachblend_query_has("trace")) {
    a.trace = std::make_unique<EventTrace>(a.trace_text);
    backend = EventTrace::WrapPrefs(std::move(backend));
  }
  eng::Prefs::SetBackend(std::move(backend));
  // A shared run's store is the one its run began with, already complete.
  if (!replay) SavedProgress::CompleteFirstRun();

  std::string error;
  if (!a.canvas.Open("#canvas", &error)) return Fail(error);
  if (!a.presenter.Init(nullptr, &error)) return Fail(error);
  EM_ASM(performance.mark('beachblend:gl ready'));

  eng::RegisterEngineTypes();
  RegisterGameTypes();
  EM_ASM(performance.mark('beachblend:types registered'));
  // A player is here to tap the adverts' close button.
  eng::AdNetwork::set_auto_close(false);
  if (beachblend_query_has("no-ads")) eng::AdNetwork::set_none_ready(true);
  uint64_t seed = 1;
  if (std::string s = QueryParam("seed"); !s.empty()) seed = std::strtoull(s.c_str(), nullptr, 10);
  if (replay) {
    seed = replay->seed;
    eng::ReplaySession::ApplySettings(*replay);
  }
  a.world = std::make_unique<eng::World>(eng::WorldOptions{seed});
  eng::World& world = *a.world;
  eng::RegisterSceneFiles(world.scenes());
  if (a.trace) a.trace->Watch(world);
  LevelCheck::Install(world.scenes());

  std::string scene = QueryParam("scene");
  if (scene.empty()) {
    scene = "Game Map";
    if (!world.scenes().Has(scene) && world.scenes().Has("Demo")) scene = "Demo";
  }
  if (replay) {
    scene = replay->scene;
    a.replay_width = replay->screen_width, a.replay_height = replay->screen_height;
    a.replay_ratio = replay->pixel_ratio;
    const int frames = int(replay->start_frame + replay->frames());
    a.session = eng::ReplaySession::Play(world, std::move(*replay));
    a.session->take_over_on_touch = true;
    if (std::string n = QueryParam("replay-speed"); !n.empty())
      a.replay_speed = std::clamp(std::atoi(n.c_str()), 1, 16);
    beachblend_page_set_canvas_size(a.replay_width, a.replay_height);
    beachblend_page_replaying(1, frames);
  } else {
    a.session = eng::ReplaySession::Record(world, BEACHBLEND_GAME_VERSION, scene, seed);
  }
  ShareRun::handler = [&a] {
    // The current scene only: a whole session would make a link too long to share.
    const std::string bytes = a.session->scene().Encode();
    beachblend_page_share(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()));
  };
  if (!a.session->LoadScene()) return Fail("no scene named " + scene);
  EM_ASM(performance.mark('beachblend:scene loaded'));

  a.canvas.Listen(&world.input(), {.on_pause = SetPaused,
                                   .on_gesture = [] { beachblend_page_resume_audio(); },
                                   .on_unload = Stop});
  StartSound();
  if (beachblend_query_has("autoplay") && !a.session->playing()) {
    // ?autoplay=touch: the bot's finger is handed to the page as touches to dispatch on the
    // canvas (the smoke test does), so the level is played through the page's touch handling.
    const bool by_touch = QueryParam("autoplay") == "touch";
    // ?no-steering: the bot runs straight and soon loses (the game-over screen, for tests).
    const bool steering = !beachblend_query_has("no-steering");
    // ?levels=N: the bot finishes N levels and leaves the last result screen to the player.
    if (std::string n = QueryParam("levels"); !n.empty()) a.bot_levels = std::atoi(n.c_str());
    a.make_bot = [&a, by_touch, steering] {
      auto bot = std::make_unique<Autoplay>();
      bot->set_whole_level(true);
      bot->set_steering(steering);
      bot->set_stop_at_result(a.bot_levels == 1);
      if (by_touch) bot->set_pointer_sink(beachblend_page_touch);
      return bot;
    };
    a.bot = a.make_bot();
    world.before_step = [&a, by_touch] {
      if (!a.bot) return;  // the player's game from here on
      // The café every fourth level leads to: its own bot until it presses play.
      eng::Scene* scene = a.world->active_scene();
      if (scene && scene->name() == "Beach") {
        if (!a.cafe) {
          a.cafe = std::make_unique<CafeVisit>();
          if (by_touch) a.cafe->set_pointer_sink(beachblend_page_touch);
        }
        a.cafe->Step(*a.world);
        return;
      }
      a.cafe.reset();
      Autoplay& bot = *a.bot;
      if (!bot.finished()) {
        bot.Step(*a.world);
        if (!bot.finished()) return;
        if (bot.outcome() == Autoplay::Outcome::kFinished && a.bot_levels > 0 &&
            --a.bot_levels == 0) {
          a.bot.reset();
          return;
        }
        // Next pressed (or the level lost): on to the next level, as a player would.
        a.left_level = bot.level();
        return;
      }
      if (bot.outcome() == Autoplay::Outcome::kHandedOver) return;
      if (bot.LeaveLevel(*a.world, a.left_level)) a.bot = a.make_bot();
    };
  }
  world.render_hook = [&a] {
    a.presenter.Draw(*a.world, eng::Screen::width(), eng::Screen::height());
  };
  a.last_ms = emscripten_get_now();
  emscripten_set_main_loop(Frame, 0, EM_FALSE);
  return 0;
}
