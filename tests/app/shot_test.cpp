// The screenshot tool as a program: flags, exit codes and the PNG it writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/run_process.h"

namespace {

namespace fs = std::filesystem;

using Result = eng::test::ProcessResult;

// Built beside the headless runner.
std::string ShotPath() {
  // The macro names the runner's binary, so its parent directory is where this program is
  // expected.
  return (fs::path(BEACHBLEND_SIM_PATH).parent_path() / "beachblend-shot").string();
}

Result RunShot(const std::string& args) { return eng::test::RunProcess(ShotPath() + " " + args); }

// Width and height from a PNG's header chunk; 0, 0 when the file is not a PNG.
std::pair<uint32_t, uint32_t> PngSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // 24 bytes reach just past the size: 8 of signature, 4 of chunk length, 4 of chunk type, then 4
  // each for width and height.
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // A missing file or one shorter than 24 bytes leaves the stream failed, so it too comes back as
  // 0, 0.
  if (!in || std::memcmp(h, kSignature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0)
    return {0, 0};
  // PNG numbers are big-endian: bytes 0, 0, 0, 48 give 48. Widening each byte before the shift
  // keeps a high first byte out of an int's sign bit.
  auto be32 = [&](int at) {
    return uint32_t(h[at]) << 24 | uint32_t(h[at + 1]) << 16 | uint32_t(h[at + 2]) << 8 |
           uint32_t(h[at + 3]);
  };
  return {be32(16), be32(20)};
}

TEST(Shot, BadFlagsPrintUsageAndExitTwo) {
  // The first three lack a required flag; the others add one bad value or an unknown flag to a
  // command line that has both.
  for (const char* args :
       {"", "--scene Demo", "--out x.png", "--scene Demo --out x.png --size 100",
        "--scene Demo --out x.png --size 0x10", "--scene Demo --out x.png --frames 0",
        "--scene Demo --out x.png --msaa lots", "--scene Demo --out x.png --frobnicate"}) {
    SCOPED_TRACE(args);
    Result r = RunShot(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("usage: beachblend-shot"), std::string::npos);
  }
  EXPECT_EQ(RunShot("--help").code, 0);
}

TEST(Shot, WritesTheLastFrameAsAPngOfTheAskedSize) {
  fs::path out =
      fs::temp_directory_path() / ("beachblend-shot-test-" + std::to_string(::getpid()) + ".png");
  // A picture left under the same process id could otherwise pass for this run's output.
  fs::remove(out);
  Result r = RunShot("--scene Demo --frames 3 --size 48x80 --msaa 0 --out " + out.string());
  // Only this message together with code 1 skips the test; any other failure goes on to the checks
  // below.
  if (r.code == 1 && r.out.find("no GPU context") != std::string::npos)
    GTEST_SKIP() << "no EGL context can be made on this machine: " << r.out;
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("frame 3 of scene Demo"), std::string::npos) << r.out;
  // The sides differ, so swapped width and height would be caught.
  EXPECT_EQ(PngSize(out), std::make_pair(48u, 80u));
  fs::remove(out);

  // The picture was just removed, so finding none afterwards shows that the failed run wrote
  // nothing.
  Result missing = RunShot("--scene NoSuchScene --frames 1 --out " + out.string());
  EXPECT_EQ(missing.code, 1);
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace
