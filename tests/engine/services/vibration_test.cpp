// Vibration requests: recorded on desktop, coalesced so per-frame requests cannot flood.
#include "engine/services/vibration.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

class VibrationTest : public ::testing::Test {
 protected:
  void SetUp() override { Vibration::Reset(); }
  void TearDown() override { Vibration::Reset(); }
};

TEST_F(VibrationTest, SpacedRequestsAreAllSent) {
  Vibration::Request(100, 0.0);
  Vibration::Request(100, 0.5);
  EXPECT_EQ(Vibration::sent(), (std::vector<int64_t>{100, 100}));
  EXPECT_EQ(Vibration::requested_count(), 2);
}

TEST_F(VibrationTest, OneMillisecondEveryFrameIsThinnedToTheGap) {
  for (int frame = 0; frame < 60; ++frame) Vibration::Request(1, frame / 60.0);
  EXPECT_EQ(Vibration::requested_count(), 60);
  // One second at a 0.05 s gap: about 20 device calls, never one per frame.
  EXPECT_LE(Vibration::sent().size(), 21u);
  EXPECT_GE(Vibration::sent().size(), 15u);
}

TEST_F(VibrationTest, LongHitRightAfterABuzzStillGoesThrough) {
  Vibration::Request(1, 0.0);
  Vibration::Request(100, 0.01);
  Vibration::Request(100, 0.02);  // ends only 10 ms later than the one sent: merged
  EXPECT_EQ(Vibration::sent(), (std::vector<int64_t>{1, 100}));
}

}  // namespace
}  // namespace eng
