// The headless runner as a program: flags, exit codes, and progress kept across runs in a real
// SQLite file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/run_process.h"

namespace {

namespace fs = std::filesystem;

using Result = eng::test::ProcessResult;

Result RunSim(const std::string& args) {
  return eng::test::RunProcess(std::string(BEACHBLEND_SIM_PATH) + " " + args);
}

// Gives each test a directory named after it, so that stores, traces and recordings of different
// tests don't mix.
struct Sim : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("beachblend-sim-test-" +
           std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that ended before TearDown may have left; an old p.db would make the
    // counts of DemoRuns below start too high.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(Sim, BadFlagsPrintUsageAndExitTwo) {
  // The cases cover unknown flags, values that are missing, malformed or out of range, two run
  // lengths at once, autoplay flags without autoplay and the reverse, and a replay combined with a
  // scene, the bot or a store.
  for (const char* args :
       {"--frobnicate", "--scene", "--scene Demo --frames -3",
        "--scene Demo --frames 10 --seconds 2", "--scene Demo --seed x", "",
        "--autoplay --frames 10", "--no-steering --scene Demo", "--levels 3 --scene Demo",
        "--autoplay --levels 0", "--autoplay --levels 2x", "--autoplay --trace", "--replay",
        "--replay r.bbr --scene Demo", "--replay r.bbr --autoplay", "--replay r.bbr --prefs p.db",
        "--scene Demo --record", "--scene Demo --prefs ''"}) {
    SCOPED_TRACE(args);
    Result r = RunSim(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("usage: beachblend-sim"), std::string::npos);
  }
  Result help = RunSim("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--dump-prefs"), std::string::npos);
}

TEST_F(Sim, TraceFileStartsWithTheSceneAndHoldsOneObjectPerLine) {
  fs::path trace = dir / "t.jsonl";
  Result r = RunSim("--prefs " + (dir / "p.db").string() +
                    " --reset-prefs --scene Demo --frames 30 --trace " + trace.string());
  ASSERT_EQ(r.code, 0) << r.out;
  std::ifstream in(trace);
  std::string first, line;
  ASSERT_TRUE(std::getline(in, first));
  // Searching backwards from position 0 can match only at the start of the line, so this is a
  // prefix test.
  EXPECT_EQ(first.rfind(R"({"f":0,"t":0.0000,"ev":"scene","name":"Demo"})", 0), 0u) << first;
  int prefs = 0;
  while (std::getline(in, line)) {
    EXPECT_EQ(line.front(), '{');
    EXPECT_EQ(line.back(), '}');
    // The comparison adds 0 or 1 per line. The store starts empty, so the counter must be written
    // as 1, and in one line only over the 30 frames.
    prefs += line.find(R"("ev":"pref","key":"DemoRuns","value":1)") != std::string::npos;
  }
  EXPECT_EQ(prefs, 1);
  // The directory "no" is never made, so the trace cannot be opened. That is a failure of the run,
  // code 1, not a usage error, code 2.
  Result bad = RunSim("--scene Demo --frames 1 --trace " + (dir / "no" / "t.jsonl").string());
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.out.find("cannot write the trace file"), std::string::npos) << bad.out;
}

TEST_F(Sim, NoAdsFlagLeavesEveryAdvertUnready) {
  std::string prefs = "--prefs " + (dir / "p.db").string();
  Result off = RunSim(prefs + " --scene Demo --frames 2 --no-ads");
  ASSERT_EQ(off.code, 0) << off.out;
  EXPECT_NE(off.out.find("adverts: none ready"), std::string::npos) << off.out;
  // The same command without the flag: the message must go away, which ties it to --no-ads and not
  // to the scene.
  Result on = RunSim(prefs + " --scene Demo --frames 2");
  ASSERT_EQ(on.code, 0) << on.out;
  EXPECT_EQ(on.out.find("adverts: none ready"), std::string::npos) << on.out;
  EXPECT_NE(RunSim("--help").out.find("--no-ads"), std::string::npos);
}

