// The stand-in analytics start-up: the completion step runs on another thread with the status.
#include "engine/services/analytics.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>

namespace eng {
namespace {

// Checks the simulated dependency check behind AnalyticsApp: its callback must run off the calling
// thread, receive the configured status and finish before the task object is gone. The status and
// the check duration are process-wide settings, so each test sets what it needs before starting a
// task and puts it back afterwards. The callbacks write to atomics on the test's stack, which are
// read only after Wait or the task's destructor has returned.
class AnalyticsStartUp : public ::testing::Test {
 protected:
  void TearDown() override { AnalyticsApp::set_simulated_status(DependencyStatus::kAvailable); }
};

TEST_F(AnalyticsStartUp, CompletionRunsOnAnotherThreadWithTheStatus) {
  AnalyticsApp::set_simulated_status(DependencyStatus::kUnavailableMissing);
  std::atomic<bool> other_thread{false};
  std::atomic<int> status{-1};
  const std::thread::id main_id = std::this_thread::get_id();
  DependencyTask task = AnalyticsApp::CheckAndFixDependenciesAsync([&](DependencyStatus s) {
    // The thread ids are compared inside the callback, since only there does get_id name the
    // thread that runs it.
    other_thread = std::this_thread::get_id() != main_id;
    status = int(s);
  });
  task.Wait();
  task.Wait();  // harmless twice
  EXPECT_TRUE(other_thread);
  EXPECT_EQ(status, int(DependencyStatus::kUnavailableMissing));
}

TEST_F(AnalyticsStartUp, DroppingTheTaskWaitsForTheStep) {
  // A 20 ms check leaves the step likely still pending when the task goes out of scope, so the
  // destructor has something to wait for. TearDown resets only the status, hence the explicit
  // return to 5 below.
  AnalyticsApp::set_check_milliseconds(20);
  std::atomic<bool> ran{false};
  {
    DependencyTask task = AnalyticsApp::CheckAndFixDependenciesAsync([&](auto) { ran = true; });
  }
  AnalyticsApp::set_check_milliseconds(5);
  EXPECT_TRUE(ran);
}

TEST(DependencyStatusNames, EveryStatusHasItsOwnName) {
  const DependencyStatus kAll[] = {DependencyStatus::kAvailable,
                                   DependencyStatus::kUnavailableDisabled,
                                   DependencyStatus::kUnavailableInvalid,
                                   DependencyStatus::kUnavailableMissing,
                                   DependencyStatus::kUnavailablePermission,
                                   DependencyStatus::kUnavailableUpdating,
                                   DependencyStatus::kUnavailableOther};
  // A set drops duplicates, so two statuses sharing a name would leave fewer than the array's
  // seven entries.
  std::set<std::string> names;
  for (DependencyStatus s : kAll) names.insert(DependencyStatusName(s));
  EXPECT_EQ(names.size(), std::size(kAll));
  EXPECT_STREQ(DependencyStatusName(DependencyStatus::kAvailable), "Available");
}

}  // namespace
}  // namespace eng
