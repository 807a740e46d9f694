/*
 * Turns a caught exception into one log line without letting a second one escape, since both
 * functions are noexcept.
 */
#include "engine/core/boundary.h"

#include <exception>

namespace eng {

void LogCurrentFault(std::string_view where) noexcept {
  try {
    std::string what = "unknown fault";
    try {
      // Rethrowing recovers the exception's type; with none being handled, this would terminate
      // the program.
      throw;
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    std::string line;
    line.reserve(where.size() + what.size() + 2);
    line.append(where).append(": ").append(what);
    Log::Error(line);
  } catch (...) {
  }
}

// A null owner leaves just the hook name as the label.
void ReportHookFault(const Object* owner, const char* hook) noexcept {
  try {
    LogCurrentFault(owner ? owner->HookLabel(hook) : std::string(hook));
  } catch (...) {
  }
}

}  // namespace eng
