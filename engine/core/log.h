// Engine log: info, warning and error lines. Cheap when nobody listens, because the game logs
// some lines per enemy per frame. Safe to call from any thread. Tests capture lines with
// LogCapture (read its entries on the thread that made it, once writers are done).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { kInfo, kWarning, kError };

struct LogEntry {
  LogLevel level;
  std::string text;
};

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
// Info lines go to stdout only when echo is on (the headless runner turns it on with --verbose).
// Warnings and errors always go to stderr unless a capture is silencing them.
void SetEchoInfo(bool echo);
}  // namespace Log

// Collects every line logged while it lives. Captures nest; the innermost one decides whether
// lines still reach the terminal.
class LogCapture {
 public:
  explicit LogCapture(bool silence = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& entries() const { return entries_; }
  int Count(LogLevel level) const;
  // Number of lines of that level whose text contains `part`.
  int Count(LogLevel level, std::string_view part) const;
  bool Contains(std::string_view part) const;
  void Clear() { entries_.clear(); }
  // The lines so far, taken out under the log's lock: for a capture read while other threads may
  // still write (an event trace).
  std::vector<LogEntry> Take();

 private:
  friend void LogWrite(LogLevel, std::string_view);
  std::vector<LogEntry> entries_;
  bool silence_;
  LogCapture* outer_;
};

void LogWrite(LogLevel level, std::string_view text);

}  // namespace eng
