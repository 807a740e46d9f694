// Replays: the file format (round trip, and refusal of cut, damaged and foreign files), and a
// session that records a small run with a scene reload and plays it back to the same end, or
// hands it to the player at a tap.
#include "engine/replay/replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/replay/replay_session.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "engine/world/world.h"

namespace eng {
namespace {

using Type = Replay::Event::Type;

Replay::Event Pointer(uint32_t frame, PointerKind kind, float x, float y, int id = 0) {
  Replay::Event e;
  e.type = Type::kPointer, e.frame = frame, e.pointer_kind = kind, e.pointer_id = id;
  e.x = x, e.y = y;
  return e;
}

// A finger held down from frame 20 to 380 that steers as a player does: a steady drag, a slow
// turn, a jump, a change of height, jitter, a rest, a drag the other way. Inserted in frame order.
void AddSteering(std::vector<Replay::Event>* events) {
  std::vector<Replay::Event> drag;
  float x = 200.f, y = 700.f, step = 2.5f;
  drag.push_back(Pointer(20, PointerKind::kDown, x, y, 3));
  for (uint32_t f = 21; f < 380; ++f) {
    if (f > 100 && f <= 150) step += 0.125f;
    if (f == 151) step = 300.f;
    if (f == 152) step = -1.f;
    if (f == 200) y += 12.5f;
    if (f > 200 && f <= 300) step = float(int(f * 7919 % 13) - 6) / 16.f;
    if (f > 300) step = f < 340 ? 0.f : -3.0625f;
    x += step;
    drag.push_back(Pointer(f, PointerKind::kMove, x, y, 3));
  }
  drag.push_back(Pointer(380, PointerKind::kUp, x, y, 3));
  const auto at = std::find_if(events->begin(), events->end(),
                               [](const Replay::Event& e) { return e.frame > 20; });
  events->insert(at, drag.begin(), drag.end());
}

Replay Sample() {
  Replay r;
  r.game_version = "v1";
  r.seed = 0xfedcba9876543210ULL;
  r.scene = "Game Map";
  r.start_prefs = R"({"Level":3,"Name":"x"})";
  r.ads_none_ready = true;
  r.ads_auto_close = false;
  r.posing = false;
  r.screen_width = 390 * 3, r.screen_height = 844 * 3, r.pixel_ratio = 3.f;
  // Cut from the middle of a run: the clock as it stood, a load inside the first frame.
  r.start_time = 95.23333333333;
  r.start_frame = 5714;
  r.fixed_accumulator = 1.0 / 60.0 - 1e-12;
  r.fixed_delta_time = 0.025f;
  r.load_in_frame = true;
  r.game_state = R"({"fruitParts":[2,-1,0]})";
  for (int i = 0; i < 500; ++i) r.AddFrame(1.f / 60.f);
  r.AddFrame(0.05f);
  r.AddFrame(1.f / 60.f);
  r.random_states = {1, 0xffffffffffffffffULL};
  r.events = {Pointer(1, PointerKind::kDown, 540.5f, 960.25f),
              Pointer(2, PointerKind::kMove, 100.0625f, 960.25f),
              Pointer(9, PointerKind::kMove, -30.f, 2000.f, 7),  // another finger, off screen
              Pointer(9, PointerKind::kUp, -30.f, 2000.f, 7),
              Pointer(400, PointerKind::kUp, 3000.f, 0.f)};  // a long gap
  AddSteering(&r.events);
  Replay::Event key;
  key.type = Type::kKey, key.frame = 400, key.key = Key::kEnter, key.key_down = true;
  r.events.push_back(key);
  key.key = Key::kA, key.key_down = false, key.frame = 401;
  r.events.push_back(key);
  Replay::Event wheel;
  wheel.type = Type::kWheel, wheel.frame = 402, wheel.y = -2.5f;
  r.events.push_back(wheel);
  Replay::Event screen;
  screen.type = Type::kScreen, screen.frame = 502, screen.x = 844, screen.y = 390;
  screen.pixel_ratio = 2.f;
  r.events.push_back(screen);
  return r;
}

void ExpectSame(const Replay& a, const Replay& b) {
  EXPECT_EQ(a.game_version, b.game_version);
  EXPECT_EQ(a.seed, b.seed);
  EXPECT_EQ(a.scene, b.scene);
  EXPECT_EQ(a.start_prefs, b.start_prefs);
  EXPECT_EQ(a.ads_none_ready, b.ads_none_ready);
  EXPECT_EQ(a.ads_auto_close, b.ads_auto_close);
  EXPECT_EQ(a.posing, b.posing);
  EXPECT_EQ(a.screen_width, b.screen_width);
  EXPECT_EQ(a.screen_height, b.screen_height);
  EXPECT_EQ(a.pixel_ratio, b.pixel_ratio);
  EXPECT_EQ(a.start_time, b.start_time);
  EXPECT_EQ(a.start_frame, b.start_frame);
  EXPECT_EQ(a.fixed_accumulator, b.fixed_accumulator);
  EXPECT_EQ(a.fixed_delta_time, b.fixed_delta_time);
  EXPECT_EQ(a.load_in_frame, b.load_in_frame);
  EXPECT_EQ(a.game_state, b.game_state);
  EXPECT_EQ(a.frames(), b.frames());
  for (uint32_t f = 1; f <= a.frames(); ++f) ASSERT_EQ(a.FrameTime(f), b.FrameTime(f)) << f;
  EXPECT_EQ(a.random_states, b.random_states);
  ASSERT_EQ(a.events.size(), b.events.size());
  for (size_t i = 0; i < a.events.size(); ++i) {
    const Replay::Event &x = a.events[i], &y = b.events[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(x.type, y.type);
    EXPECT_EQ(x.frame, y.frame);
    EXPECT_EQ(x.pointer_kind, y.pointer_kind);
    EXPECT_EQ(x.pointer_id, y.pointer_id);
    EXPECT_EQ(x.key, y.key);
    EXPECT_EQ(x.key_down, y.key_down);
    EXPECT_EQ(x.x, y.x);
    EXPECT_EQ(x.y, y.y);
    EXPECT_EQ(x.pixel_ratio, y.pixel_ratio);
  }
}

TEST(ReplayFormat, RoundTripKeepsEveryFieldAndEvent) {
  const Replay r = Sample();
  EXPECT_EQ(r.frames(), 502u);
  EXPECT_EQ(r.FrameTime(501), 0.05f);
  EXPECT_EQ(r.FrameTime(503), 0.f);
  std::string error;
  std::optional<Replay> back = Replay::Decode(r.Encode(), "v1", &error);
  ASSERT_TRUE(back) << error;
  ExpectSame(r, *back);
  // Any version is accepted when none is asked for.
  EXPECT_TRUE(Replay::Decode(r.Encode(), "", &error)) << error;
}

TEST(ReplayFormat, ASteeringFingerCostsLessThanAByteAFrame) {
  Replay r;
  for (int i = 0; i < 400; ++i) r.AddFrame(1.f / 60.f);
  AddSteering(&r.events);
  const size_t bytes = r.Encode().size();
  EXPECT_LT(bytes, r.events.size());
}

TEST(ReplayFormat, RefusesCutDamagedAndForeignFilesWithOneLine) {
  const std::string bytes = Sample().Encode();
  std::string error;
  // Every cut is refused; none reads as a shorter run.
  for (size_t n = 0; n < bytes.size(); ++n) {
    error.clear();
    ASSERT_FALSE(Replay::Decode(bytes.substr(0, n), "v1", &error)) << n;
    EXPECT_FALSE(error.empty()) << n;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    if (n >= 5 + 3) {
      EXPECT_NE(error.find("cut short"), std::string::npos) << n << ": " << error;
    }
  }
  // Every changed byte past the header is caught by the checksum (or earlier).
  for (size_t i = 8; i < bytes.size(); ++i) {
    std::string bad = bytes;
    bad[i] = char(bad[i] ^ 0x41);
    ASSERT_FALSE(Replay::Decode(bad, "", &error)) << i;
  }
  struct Case {
    std::string bytes;
    std::string version;
    std::string says;
  };
  std::string format = bytes;
  format[4] = 9;
  const Case cases[] = {
      {"{\"not\":\"a replay\"}", "v1", "not a replay"},
      {format, "v1", "format 9"},
      {bytes, "v2", "another version of the game (v1, this is v2)"},
      {bytes + "x", "v1", "bytes after its end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    ASSERT_FALSE(Replay::Decode(c.bytes, c.version, &error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(ReplayFormat, TruncateDropsLaterFramesAndTheirEvents) {
  Replay r = Sample();
  r.Truncate(9);
  EXPECT_EQ(r.frames(), 9u);
  ASSERT_EQ(r.events.size(), 4u);
  EXPECT_EQ(r.events.back().frame, 9u);
  std::string error;
  EXPECT_TRUE(Replay::Decode(r.Encode(), "v1", &error)) << error;
}

// Mixes the pointer and the random source into one number each frame, and starts the scene
// over when the pointer is released: what a run "is" for these tests.
class Mixer : public Component {
 public:
  static inline double total = 0.0;
  static inline int loads = 0;
  // At Start, which comes after the load (a component added by a builder wakes at once).
  void Start() override {
    ++loads;
    total += Random::Value();
  }
  void Update() override {
    if (Input::pointer_held())
      total = total * 1.0001 + Input::pointer_position().x * Random::Value();
    if (Input::pointer_up()) LoadScene("Mix");
  }
};

struct MixResult {
  double total;
  int loads;
};

class ReplaySessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Mixer::total = 0.0, Mixer::loads = 0;
    Prefs::SetBackend(nullptr);
    Screen::SetSize(1080, 1920);
  }
  static void Register(World& world) {
    world.scenes().Register("Mix", [](Scene& s) {
      s.CreateObject("mixer")->AddComponent<Mixer>();
      return true;
    });
  }
  static void Reseed(World& world, uint64_t* next) {
    // As the headless runner does between levels: a new seed at every load.
    world.scenes().on_loaded = [next](Scene&) { Random::Seed((*next)++); };
  }
  // Two presses with a release (and so a reload) between, and a screen turn. `scenes` gets each
  // scene's own recording and the mixer's total when it ended.
  static Replay Record(MixResult* out, std::vector<std::pair<Replay, double>>* scenes = nullptr) {
    World world(WorldOptions{7});
    Register(world);
    uint64_t seed = 100;
    Reseed(world, &seed);
    Prefs::SetInt("Level", 4);
    auto session = ReplaySession::Record(world, "v1", "Mix", 7);
    if (scenes)
      session->on_scene_recorded = [scenes](const Replay& r) {
        scenes->emplace_back(r, Mixer::total);
      };
    EXPECT_TRUE(world.scenes().LoadSceneNow("Mix"));
    InputState& in = world.input();
    for (int f = 0; f < 120; ++f) {
      if (f == 3) in.PushPointer(PointerKind::kDown, 100.3f, 200.f);
      if (f > 3 && f < 40) in.PushPointer(PointerKind::kMove, 100.3f + f * 3.37f, 200.f);
      if (f == 40) in.PushPointer(PointerKind::kUp, 300.f, 200.f);
      if (f == 60) Screen::SetSize(1920, 1080);
      if (f == 70) in.PushPointer(PointerKind::kDown, 5.01f, 9.f, 3);
      if (f == 90) in.PushPointer(PointerKind::kUp, 5.01f, 9.f, 3);
      world.Frame(f == 50 ? 0.04f : 1.f / 60.f);
    }
    *out = {Mixer::total, Mixer::loads};
    if (scenes) scenes->emplace_back(session->scene(), Mixer::total);
    return session->replay();
  }
  // Plays `replay` in a fresh world, as --replay does.
  static std::unique_ptr<ReplaySession> Play(World& world, const Replay& replay) {
    auto store = std::make_unique<MemoryPrefs>();
    std::string error;
    EXPECT_TRUE(ReplaySession::StartPrefs(replay, *store, &error)) << error;
    Prefs::SetBackend(std::move(store));
    ReplaySession::ApplySettings(replay);
    Register(world);
    Mixer::total = 0.0, Mixer::loads = 0;
    auto session = ReplaySession::Play(world, replay);
    EXPECT_TRUE(session->LoadScene());
    return session;
  }
};

TEST_F(ReplaySessionTest, PlaysARecordedRunToTheSameEnd) {
  MixResult recorded;
  const Replay replay = Record(&recorded);
  EXPECT_EQ(recorded.loads, 3);
  EXPECT_EQ(replay.frames(), 120u);
  EXPECT_EQ(replay.random_states.size(), 4u);  // the start and three loads
  std::string error;
  std::optional<Replay> decoded = Replay::Decode(replay.Encode(), "v1", &error);
  ASSERT_TRUE(decoded) << error;

  World world(WorldOptions{99});  // another seed: the replay brings its own states
  auto session = Play(world, *decoded);
  EXPECT_EQ(Prefs::GetInt("Level"), 4);
  EXPECT_EQ(Screen::width(), 1080);
  // Live input while the replay plays is not the player's: it is ignored.
  world.input().PushPointer(PointerKind::kDown, 1, 1);
  int frames = 0;
  while (!session->finished()) {
    world.Frame(session->FrameTime());
    ASSERT_LT(++frames, 1000);
  }
  EXPECT_EQ(frames, 120);
  EXPECT_EQ(Mixer::loads, recorded.loads);
  EXPECT_EQ(Mixer::total, recorded.total);
  EXPECT_EQ(Screen::width(), 1920);  // the turn came back at its frame
  EXPECT_FALSE(session->playing());
  // The run goes on under the player's hand; the replay's own length stays what was played.
  for (int f = 0; f < 5; ++f) world.Frame(1.f / 60.f);
  EXPECT_EQ(session->frame(), 125u);
  EXPECT_EQ(session->played_frames(), 120u);
}

TEST_F(ReplaySessionTest, EachSceneLoadStartsARecordingThatReplaysOnItsOwn) {
  // The mixer's total lives across loads, as the game's carried statics do: the hooks keep it.
  ReplaySession::capture_game_state = [] {
    char text[40];
    std::snprintf(text, sizeof text, "%a", Mixer::total);
    return std::string(text);
  };
  ReplaySession::restore_game_state = [](const std::string& text) {
    Mixer::total = std::strtod(text.c_str(), nullptr);
  };
  struct Unhook {
    ~Unhook() {
      ReplaySession::capture_game_state = nullptr;
      ReplaySession::restore_game_state = nullptr;
    }
  } unhook;
  MixResult recorded;
  std::vector<std::pair<Replay, double>> scenes;
  const Replay whole = Record(&recorded, &scenes);
  ASSERT_EQ(scenes.size(), 3u);  // the first load and two reloads
  uint32_t frames = 0;
  for (const auto& [scene, total] : scenes) frames += scene.frames();
  EXPECT_EQ(frames, whole.frames());
  // The first load came before any frame; a reload the game asks for comes inside the next
  // frame, after its input: that frame is the new scene's first. The first release is at frame
  // 41, so the reload loads in frame 42.
  EXPECT_FALSE(scenes[0].first.load_in_frame);
  EXPECT_TRUE(scenes[1].first.load_in_frame);
  EXPECT_EQ(scenes[1].first.start_frame, 41);
  EXPECT_EQ(scenes[0].first.frames(), 41u);
  for (size_t i = 0; i < scenes.size(); ++i) {
    SCOPED_TRACE(i);
    std::string error;
    std::optional<Replay> decoded = Replay::Decode(scenes[i].first.Encode(), "v1", &error);
    ASSERT_TRUE(decoded) << error;
    World world(WorldOptions{99});
    auto session = Play(world, *decoded);
    while (!session->finished()) world.Frame(session->FrameTime());
    EXPECT_EQ(Mixer::total, scenes[i].second);
    EXPECT_EQ(Mixer::loads, 1);
    EXPECT_EQ(world.clock().frame_count, decoded->start_frame + int64_t(decoded->frames()));
  }
}

TEST_F(ReplaySessionTest, ATapHandsOverAtItsFrameAndTheRecordingGoesOn) {
  MixResult recorded;
  const Replay replay = Record(&recorded);
  World world;
  auto session = Play(world, replay);
  session->take_over_on_touch = true;
  int told = 0;
  session->on_take_over = [&told] { ++told; };
  for (int f = 0; f < 30; ++f) world.Frame(session->FrameTime());
  ASSERT_TRUE(session->playing());
  EXPECT_EQ(session->played_frames(), 30u);
  world.input().PushPointer(PointerKind::kDown, 640.f, 480.f, 5);
  world.Frame(session->FrameTime());
  EXPECT_FALSE(session->playing());
  EXPECT_EQ(told, 1);
  EXPECT_EQ(session->played_frames(), 30u);  // the tap's frame is the player's
  EXPECT_TRUE(Input::pointer_down());
  EXPECT_EQ(Input::pointer_position(), Vec2(640.f, 480.f));
  world.Frame(1.f / 60.f);
  // The run so far: 30 replayed frames, then the player's, down included.
  const Replay& now = session->replay();
  EXPECT_EQ(now.frames(), 32u);
  ASSERT_FALSE(now.events.empty());
  const Replay::Event& last = now.events.back();
  EXPECT_EQ(last.frame, 31u);
  EXPECT_EQ(last.pointer_kind, PointerKind::kDown);
  EXPECT_EQ(last.pointer_id, 5);
  for (const Replay::Event& e : now.events)
    if (e.frame <= 30) {
      EXPECT_NE(e.pointer_id, 5);
    }
}

TEST_F(ReplaySessionTest, OnlyTheLastOfAFingersMovesInOneStepIsKept) {
  World world;
  auto session = ReplaySession::Record(world, "v1", "Mix", 1);
  InputState& in = world.input();
  in.PushPointer(PointerKind::kDown, 10.f, 10.f, 1);
  in.PushPointer(PointerKind::kMove, 20.f, 10.f, 1);
  in.PushPointer(PointerKind::kMove, 30.f, 10.f, 1);
  in.PushPointer(PointerKind::kMove, 40.f, 10.f, 2);  // another finger: kept
  in.PushPointer(PointerKind::kMove, 50.f, 10.f, 1);
  in.PushPointer(PointerKind::kMove, 60.f, 12.f, 1);
  world.Frame(1.f / 60.f);
  EXPECT_EQ(Input::pointer_position(), Vec2(60.f, 12.f));
  std::vector<float> xs;
  for (const Replay::Event& e : session->replay().events) xs.push_back(e.x);
  EXPECT_EQ(xs, (std::vector<float>{10.f, 30.f, 40.f, 60.f}));
}

TEST_F(ReplaySessionTest, RecordingRoundsPositionsBeforeTheGameSeesThem) {
  World world;
  auto session = ReplaySession::Record(world, "v1", "Mix", 1);
  world.input().PushPointer(PointerKind::kDown, 100.3f, 200.97f);
  world.Frame(1.f / 60.f);
  const Vec2 seen = Input::pointer_position();
  EXPECT_EQ(seen, Vec2(QuantisePosition(100.3f), QuantisePosition(200.97f)));
  EXPECT_NE(seen.x, 100.3f);
  ASSERT_EQ(session->replay().events.size(), 1u);
  EXPECT_EQ(session->replay().events[0].x, seen.x);
}

}  // namespace
}  // namespace eng
