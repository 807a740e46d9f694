// TelemoManager: the analytics start-up and its completion step.
#include "game/services/TelemoManager.h"

#include <string>

#include "engine/core/log.h"

void TelemoManager::Awake() {
  task_ = eng::AnalyticsApp::CheckAndFixDependenciesAsync([this](eng::DependencyStatus status) {
    if (status == eng::DependencyStatus::kAvailable) {
      app_ = eng::AnalyticsApp::DefaultInstance();
    } else {
      eng::Log::Error(std::string("Could not resolve all analytics dependencies: ") +
                      eng::DependencyStatusName(status));
    }
  });
}

// The completion step writes app_ through the captured this, so destruction waits for it;
// otherwise the step could run on a component that is already gone.
void TelemoManager::OnDestroy() { task_.Wait(); }
