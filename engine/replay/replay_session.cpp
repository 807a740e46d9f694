#include "engine/replay/replay_session.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "engine/anim/pose_clips.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/ads.h"
#include "engine/storage/prefs.h"
#include "engine/world/world.h"

namespace eng {
namespace {

// The screen a recording last wrote down; a change is an event of its own.
struct ScreenSeen {
  int width = 0, height = 0;
  float ratio = 0.f;
  static ScreenSeen Now() { return {Screen::width(), Screen::height(), Screen::pixel_ratio()}; }
  bool operator==(const ScreenSeen&) const = default;
};

// A recording that begins now: the header of everything the run from here depends on.
Replay StartingNow(const World& world, std::string game_version, uint64_t seed, std::string scene) {
  Replay r;
  r.game_version = std::move(game_version);
  r.seed = seed;
  r.scene = std::move(scene);
  r.start_prefs = Prefs::DumpJson();
  r.ads_none_ready = AdNetwork::settings().none_ready;
  r.ads_auto_close = AdNetwork::settings().auto_close;
  r.posing = AnimatorPoser::posing_enabled;
  r.screen_width = Screen::width();
  r.screen_height = Screen::height();
  r.pixel_ratio = Screen::pixel_ratio();
  const Clock& clock = world.clock_before_step();
  r.start_time = clock.time;
  r.start_frame = clock.frame_count;
  r.fixed_accumulator = clock.fixed_accumulator;
  r.fixed_delta_time = clock.fixed_delta_time;
  if (ReplaySession::capture_game_state) r.game_state = ReplaySession::capture_game_state();
  return r;
}

}  // namespace

struct ReplaySession::State {
  World* world = nullptr;
  Replay replay;
  bool playing = false;
  bool finished = false;
  uint32_t frame = 0;
  uint32_t played = 0;    // the frames played, as played_frames() tells
  size_t next_event = 0;  // playing: the first event not yet pushed
  size_t loads = 0;       // scene loads seen
  ScreenSeen screen;
  ReplaySession* owner = nullptr;
  std::function<void(Scene&)> previous_loaded;
  std::optional<InputEvent> replayed_press;  // the recorded finger now down, where it is

  // The current scene's recording, the screen it last saw, and the frame just folded (a scene
  // loaded inside a frame takes that frame with it).
  Replay scene;
  ScreenSeen scene_screen;
  std::vector<Replay::Event> frame_events;
  float frame_dt = 0.f;

  void FollowPress(const InputEvent& e) {
    if (e.type != InputEvent::Type::kPointer) return;
    if (e.pointer_kind == PointerKind::kDown && !replayed_press) replayed_press = e;
    if (!replayed_press || replayed_press->pointer_id != e.pointer_id) return;
    if (e.pointer_kind == PointerKind::kUp)
      replayed_press.reset();
    else
      replayed_press->value = e.value;
  }

  void Fold(std::vector<InputEvent>& events) {
    ++frame;
    if (playing && take_over_at(events)) {
      StopPlaying(frame - 1);
      // The replayed finger lifts, so the player's own press becomes the pointer.
      if (replayed_press) {
        InputEvent up = *replayed_press;
        up.pointer_kind = PointerKind::kUp;
        events.insert(events.begin(), up);
      }
    }
    if (playing) {
      events.clear();
      while (next_event < replay.events.size() && replay.events[next_event].frame == frame)
        PushRecorded(replay.events[next_event++], events);
      for (const InputEvent& e : events) FollowPress(e);
      if (frame >= replay.frames()) {
        finished = true;
        StopPlaying(frame);
      }
    } else {
      DropOverwrittenMoves(events);
      QuantiseEvents(events);
      replay.AddFrame(world->clock().delta_time);
      AppendFrame(replay, frame, events, &screen);
    }
    // The scene's recording sees what the world sees, played or live.
    frame_dt = world->clock().delta_time;
    scene.AddFrame(frame_dt);
    const size_t added = AppendFrame(scene, scene.frames(), events, &scene_screen);
    frame_events.assign(scene.events.end() - std::ptrdiff_t(added), scene.events.end());
  }

  bool take_over_at(const std::vector<InputEvent>& events) const {
    if (!owner->take_over_on_touch) return false;
    for (const InputEvent& e : events)
      if (e.type == InputEvent::Type::kPointer && e.pointer_kind == PointerKind::kDown) return true;
    return false;
  }