TEST_F(Sim, StoredProgressSurvivesTwoRunsAndCanBeReset) {
  std::string prefs = "--prefs " + (dir / "p.db").string();
  Result first = RunSim(prefs + " --scene Demo --frames 10 --dump-prefs");
  ASSERT_EQ(first.code, 0) << first.out;
  EXPECT_NE(first.out.find("\"DemoRuns\":1"), std::string::npos) << first.out;
  // The second process can reach 2 only by reading the 1 that the first one left in the file.
  Result second = RunSim(prefs + " --scene Demo --frames 10 --dump-prefs");
  ASSERT_EQ(second.code, 0) << second.out;
  EXPECT_NE(second.out.find("\"DemoRuns\":2"), std::string::npos) << second.out;
  // No scene is named here: resetting and dumping are enough for a valid run, whereas an empty
  // command line is a usage error.
  Result reset = RunSim(prefs + " --reset-prefs --dump-prefs");
  EXPECT_EQ(reset.code, 0);
  EXPECT_NE(reset.out.find("{}"), std::string::npos) << reset.out;
}

TEST_F(Sim, GarbagePrefsFileIsMovedAsideAndTheRunGoesOn) {
  fs::path db = dir / "p.db";
  // The temporary stream is closed at the end of this statement, so the words are in the file
  // before the runner opens it.
  std::ofstream(db) << "this is not a database, just some words that fill a page";
  Result r = RunSim("--prefs " + db.string() + " --scene Demo --frames 5 --dump-prefs");
  ASSERT_EQ(r.code, 0) << r.out;
  // A count of 1 shows that the run went on with an empty store and could write to it.
  EXPECT_NE(r.out.find("\"DemoRuns\":1"), std::string::npos) << r.out;
  int aside = 0;
  for (const auto& e : fs::directory_iterator(dir))
    aside += e.path().filename().string().rfind("p.db.corrupt-", 0) == 0;
  // The garbage is kept under a new name, once, and not deleted. Only the prefix is compared
  // because the rest of the name is left open.
  EXPECT_EQ(aside, 1);
  EXPECT_NE(r.out.find("warning"), std::string::npos);
}

