// EventTrace: the record of a run that tests, bug reports and replays read. While it lives it
// writes one JSON object per line for every scene load, hub event raise, stored write, sound,
// vibration, advert step and log line, each with the frame ("f") and the game time ("t") it
// happened at:
//
//   {"f":1,"t":0.0000,"ev":"scene","name":"Game Map"}
//   {"f":9,"t":0.1333,"ev":"hub","slot":"OnChapterCompleted","args":[{"_chapterIndex":0,...}]}
//   {"f":9,"t":0.1333,"ev":"pref","key":"Level","value":2}
//   {"f":9,"t":0.1333,"ev":"sound","scene":"Game Map","index":14,"play":true}
//   {"f":9,"t":0.1333,"ev":"sound","scene":"cafe","index":0,"play":true}
//   {"f":9,"t":0.1333,"ev":"vibrate","ms":100}
//   {"f":9,"t":0.1333,"ev":"ad","format":"interstitial","event":"shown"}
//   {"f":9,"t":0.1333,"ev":"log","level":"error","text":"..."}
//
// Stored writes are seen through the prefs backend it wraps (WrapPrefs), scene loads through the
// world's scene manager (Watch); the rest through the game's observers. Log lines are gathered
// and written before the next event, so theirs is the frame they were gathered in. One trace at
// a time.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace eng {
class PrefsBackend;
class World;
}  // namespace eng

class EventTrace {
 public:
  explicit EventTrace(std::ostream& out);
  ~EventTrace();
  EventTrace(const EventTrace&) = delete;
  EventTrace& operator=(const EventTrace&) = delete;

  // The store to install with eng::Prefs::SetBackend: `inner`, with every write traced while a
  // trace lives.
  static std::unique_ptr<eng::PrefsBackend> WrapPrefs(std::unique_ptr<eng::PrefsBackend> inner);
  // Traces the scene loads of `world` from now on (chaining a scene-load hook already set).
  void Watch(eng::World& world);
  // Writes the log lines gathered so far (at the end of a run).
  void Flush();

  int64_t lines() const { return lines_; }

  // The writers, also for events a runner notes itself.
  void Scene(std::string_view name);
  void Hub(const char* slot, const std::string& args_json);
  void PrefInt(std::string_view key, int value);
  void PrefString(std::string_view key, std::string_view value);
  // `table` names the sound table ("cafe"); empty: the active scene's name (the runner's).
  void Sound(int index, bool play, std::string_view table = {});
  void Vibrate(int64_t ms);
  void Ad(const char* format, const char* event);

  static EventTrace* current() { return current_; }

 private:
  // Starts a line with the frame, the time and the event kind, after any pending log lines.
  std::string Begin(const char* ev);
  std::string BeginRaw(const char* ev);
  void End(std::string& line);
  void DrainLog();

  static inline EventTrace* current_ = nullptr;
  std::ostream& out_;
  eng::LogCapture log_{/*silence=*/false};
  int64_t lines_ = 0;
  bool draining_ = false;
};
