/*
 * Sends each line to the innermost capture, if there is one, and then to the terminal unless that
 * capture silences it. Captures form a stack linked through outer_, with g_capture at its top. One
 * mutex covers writing a line, pushing or popping a capture and taking its entries.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

namespace eng {
namespace {
LogCapture* g_capture = nullptr;
bool g_echo_info = false;
// Lines may come from another thread (the analytics start-up's completion).
std::mutex g_mutex;
}  // namespace

void LogWrite(LogLevel level, std::string_view text) {
  std::lock_guard<std::mutex> lock(g_mutex);
  bool to_terminal = true;
  if (g_capture) {
    // Just the innermost capture stores the line; the captures outside it don't receive a copy.
    g_capture->entries_.push_back({level, std::string(text)});
    to_terminal = !g_capture->silence_;
  }
  if (!to_terminal) return;
  if (level == LogLevel::kInfo) {
    if (g_echo_info) std::fprintf(stdout, "%.*s\n", int(text.size()), text.data());
    return;
  }
  const char* prefix = level == LogLevel::kWarning ? "warning: " : "error: ";
  // A string_view need not end in a null character, so the length is passed as the precision.
  std::fprintf(stderr, "%s%.*s\n", prefix, int(text.size()), text.data());
}

namespace Log {
void Info(std::string_view text) {
  if (!g_capture && !g_echo_info) return;
  LogWrite(LogLevel::kInfo, text);
}
void Warning(std::string_view text) { LogWrite(LogLevel::kWarning, text); }
void Error(std::string_view text) { LogWrite(LogLevel::kError, text); }
void SetEchoInfo(bool echo) { g_echo_info = echo; }
}  // namespace Log

LogCapture::LogCapture(bool silence) : silence_(silence) {
  std::lock_guard<std::mutex> lock(g_mutex);
  outer_ = g_capture;
  g_capture = this;
}
// Captures must end in the reverse order of their creation, as nested locals do, because this
// restores the pointer saved at construction.
LogCapture::~LogCapture() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_capture = outer_;
}

std::vector<LogEntry> LogCapture::Take() {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::vector<LogEntry> out;
  out.swap(entries_);
  return out;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const auto& e : entries_) n += e.level == level;
  return n;
}

int LogCapture::Count(LogLevel level, std::string_view part) const {
  int n = 0;
  for (const auto& e : entries_) n += e.level == level && e.text.find(part) != std::string::npos;
  return n;
}

bool LogCapture::Contains(std::string_view part) const {
  for (const auto& e : entries_)
    if (e.text.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace eng
