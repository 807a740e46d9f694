// The desktop game as a program, up to the point where it needs a display: flags, exit codes and
// the message when there is no display.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_process.h"

namespace {

using Result = eng::test::ProcessResult;

// `env` clears the display variables so no test ever opens a window.
Result RunDesktop(const std::string& args) {
  return eng::test::RunProcess("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                               std::string(BEACHBLEND_DESKTOP_PATH) + " " + args);
}

TEST(DesktopProgram, BadFlagsPrintUsageAndExitTwo) {
  for (const char* args :
       {"--frobnicate", "--scene", "--scene ''", "--size 540", "--size 10x960", "--size 540x960x2",
        "--seed -1", "--frames 0", "--prefs", "--replay", "--replay r.bbr --scene Demo"}) {
    SCOPED_TRACE(args);
    Result r = RunDesktop(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("usage: beachblend"), std::string::npos) << r.out;
  }
}

TEST(DesktopProgram, HelpExitsZero) {
  Result r = RunDesktop("--help");
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("--size WxH"), std::string::npos) << r.out;
}

TEST(DesktopProgram, NoAdsIsAFlagItKnows) {
  EXPECT_NE(RunDesktop("--help").out.find("--no-ads"), std::string::npos);
  // Accepted: the run goes on to look for a display instead of printing the usage.
  Result r = RunDesktop("--no-ads --scene Demo");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("no display"), std::string::npos) << r.out;
}

TEST(DesktopProgram, WithoutADisplayItSuggestsTheBrowser) {
  Result r = RunDesktop("--scene Demo --size 300x500");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("no display"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("./play --web"), std::string::npos) << r.out;
}

TEST(DesktopProgram, ABadReplayIsSaidBeforeAnythingOpens) {
  Result r = RunDesktop("--replay /nonexistent/last-run.bbr");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("cannot read the replay /nonexistent/last-run.bbr"), std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("no display"), std::string::npos) << r.out;
}

}  // namespace
