// Stand-in analytics: an app instance whose start-up checks its dependencies on a worker thread,
// as a real analytics library does. It records nothing and sends nothing.
//
// CheckAndFixDependenciesAsync runs the check on its own thread and then calls the completion
// step on that same thread; the step must only touch thread-safe state (atomics, the log).
// The returned task joins the thread when destroyed, so an owner that dies first waits for the
// (short) check instead of leaving a step running against freed memory. The browser build has
// no threads: there the step runs on the caller's thread before the call returns.
#pragma once

#include <functional>
#include <thread>

namespace eng {

enum class DependencyStatus {
  kAvailable,
  kUnavailableDisabled,
  kUnavailableInvalid,
  kUnavailableMissing,
  kUnavailablePermission,
  kUnavailableUpdating,
  kUnavailableOther,
};

const char* DependencyStatusName(DependencyStatus status);

class DependencyTask {
 public:
  DependencyTask() = default;
  explicit DependencyTask(std::thread worker) : worker_(std::move(worker)) {}
  DependencyTask(DependencyTask&&) = default;
  DependencyTask& operator=(DependencyTask&& other) noexcept;
  ~DependencyTask() { Wait(); }
  // Blocks until the completion step has run. Safe to call twice.
  void Wait();

 private:
  std::thread worker_;
};

class AnalyticsApp {
 public:
  using Completion = std::function<void(DependencyStatus)>;
  static DependencyTask CheckAndFixDependenciesAsync(Completion on_done);
  static AnalyticsApp* DefaultInstance();

  // What the next checks report, and how long they take (tests and the "not ready" setting).
  static void set_simulated_status(DependencyStatus status);
  static void set_check_milliseconds(int ms);
};

}  // namespace eng