  // The replay keeps the frames up to `keep`; a take-over frame itself is recorded live.
  void StopPlaying(uint32_t keep) {
    if (!playing) return;
    const bool at_end = finished;
    playing = false;
    played = keep;
    replay.Truncate(keep);
    screen = ScreenSeen::Now();
    if (!at_end && owner->on_take_over) owner->on_take_over();
  }

  static void PushRecorded(const Replay::Event& r, std::vector<InputEvent>& events) {
    InputEvent e;
    switch (r.type) {
      case Replay::Event::Type::kPointer:
        e.type = InputEvent::Type::kPointer;
        e.pointer_kind = r.pointer_kind;
        e.pointer_id = r.pointer_id;
        e.value = Vec2(r.x, r.y);
        break;
      case Replay::Event::Type::kKey:
        e.type = InputEvent::Type::kKey;
        e.key = r.key;
        e.key_down = r.key_down;
        break;
      case Replay::Event::Type::kWheel:
        e.type = InputEvent::Type::kWheel;
        e.value = Vec2(0.f, r.y);
        break;
      case Replay::Event::Type::kScreen:
        Screen::SetSize(int(r.x), int(r.y), r.pixel_ratio);
        return;
    }
    events.push_back(e);
  }

  // A page that runs two steps in one display frame hands both of a finger's moves to one step;
  // the second sets the position under the same condition as the first, so only it counts.
  static void DropOverwrittenMoves(std::vector<InputEvent>& events) {
    const auto is_move = [](const InputEvent& e) {
      return e.type == InputEvent::Type::kPointer && e.pointer_kind == PointerKind::kMove;
    };
    size_t kept = 0;
    for (size_t i = 0; i < events.size(); ++i) {
      const bool overwritten = i + 1 < events.size() && is_move(events[i]) &&
                               is_move(events[i + 1]) &&
                               events[i].pointer_id == events[i + 1].pointer_id;
      if (!overwritten) events[kept++] = events[i];
    }
    events.resize(kept);
  }

  // The game sees the rounded positions too, so the replay's numbers are its own.
  static void QuantiseEvents(std::vector<InputEvent>& events) {
    for (InputEvent& e : events) {
      if (e.type == InputEvent::Type::kPointer)
        e.value = Vec2(QuantisePosition(e.value.x), QuantisePosition(e.value.y));
      else if (e.type == InputEvent::Type::kWheel)
        e.value.y = QuantisePosition(e.value.y);
    }
  }

  // Appends frame `at`'s screen change (against the screen `seen` last) and input events;
  // returns how many events that added.
  static size_t AppendFrame(Replay& to, uint32_t at, const std::vector<InputEvent>& events,
                            ScreenSeen* seen) {
    const size_t before = to.events.size();
    if (ScreenSeen::Now() != *seen) {
      *seen = ScreenSeen::Now();
      Replay::Event s;
      s.type = Replay::Event::Type::kScreen;
      s.frame = at;
      s.x = float(seen->width), s.y = float(seen->height);
      s.pixel_ratio = seen->ratio;
      to.events.push_back(s);
    }
    for (const InputEvent& e : events) {
      Replay::Event r;
      r.frame = at;
      switch (e.type) {
        case InputEvent::Type::kPointer:
          r.type = Replay::Event::Type::kPointer;
          r.pointer_kind = e.pointer_kind;
          r.pointer_id = e.pointer_id;
          r.x = e.value.x, r.y = e.value.y;
          break;
        case InputEvent::Type::kKey:
          r.type = Replay::Event::Type::kKey;
          r.key = e.key;
          r.key_down = e.key_down;
          break;
        case InputEvent::Type::kWheel:
          r.type = Replay::Event::Type::kWheel;
          r.y = e.value.y;
          break;
      }
      to.events.push_back(r);
    }
    return to.events.size() - before;
  }

  // A fresh recording of scene `name` from now: what the scene inherits goes in its header.
  void StartScene(const std::string& name) {
    const bool in_frame = world->stepping();
    Replay next = StartingNow(*world, replay.game_version, replay.seed, name);
    scene_screen = ScreenSeen::Now();
    // Twice: the start, then this load, as a whole run has them.
    next.random_states = {Random::State(), Random::State()};
    next.load_in_frame = in_frame;
    if (in_frame && scene.frames() > 0) {
      // This frame's input came before the load: it is the new scene's first frame.
      scene.Truncate(scene.frames() - 1);
      next.AddFrame(frame_dt);
      for (Replay::Event e : frame_events) {
        e.frame = 1;
        next.events.push_back(e);
      }
    }
    if (scene.frames() > 0 && owner->on_scene_recorded) owner->on_scene_recorded(scene);
    scene = std::move(next);
  }

