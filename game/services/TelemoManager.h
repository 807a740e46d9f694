// TelemoManager: starts the analytics library when its scene loads. The dependency check ends on
// a worker thread; its completion step only stores the app instance or logs the failure.
#pragma once

#include <atomic>

#include "engine/scene/component.h"
#include "engine/services/analytics.h"

class TelemoManager : public eng::Component {
 public:
  void Awake() override;
  void OnDestroy() override;

  // Null until the check reports the library available. Safe to read from any thread.
  eng::AnalyticsApp* app() const { return app_.load(); }
  // Blocks until the completion step has run (tests, shutdown).
  void WaitForStartUp() { task_.Wait(); }

 private:
  std::atomic<eng::AnalyticsApp*> app_{nullptr};
  eng::DependencyTask task_;  // joined before the component's memory goes
};
