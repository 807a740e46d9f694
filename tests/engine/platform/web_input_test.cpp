// The browser's input conventions turned into ours, checked off the browser: page points to
// buffer pixels, buffer sizes, DOM key codes and wheel deltas.
#include "engine/platform/web_input.h"

#include <gtest/gtest.h>

namespace eng::web {
namespace {

TEST(WebInput, PagePointsBecomeBottomLeftBufferPixels) {
  // A 390 x 844 CSS canvas 20 px from the page's left, drawn at 2x.
  CanvasMetrics m{20.0, 0.0, 390.0, 844.0, 780, 1688};
  const struct {
    double x, y;
    Vec2 px;
  } cases[] = {
      {20.0, 0.0, {0.f, 1688.f}},      // top-left corner
      {410.0, 844.0, {780.f, 0.f}},    // bottom-right corner
      {215.0, 422.0, {390.f, 844.f}},  // centre
      {10.0, 900.0, {-20.f, -112.f}},  // outside stays outside
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    const Vec2 p = m.ToPixels(c.x, c.y);
    EXPECT_FLOAT_EQ(p.x, c.px.x);
    EXPECT_FLOAT_EQ(p.y, c.px.y);
  }
}

TEST(WebInput, BufferIsCssSizeTimesTheCappedPixelRatio) {
  EXPECT_EQ(BufferSide(390.0, EffectivePixelRatio(2.0)), 780);
  EXPECT_EQ(BufferSide(393.0, EffectivePixelRatio(2.75)), 1081);  // rounded, not cut
  EXPECT_EQ(BufferSide(400.0, EffectivePixelRatio(4.0)), 1200);   // capped at 3x
  EXPECT_EQ(BufferSide(0.0, 2.0), 1);
  EXPECT_DOUBLE_EQ(EffectivePixelRatio(0.0), 1.0);
  EXPECT_DOUBLE_EQ(EffectivePixelRatio(-1.0), 1.0);
}

TEST(WebInput, DomCodesMapToKeys) {
  const struct {
    const char* code;
    std::optional<Key> key;
  } cases[] = {
      {"KeyQ", Key::kQ},      {"KeyZ", Key::kZ},         {"Digit0", Key::k0},
      {"Digit9", Key::k9},    {"ArrowLeft", Key::kLeft}, {"ArrowDown", Key::kDown},
      {"Space", Key::kSpace}, {"Escape", Key::kEscape},  {"NumpadEnter", Key::kEnter},
      {"Keyq", std::nullopt}, {"KeyQQ", std::nullopt},   {"Digit", std::nullopt},
      {"F1", std::nullopt},   {"", std::nullopt},        {"Numpad1", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(KeyFromDomCode(c.code), c.key);
  }
}

TEST(WebInput, WheelDeltasBecomeNotchesAwayFromTheUser) {
  EXPECT_FLOAT_EQ(WheelNotches(-100.0, 0), 1.f);  // pixels: scrolling up is away
  EXPECT_FLOAT_EQ(WheelNotches(250.0, 0), -2.5f);
  EXPECT_FLOAT_EQ(WheelNotches(-3.0, 1), 1.f);  // lines
  EXPECT_FLOAT_EQ(WheelNotches(2.0, 2), -2.f);  // pages
}

}  // namespace
}  // namespace eng::web
