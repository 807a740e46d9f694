#include "engine/core/boundary.h"

namespace eng {

void LogFault(std::string_view where, std::string_view what) {
  std::string line;
  line.reserve(where.size() + what.size() + 2);
  line.append(where).append(": ").append(what);
  Log::Error(line);
}

void ReportHookFault(const Object* owner, const char* hook, const char* what) noexcept {
  try {
    LogFault(owner ? owner->HookLabel(hook) : std::string(hook), what);
  } catch (...) {
  }
}

}  // namespace eng
