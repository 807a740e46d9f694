// The event trace: what each kind of event writes, in the order things happened, and that it
// leaves the game alone once it goes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/ads.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "game/autoplay/EventTrace.h"
#include "game/core/Common.h"
#include "game/services/AdManager.h"
#include "game/services/SoundManager.h"
#include "game/services/Vibrator.h"
#include "tests/support/game_fixture.h"

namespace {

using Json = nlohmann::json;

// Expects one complete JSON value per line. A malformed or blank line makes parse throw, which
// fails the calling test; empty text gives an empty list.
std::vector<Json> Parse(const std::string& text) {
  std::vector<Json> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
  return out;
}

// Takes what the hub hands out, so its slots have a handler to reach.
class Listener : public eng::Component {
 public:
  void Screen(int) {}
  void Glass(eng::GameObject*) {}
  void Chapter(ChapterInfo) {}
};

struct Trace : game_test::GameTest {
  std::ostringstream out;
  Listener* listener = nullptr;
  void SetUp() override {
    // Preference writes reach the trace through this wrapper, which is installed before a trace
    // exists and stays after it is gone. It must therefore pass values on to the memory store at
    // all times.
    eng::Prefs::SetBackend(EventTrace::WrapPrefs(std::make_unique<eng::MemoryPrefs>()));
    listener = scene->CreateObject("Listener")->AddComponent<Listener>();
    Common::OnGecisUIOpen.Assign(listener, &Listener::Screen);
    Common::OnAddGlass.Assign(listener, &Listener::Glass);
    Common::OnChapterCompleted.Append(listener, &Listener::Chapter);
  }
};

TEST_F(Trace, EachEventWritesOneLineWithFrameTimeAndItsFields) {
  world.scenes().Register("Other", [](eng::Scene& s) {
    s.CreateObject("Thing", nullptr, true);
    return true;
  });
  // Moves the frame count on first, so a trace that always wrote the starting frame would fail the
  // check on "f".
  world.Run(3);
  std::vector<Json> lines;
  {
    // Declared before the trace, so it is destroyed after it and the two captures unwind in
    // reverse order.
    eng::LogCapture quiet;  // the error below goes to the trace, not the terminal
    EventTrace trace(out);
    trace.Watch(world);
    eng::GameObject* cup = scene->CreateObject("Cup 7");
    eng::GameObject* line = scene->CreateObject("Finish \"Line\"");
    Common::OnGecisUIOpen(2);
    Common::OnAddGlass(cup);
    // Covers both forms of an object field: a transform is written as its object's name, with the
    // quotes escaped in the JSON, and a null one as null.
    Common::OnChapterCompleted(ChapterInfo(3, line->transform(), nullptr));
    eng::Prefs::SetInt("Money", 30);
    eng::Prefs::SetString("Raftakiler", R"({"list":[1,0,2,0]})");
    SoundManager::Play(RunnerSound::kCoinClinks, true);
    Vibrator::Vibrate(100);
    eng::Log::Error("Seslerin Bu indexi Bos :5");
    world.Frame(1.f / 60.f);
    ASSERT_TRUE(world.scenes().LoadSceneNow("Other"));
    EXPECT_EQ(quiet.entries().size(), 0u) << "the trace's own capture takes the lines";
    // Flushed before the stream is read, so that the text and the line count can be compared.
    trace.Flush();
    lines = Parse(out.str());
    EXPECT_EQ(trace.lines(), int64_t(lines.size()));
  }
  // Stops the test here on a wrong count, since the checks below index up to lines[8].
  ASSERT_EQ(lines.size(), 9u) << out.str();
  for (const Json& l : lines) {
    // The scene loads after a frame; the log line is gathered with it.
    const bool after_frame = l["ev"] == "scene" || l["ev"] == "log";
    // If the count is N while the first seven events fire, world.Frame makes it N + 1. Those seven
    // lines carry N, and the scene line N + 1. The log call also happened at N, but its line is
    // only written with the scene event, so it carries N + 1 too.
    EXPECT_EQ(l["f"], world.clock().frame_count - (after_frame ? 0 : 1)) << l;
    EXPECT_TRUE(l["t"].is_number()) << l;
  }
  EXPECT_EQ(lines[0]["ev"], "hub");
  EXPECT_EQ(lines[0]["slot"], "OnGecisUIOpen");
  EXPECT_EQ(lines[0]["args"], Json::array({2}));
  EXPECT_EQ(lines[1]["args"], Json::array({"Cup 7"}));
  EXPECT_EQ(
      lines[2]["args"][0],
      (Json{{"_chapterIndex", 3}, {"_target", "Finish \"Line\""}, {"_cameraTarget", nullptr}}));
  // Compares the whole object, so an extra or missing field fails. The frame and time are copied
  // from the line itself because they are checked in the loop above.
  EXPECT_EQ(lines[3], (Json{{"f", lines[3]["f"]},
                            {"t", lines[3]["t"]},
                            {"ev", "pref"},
                            {"key", "Money"},
                            {"value", 30}}));
  EXPECT_EQ(lines[4]["value"], R"({"list":[1,0,2,0]})");
  EXPECT_EQ(lines[5]["ev"], "sound");
  EXPECT_EQ(lines[5]["scene"], "Test");
  EXPECT_EQ(lines[5]["index"], 6);
  EXPECT_EQ(lines[5]["play"], true);
  EXPECT_EQ(lines[6]["ev"], "vibrate");
  EXPECT_EQ(lines[6]["ms"], 100);
  // A log line waits for the next event, and comes before it.
  EXPECT_EQ(lines[7]["ev"], "log");
  EXPECT_EQ(lines[7]["level"], "error");
  EXPECT_EQ(lines[7]["text"], "Seslerin Bu indexi Bos :5");
  EXPECT_EQ(lines[8]["ev"], "scene");
  EXPECT_EQ(lines[8]["name"], "Other");
}

TEST_F(Trace, AnEmptySlotWritesNoHubLineAndAGoneTraceWritesNothing) {
  {
    EventTrace trace(out);
    Common::OnGecisUIOpen.Clear();
    // The slot throws when it has no handler, and the trace must not record a call that reached
    // nobody.
    EXPECT_THROW(Common::OnGecisUIOpen(1), EmptySlot);
    trace.Flush();
  }
  EXPECT_EQ(out.str(), "");
  // The handler from SetUp is still bound, so this call goes through without throwing; only the
  // trace is gone.
  Common::OnAddGlass(nullptr);
  eng::Prefs::SetInt("Money", 5);
  SoundManager::Play(RunnerSound::kCoinClinks, true);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(eng::Prefs::GetInt("Money"), 5);
}

TEST_F(Trace, AnInterstitialIsRequestedShownAndClosed) {
  eng::AdNetworkSettings s = eng::AdNetwork::settings();
  // With a short countdown and automatic closing, the advert ends within the 30 frames run below
  // without a tap.
  s.countdown_seconds = 0.1f;
  s.auto_close = true;
  s.none_ready = false;
  eng::AdNetwork::Configure(s);
  auto* ads = scene->CreateObject("Ads")->AddComponent<AdManager>();
  // Created before the first frames run, so the banner that the manager requests during them is
  // recorded.
  EventTrace trace(out);
  world.Run(2);
  bool closed = false;
  ads->GecisReklamiCagir([&] { closed = true; });
  world.Run(30);
  ASSERT_TRUE(closed);
  bool at_once = false;
  ads->GecisReklamiCagir([&] { at_once = true; });  // shown once per scene: runs at once
  // No frame runs between the call and this check, so the callback must have run inside the call
  // itself.
  EXPECT_TRUE(at_once);
  trace.Flush();
  std::vector<std::string> events;
  for (const Json& l : Parse(out.str()))
    if (l["ev"] == "ad")
      events.push_back(l["format"].get<std::string>() + " " + l["event"].get<std::string>());
  // The second call still writes "interstitial requested", but no shown or closed line follows it,
  // because its callback ran without an advert.
  EXPECT_EQ(events, (std::vector<std::string>{"banner requested", "banner shown",
                                              "interstitial requested", "interstitial shown",
                                              "interstitial closed", "interstitial requested"}));
}

}  // namespace
