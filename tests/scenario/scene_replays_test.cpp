// Per-scene recordings: an eight-level run of the bot, each scene load starting a recording of
// its own, and every one of them replayed alone, in a fresh world on a store of its own, to
// exactly its slice of the whole run's trace (frames and times included). A scene that inherits
// anything its recording does not carry (the clock, a fixed step's phase, a static the game keeps
// across scenes) drifts from its slice somewhere along its level.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/replay/replay.h"
#include "engine/replay/replay_session.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "engine/world/world.h"
#include "game/autoplay/Autoplay.h"
#include "game/autoplay/EventTrace.h"
#include "game/core/Common.h"
#include "game/game_types.h"
#include "support/fresh_game.h"

namespace {

constexpr char kVersion[] = "scene-replays";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

long long FrameOf(const std::string& line) { return std::stoll(line.substr(5)); }  // {"f":N,

// The original trace's lines that `r` covers: its frames, and for a scene loaded before its
// first frame, what that load wrote (from its "scene" line on).
std::vector<std::string> Slice(const std::vector<std::string>& trace, const eng::Replay& r) {
  const long long first = r.start_frame + 1, last = r.start_frame + r.frames();
  std::vector<std::string> out;
  bool loaded = r.load_in_frame;
  for (const std::string& line : trace) {
    const long long f = FrameOf(line);
    if (!loaded && f == r.start_frame && line.find("\"ev\":\"scene\"") != std::string::npos)
      loaded = true;
    if ((loaded && f == r.start_frame && !r.load_in_frame) || (f >= first && f <= last))
      out.push_back(line);
  }
  return out;
}

// Plays `r` as `beachblend-sim --replay` does and returns its trace.
std::vector<std::string> Replayed(const eng::Replay& r) {
  std::ostringstream out;
  FreshGameState fresh;
  auto store = std::make_unique<eng::MemoryPrefs>();
  std::string error;
  EXPECT_TRUE(eng::ReplaySession::StartPrefs(r, *store, &error)) << error;
  eng::ReplaySession::ApplySettings(r);
  EventTrace trace(out);
  eng::Prefs::SetBackend(EventTrace::WrapPrefs(std::move(store)));
  RegisterGameTypes();
  eng::World world(eng::WorldOptions{r.seed});
  eng::RegisterSceneFiles(world.scenes());
  trace.Watch(world);
  {
    auto session = eng::ReplaySession::Play(world, r);
    EXPECT_TRUE(session->LoadScene());
    while (!session->finished() && !world.quit_requested()) world.Frame(session->FrameTime());
    if (!world.quit_requested()) world.Quit();
  }
  trace.Flush();
  return Lines(out.str());
}

TEST(SceneReplays, EveryLevelOfAnEightLevelRunReplaysAloneToItsSliceOfTheTrace) {
  std::vector<eng::Replay> scenes;
  std::ostringstream out;
  {
    FreshGame game(1);
    EventTrace trace(out);
    eng::Prefs::SetBackend(EventTrace::WrapPrefs(std::make_unique<eng::MemoryPrefs>()));
    trace.Watch(game.world());
    auto session = eng::ReplaySession::Record(game.world(), kVersion, "Game Map", 1);
    session->on_scene_recorded = [&scenes](const eng::Replay& r) { scenes.push_back(r); };
    LevelsOptions options;
    options.levels = 8;
    options.seed = 1;
    options.shop = true;  // as beachblend-sim --levels plays them
    const std::vector<LevelResult> played = PlayLevels(game.world(), options);
    ASSERT_EQ(played.size(), 8u);
    scenes.push_back(session->scene());
    session.reset();
    trace.Flush();
  }
  const std::vector<std::string> trace = Lines(out.str());

  // One row per scene load: the levels ("Game Map") and the café visits between them.
  int level = 0, cafe = 0;
  for (const eng::Replay& r : scenes) {
    const bool is_level = r.scene == "Game Map";
    const std::string name =
        is_level ? "level " + std::to_string(++level) : r.scene + " " + std::to_string(++cafe);
    SCOPED_TRACE(name + " from frame " + std::to_string(r.start_frame));
    std::string error;
    const std::optional<eng::Replay> decoded = eng::Replay::Decode(r.Encode(), kVersion, &error);
    ASSERT_TRUE(decoded) << error;
    const std::vector<std::string> want = Slice(trace, r);
    const std::vector<std::string> got = Replayed(*decoded);
    ASSERT_FALSE(want.empty());
    size_t same = 0;
    while (same < want.size() && same < got.size() && want[same] == got[same]) ++same;
    EXPECT_EQ(same, want.size()) << "first difference at line " << same << " of " << want.size()
                                 << ":\n  run:    " << (same < want.size() ? want[same] : "(end)")
                                 << "\n  replay: " << (same < got.size() ? got[same] : "(end)");
    EXPECT_EQ(got.size(), want.size());
  }
  EXPECT_GE(level, 8);
  EXPECT_GE(cafe, 1);
}

}  // namespace
