// The desktop game as a program, up to the point where it needs a display: flags, exit codes and
// the message when there is no display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct Result {
  int code = -1;
  std::string out;
};

// `env` clears the display variables so no test ever opens a window.
Result RunDesktop(const std::string& args) {
  std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                    std::string(BEACHBLEND_DESKTOP_PATH) + " " + args + " 2>&1";
  Result r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(DesktopProgram, BadFlagsPrintUsageAndExitTwo) {
  for (const char* args : {"--frobnicate", "--scene", "--scene ''", "--size 540", "--size 10x960",
                           "--size 540x960x2", "--seed -1", "--frames 0", "--prefs"}) {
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

TEST(DesktopProgram, WithoutADisplayItSuggestsTheBrowser) {
  Result r = RunDesktop("--scene Demo --size 300x500");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("no display"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("./play --web"), std::string::npos) << r.out;
}

}  // namespace