  void Loaded(const std::string& name) {
    if (playing) {
      if (loads + 1 < replay.random_states.size())
        Random::SetState(replay.random_states[loads + 1]);
    } else {
      replay.random_states.push_back(Random::State());
    }
    ++loads;
    StartScene(name);
  }
};

ReplaySession::ReplaySession(std::shared_ptr<State> state) : state_(std::move(state)) {
  state_->owner = this;
  World& world = *state_->world;
  std::weak_ptr<State> weak = state_;
  world.input().before_fold = [weak](std::vector<InputEvent>& events) {
    if (auto s = weak.lock()) s->Fold(events);
  };
  state_->previous_loaded = world.scenes().on_loaded;
  world.scenes().on_loaded = [weak, previous = state_->previous_loaded](Scene& scene) {
    if (previous) previous(scene);
    if (auto s = weak.lock()) s->Loaded(scene.name());
  };
}

ReplaySession::~ReplaySession() {
  World& world = *state_->world;
  world.input().before_fold = nullptr;
  world.scenes().on_loaded = state_->previous_loaded;
}

std::unique_ptr<ReplaySession> ReplaySession::Record(World& world, std::string game_version,
                                                     std::string scene, uint64_t seed) {
  auto state = std::make_shared<State>();
  state->world = &world;
  Replay& r = state->replay;
  r = StartingNow(world, std::move(game_version), seed, std::move(scene));
  r.random_states.push_back(Random::State());
  state->screen = state->scene_screen = ScreenSeen::Now();
  state->scene = r;
  return std::unique_ptr<ReplaySession>(new ReplaySession(std::move(state)));
}

std::unique_ptr<ReplaySession> ReplaySession::Play(World& world, Replay replay) {
  auto state = std::make_shared<State>();
  state->world = &world;
  state->replay = std::move(replay);
  state->playing = true;
  const Replay& r = state->replay;
  if (!r.random_states.empty()) Random::SetState(r.random_states[0]);
  // The clock and the game's carried state as they stood where the recording began.
  Clock& clock = world.clock();
  clock.time = r.start_time;
  clock.frame_count = r.start_frame;
  clock.fixed_accumulator = r.fixed_accumulator;
  clock.fixed_delta_time = r.fixed_delta_time;
  if (restore_game_state) restore_game_state(r.game_state);
  Replay scene = r;
  scene.frame_times.clear();
  scene.events.clear();
  state->scene = std::move(scene);
  state->scene_screen = ScreenSeen::Now();
  return std::unique_ptr<ReplaySession>(new ReplaySession(std::move(state)));
}

bool ReplaySession::playing() const { return state_->playing; }
uint32_t ReplaySession::frame() const { return state_->frame; }
uint32_t ReplaySession::played_frames() const {
  return state_->playing ? state_->frame : state_->played;
}
bool ReplaySession::finished() const { return state_->finished; }
const Replay& ReplaySession::replay() const { return state_->replay; }
const Replay& ReplaySession::scene() const { return state_->scene; }

bool ReplaySession::LoadScene() {
  SceneManager& scenes = state_->world->scenes();
  const std::string& name = state_->replay.scene;
  if (!state_->replay.load_in_frame) return scenes.LoadSceneNow(name);
  if (!scenes.Has(name)) return false;
  scenes.LoadScene(name);
  return true;
}

float ReplaySession::FrameTime() const {
  if (!state_->playing) return 1.f / 60.f;
  return state_->replay.FrameTime(state_->frame + 1);
}

void ReplaySession::TakeOver() { state_->StopPlaying(state_->frame); }

bool ReplaySession::StartPrefs(const Replay& replay, PrefsBackend& store, std::string* error) {
  nlohmann::json j = nlohmann::json::parse(replay.start_prefs, nullptr, false);
  if (!j.is_object()) {
    if (error) *error = "the replay's stored progress does not read";
    return false;
  }
  store.DeleteAll();
  for (auto& [key, value] : j.items()) {
    if (value.is_number_integer())
      store.SetInt(key, value.get<int>());
    else if (value.is_string())
      store.SetString(key, value.get<std::string>());
  }
  return true;
}

void ReplaySession::ApplySettings(const Replay& replay) {
  AdNetwork::set_none_ready(replay.ads_none_ready);
  AdNetwork::set_auto_close(replay.ads_auto_close);
  AnimatorPoser::posing_enabled = replay.posing;
  Screen::SetSize(replay.screen_width, replay.screen_height, replay.pixel_ratio);
}

}  // namespace eng