TEST_F(Sim, DemoShowsTimedCallSequenceTweenAndTrigger) {
  // The run must last long enough for the slowest of these events, such as the third Ping and the
  // tween's way back.
  Result r = RunSim("--prefs " + (dir / "p.db").string() + " --scene Demo --seconds 4");
  ASSERT_EQ(r.code, 0) << r.out;
  for (const char* line :
       {"timed call Ping 3 of 3", "sequence Blink: done", "tween arrived", "tween back home",
        "trigger: Runner entered Gate", "trigger: Runner left Gate"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

TEST_F(Sim, UnknownSceneAndBadInputScriptFailClearly) {
  std::string prefs = "--prefs " + (dir / "p.db").string();
  Result r = RunSim(prefs + " --scene Nowhere --frames 1");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("no scene named Nowhere"), std::string::npos) << r.out;
  std::ofstream(dir / "in.txt") << "0.5 down 10 10\n0.7 jump 1 2\n";
  r = RunSim(prefs + " --scene Demo --frames 1 --input " + (dir / "in.txt").string());
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("line 2"), std::string::npos) << r.out;
}

TEST_F(Sim, AutoplayPlaysTheFirstChapterOrLosesWithoutSteering) {
  // Both runs reset the store; without that the second would start from the progress the first had
  // won. With the same seed too, steering is the only difference between them.
  std::string prefs = "--prefs " + (dir / "p.db").string() + " --reset-prefs";
  Result won = RunSim(prefs + " --autoplay --seed 1");
  EXPECT_EQ(won.code, 0) << won.out;
  EXPECT_NE(won.out.find("chapter 2 reached"), std::string::npos) << won.out;
  EXPECT_NE(won.out.find("cups handed over"), std::string::npos) << won.out;
  Result lost = RunSim(prefs + " --autoplay --no-steering --seed 1");
  // Code 3 sets a lost game apart from a failed run, 1, and a usage error, 2.
  EXPECT_EQ(lost.code, 3) << lost.out;
  EXPECT_NE(lost.out.find("autoplay: lost"), std::string::npos) << lost.out;
}

std::string ReadAll(const fs::path& path) {
  // Binary mode keeps every byte as stored, which the byte-for-byte comparisons need. A file that
  // cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Four levels lead to a café visit: the replay of the whole run, on a store of its own, writes
// the recorded run's trace byte for byte, and leaves the stored progress file alone. Each scene's
// own recording, replayed in a process of its own, writes its piece of that trace.
TEST_F(Sim, ReplayOfLevelsAndACafeVisitWritesTheSameTrace) {
  const fs::path a = dir / "a.jsonl", b = dir / "b.jsonl", run = dir / "run.bbr";
  const fs::path scenes = dir / "scenes";
  // One run writes all three outputs, so the trace, the whole recording and the recordings per
  // scene describe the same play.
  Result rec = RunSim("--prefs " + (dir / "p.db").string() +
                      " --reset-prefs --autoplay --levels 4 --seed 5 --trace " + a.string() +
                      " --record " + run.string() + " --record-scenes " + scenes.string());
  ASSERT_EQ(rec.code, 0) << rec.out;
  // Without a café visit the run would not cover the change of scene this test is about, so it
  // stops here.
  ASSERT_NE(rec.out.find("cafe visit 1"), std::string::npos) << rec.out;
  Result again = RunSim("--replay " + run.string() + " --trace " + b.string());
  ASSERT_EQ(again.code, 0) << again.out;
  const std::string want = ReadAll(a), got = ReadAll(b);
  EXPECT_NE(want.find(R"("ev":"scene","name":"Beach")"), std::string::npos);
  // Four levels finished from a reset store bring Level to 5, so the trace reaches the end of the
  // run.
  EXPECT_NE(want.find(R"("key":"Level","value":5)"), std::string::npos);
  // Compared as a bool so that a failure prints the offset of the first difference and not two
  // whole traces. With "abcd" and "abxd" the offset is 2; if one trace is a prefix of the other,
  // it is the shorter length.
  EXPECT_TRUE(want == got)
      << "the traces part at byte "
      << std::mismatch(want.begin(), want.end(), got.begin(), got.end()).first - want.begin();

  std::vector<fs::path> files;
  for (const fs::directory_entry& e : fs::directory_iterator(scenes)) files.push_back(e.path());
  // Directory order is unspecified. The two-digit number at the front of each name makes sorting
  // by name give the order of the scenes.
  std::sort(files.begin(), files.end());
  size_t loads = 0;
  // Counts the scene loads in the trace; the step past each hit lets the search find the next one.
  // There must be one recording per load.
  for (size_t at = 0; (at = want.find(R"("ev":"scene")", at)) != std::string::npos; ++at) ++loads;
  ASSERT_EQ(files.size(), loads);
  EXPECT_EQ(files[4].filename(), "05-Beach.bbr");
  // Neither is the run's first scene, so each replay has to begin from the middle of the run. The
  // second of them is the café.
  for (const fs::path& file : {files[1], files[4]}) {
    SCOPED_TRACE(file.filename().string());
    const fs::path c = dir / "c.jsonl";
    Result one = RunSim("--replay " + file.string() + " --trace " + c.string());
    ASSERT_EQ(one.code, 0) << one.out;
    const std::string piece = ReadAll(c);
    EXPECT_NE(piece.find(R"("ev":"scene")"), std::string::npos);
    // An empty or very short piece would be found in almost any trace, so the size gives the
    // search below its meaning.
    EXPECT_GT(piece.size(), 1000u);
    EXPECT_NE(want.find(piece), std::string::npos) << "not a piece of the whole run's trace";
  }
}

TEST_F(Sim, CutOrForeignReplayIsRefusedInOneLine) {
  const fs::path run = dir / "run.bbr";
  // A real recording serves as the base, so that the cut and foreign cases each differ from a good
  // file in one respect.
  ASSERT_EQ(RunSim("--prefs " + (dir / "p.db").string() + " --scene Demo --frames 30 --record " +
                   run.string())
                .code,
            0);
  const std::string bytes = ReadAll(run);
  ASSERT_GT(bytes.size(), 30u);
  struct Case {
    std::string bytes, says;
  };
  std::string foreign = bytes;
  // Flipping the lowest bit always yields a different character, whatever the version is: '0'
  // becomes '1' and '1' becomes '0'.
  foreign[6] = char(foreign[6] ^ 1);  // the first letter of the game version
  const Case cases[] = {{bytes.substr(0, bytes.size() / 2), "cut short"},
                        {"hello", "not a replay"},
                        {foreign, "another version of the game"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    // Opening for output empties the file first, so nothing of the previous case is left behind a
    // shorter one.
    std::ofstream(dir / "bad.bbr", std::ios::binary) << c.bytes;
    Result r = RunSim("--replay " + (dir / "bad.bbr").string());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    // One newline means one line of output: the reason alone, with no usage text or second message
    // after it.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  }
  Result missing = RunSim("--replay " + (dir / "none.bbr").string());
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.out.find("cannot read the replay"), std::string::npos) << missing.out;
}

}  // namespace
