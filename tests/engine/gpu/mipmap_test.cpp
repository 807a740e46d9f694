// The mipmap levels the texture upload makes itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/gpu/gpu_cache.h"

namespace {

using eng::gpu::HalveRgba;

TEST(Mipmaps, EachTexelIsTheRoundedMeanOfItsBlock) {
  // 2x2, one channel per pixel differing so a swapped row or column shows.
  const std::vector<uint8_t> src = {10, 0, 1, 255, 20, 0, 1, 255,  //
                                    30, 0, 1, 0,   41, 0, 0, 0};
  std::vector<uint8_t> out;
  HalveRgba(src.data(), 2, 2, out);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], 25);   // (10 + 20 + 30 + 41 + 2) / 4
  EXPECT_EQ(out[2], 1);    // 0.75 rounds up
  EXPECT_EQ(out[3], 128);  // half transparent
}

TEST(Mipmaps, ThinAndOddPicturesKeepTheirEdges) {
  struct Case {
    int w, h, want_w, want_h;
  };
  for (const Case c : {Case{1, 4, 1, 2}, Case{4, 1, 2, 1}, Case{3, 3, 1, 1}, Case{1, 1, 1, 1}}) {
    std::vector<uint8_t> src(size_t(c.w * c.h) * 4);
    for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i * 7);
    std::vector<uint8_t> out;
    HalveRgba(src.data(), c.w, c.h, out);
    ASSERT_EQ(out.size(), size_t(c.want_w * c.want_h) * 4) << c.w << "x" << c.h;
    // The first texel averages the top-left block, repeating a single row or column.
    const int x1 = c.w > 1 ? 1 : 0, y1 = c.h > 1 ? 1 : 0;
    const auto at = [&](int x, int y) { return unsigned(src[size_t(y * c.w + x) * 4]); };
    EXPECT_EQ(out[0], (at(0, 0) + at(x1, 0) + at(0, y1) + at(x1, y1) + 2) / 4) << c.w << "x" << c.h;
  }
}

}  // namespace
