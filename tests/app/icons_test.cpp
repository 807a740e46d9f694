// The browser build's home-screen icons as beachblend-icons paints them: each file at its size,
// the maskable ones opaque to every edge, the plain ones with transparent rounded corners, and
// a picture rather than a flat square.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/support/run_process.h"

namespace {

namespace fs = std::filesystem;

TEST(WebIcons, EachIconHasItsSizeShapeAndAPicture) {
  const fs::path dir = fs::temp_directory_path() / "beachblend-icons-test";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string program = fs::path(BEACHBLEND_SIM_PATH).parent_path() / "beachblend-icons";
  eng::test::ProcessResult r = eng::test::RunProcess(program + " " + dir.string());
  ASSERT_EQ(r.code, 0) << r.out;
  struct Want {
    const char* file;
    int size;
    bool maskable;
  };
  for (const Want& w :
       {Want{"icon-192.png", 192, false}, Want{"icon-512.png", 512, false},
        Want{"icon-maskable-512.png", 512, true}, Want{"apple-touch-icon.png", 180, true}}) {
    SCOPED_TRACE(w.file);
    int width = 0, height = 0, channels = 0;
    stbi_uc* px = stbi_load((dir / w.file).c_str(), &width, &height, &channels, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(width, w.size);
    EXPECT_EQ(height, w.size);
    auto alpha = [&](int x, int y) { return px[(y * width + x) * 4 + 3]; };
    EXPECT_EQ(alpha(width / 2, height / 2), 255);
    EXPECT_EQ(alpha(0, 0), w.maskable ? 255 : 0);
    EXPECT_EQ(alpha(width - 1, height - 1), w.maskable ? 255 : 0);
    EXPECT_EQ(alpha(width / 2, 0), 255);  // the square reaches the edge between the corners
    std::set<int> colours;
    for (int i = 0; i < width * height; i += 97)
      colours.insert((px[i * 4] >> 4) << 8 | (px[i * 4 + 1] >> 4) << 4 | px[i * 4 + 2] >> 4);
    EXPECT_GT(colours.size(), 20u);
    stbi_image_free(px);
  }
  EXPECT_EQ(eng::test::RunProcess(program).code, 2);
  fs::remove_all(dir);
}

}  // namespace
