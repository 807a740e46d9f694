// Stand-in analytics start-up: the dependency check on a worker thread.
#include "engine/services/analytics.h"

#include <atomic>
#include <chrono>

#include "engine/core/boundary.h"

namespace eng {
namespace {

// Simulates a dependency check that takes a set time and reports a set status. Both values are
// atomics, so the setters may be called from any thread. Each check copies them when it starts,
// sleeps on its own thread and passes the status to the completion step; the returned
// DependencyTask owns that thread and joins it.
std::atomic<DependencyStatus> g_status{DependencyStatus::kAvailable};
std::atomic<int> g_check_ms{5};

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::kAvailable:
      return "Available";
    case DependencyStatus::kUnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::kUnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::kUnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::kUnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::kUnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::kUnavailableOther:
      return "UnavailableOther";
  }
  // Reached only by a value outside the enum, such as one made by a cast. Having no default label
  // lets compilers warn when a new status lacks a case.
  return "UnavailableOther";
}

DependencyTask& DependencyTask::operator=(DependencyTask&& other) noexcept {
  if (this != &other) {
    // Assigning over a std::thread that is still joinable terminates the program, so the old check
    // is finished first. This can block for the rest of its delay.
    Wait();
    worker_ = std::move(other.worker_);
  }
  return *this;
}

void DependencyTask::Wait() {
  // An empty or already joined task returns at once. The id test keeps a completion step from
  // trying to join its own thread.
  if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
}

DependencyTask AnalyticsApp::CheckAndFixDependenciesAsync(Completion on_done) {
  // Read once here, so a later change of the simulated status affects the next check, not this
  // one.
  const DependencyStatus status = g_status.load();
  const int ms = g_check_ms.load();
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // The browser build has no threads: the check completes before the call returns, at once.
  (void)ms;
  if (on_done) Guarded("analytics start-up", [&] { on_done(status); });
  return DependencyTask();
#else
  // The step is moved into the thread's closure, so it does not depend on the caller's copy
  // staying alive.
  return DependencyTask(std::thread([status, ms, on_done = std::move(on_done)] {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    if (on_done) Guarded("analytics start-up", [&] { on_done(status); });
  }));
#endif
}

AnalyticsApp* AnalyticsApp::DefaultInstance() {
  static AnalyticsApp app;
  return &app;
}

void AnalyticsApp::set_simulated_status(DependencyStatus status) { g_status = status; }
void AnalyticsApp::set_check_milliseconds(int ms) { g_check_ms = ms; }

}  // namespace eng
