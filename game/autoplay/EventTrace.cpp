// EventTrace: one JSON object per line, written as things happen.
#include "game/autoplay/EventTrace.h"

#include <cstdio>
#include <functional>

#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/prefs.h"
#include "engine/world/world.h"
#include "game/cafe/SoundManager2.h"
#include "game/core/HubSlot.h"
#include "game/services/AdManager.h"
#include "game/services/SoundManager.h"
#include "game/services/Vibrator.h"

namespace {

// Passes every call to the store it wraps; writes are also traced while a trace lives.
class TracedPrefs : public eng::PrefsBackend {
 public:
  // Takes sole ownership of the wrapped store, which therefore lives as long as this wrapper.
  explicit TracedPrefs(std::unique_ptr<eng::PrefsBackend> inner) : inner_(std::move(inner)) {}
  std::optional<int> GetInt(std::string_view key) override { return inner_->GetInt(key); }
  std::optional<std::string> GetString(std::string_view key) override {
    return inner_->GetString(key);
  }
  // The inner store is written first, then the trace. The current trace is looked up on every
  // write rather than kept, because the store can outlive it; with no trace the write simply
  // passes through.
  void SetInt(std::string_view key, int value) override {
    inner_->SetInt(key, value);
    if (EventTrace* t = EventTrace::current()) t->PrefInt(key, value);
  }
  void SetString(std::string_view key, std::string_view value) override {
    inner_->SetString(key, value);
    if (EventTrace* t = EventTrace::current()) t->PrefString(key, value);
  }
  bool HasKey(std::string_view key) override { return inner_->HasKey(key); }
  void DeleteAll() override { inner_->DeleteAll(); }
  std::vector<std::pair<std::string, eng::PrefValue>> ListAll() override {
    return inner_->ListAll();
  }
  std::optional<eng::StoredPref> GetStored(std::string_view key) override {
    return inner_->GetStored(key);
  }
  bool Commit(std::string* why) override { return inner_->Commit(why); }
  size_t PendingWrites() const override { return inner_->PendingWrites(); }

 private:
  std::unique_ptr<eng::PrefsBackend> inner_;
};

// Gives an empty string when there is no world or no active scene, so a sound played then still
// gets a complete line.
std::string ActiveSceneName() {
  eng::World* w = eng::World::CurrentOrNull();
  eng::Scene* s = w ? w->active_scene() : nullptr;
  return s ? s->name() : std::string();
}

}  // namespace

// The observers capture nothing and reach the trace through current_, checking it on each call.
// Assigning them replaces any observer set before, which is why only one trace can listen at a
// time.
EventTrace::EventTrace(std::ostream& out) : out_(out) {
  current_ = this;
  hub_detail::raise_observer = [](const char* slot, const std::string& args) {
    if (current_) current_->Hub(slot, args);
  };
  SoundManager::observer = [](int index, bool play) {
    if (current_) current_->Sound(index, play);
  };
  SoundManager2::observer = [](int index, bool play) {
    // Passing the table name keeps index 0 here distinct from index 0 of SoundManager, whose
    // sounds are labelled with the active scene.
    if (current_) current_->Sound(index, play, "cafe");
  };
  Vibrator::observer = [](int64_t ms) {
    if (current_) current_->Vibrate(ms);
  };
  AdManager::observer = [](const char* format, const char* event) {
    if (current_) current_->Ad(format, event);
  };
}

EventTrace::~EventTrace() {
  // Drains the gathered log lines while the stream and the capture are both still usable; the
  // hooks are cleared after that.
  Flush();
  hub_detail::raise_observer = nullptr;
  SoundManager::observer = nullptr;
  SoundManager2::observer = nullptr;
  Vibrator::observer = nullptr;
  AdManager::observer = nullptr;
  if (current_ == this) current_ = nullptr;
  out_.flush();
}

std::unique_ptr<eng::PrefsBackend> EventTrace::WrapPrefs(std::unique_ptr<eng::PrefsBackend> inner) {
  return std::make_unique<TracedPrefs>(std::move(inner));
}

// The new hook holds a copy of the old one and calls it first, so events raised there come before
// the scene line. It goes through current_ instead of this, so once the trace is gone it only
// forwards. Each call adds a layer: watching one world twice writes two lines per load.
void EventTrace::Watch(eng::World& world) {
  std::function<void(eng::Scene&)> before = world.scenes().on_loaded;
  world.scenes().on_loaded = [before](eng::Scene& scene) {
    if (before) before(scene);
    if (current_) current_->Scene(scene.name());
  };
}

void EventTrace::Flush() {
  DrainLog();
  out_.flush();
}

// Opens the JSON object and leaves it open; writers append fields that start with a comma and End
// adds the brace. Frame 9 at 0.13333 s gives {"f":9,"t":0.1333,"ev":"hub". Without a world both
// numbers are 0. The kind is not escaped and the buffer holds 95 characters, so pass short plain
// literals.
std::string EventTrace::BeginRaw(const char* ev) {
  eng::World* w = eng::World::CurrentOrNull();
  char head[96];
  std::snprintf(head, sizeof head, "{\"f\":%lld,\"t\":%.4f,\"ev\":\"%s\"",
                w ? (long long)w->clock().frame_count : 0LL, w ? w->clock().time : 0.0, ev);
  return head;
}

// Draining before the line is opened puts pending log lines ahead of the event that follows them.
std::string EventTrace::Begin(const char* ev) {
  DrainLog();
  return BeginRaw(ev);
}

// Log lines pass through here too, so lines_ counts them as well as events. The stream is not
// flushed per line; Flush and the destructor do that.
void EventTrace::End(std::string& line) {
  line += "}\n";
  out_ << line;
  ++lines_;
}

// Lines are opened with BeginRaw because Begin would call back into this method; draining_ turns
// any nested call into a no-op.
void EventTrace::DrainLog() {
  if (draining_) return;
  draining_ = true;
  for (const eng::LogEntry& e : log_.Take()) {
    // The stamp is taken at the drain: text logged in frame 7 and first drained by an event in
    // frame 9 carries "f":9.
    std::string line = BeginRaw("log");
    line += ",\"level\":";
    line += e.level == eng::LogLevel::kError     ? "\"error\""
            : e.level == eng::LogLevel::kWarning ? "\"warning\""
                                                 : "\"info\"";
    line += ",\"text\":";
    hub_detail::AppendJsonString(line, e.text);
    End(line);
  }
  draining_ = false;
}

void EventTrace::Scene(std::string_view name) {
  std::string line = Begin("scene");
  line += ",\"name\":";
  hub_detail::AppendJsonString(line, name);
  End(line);
}

void EventTrace::Hub(const char* slot, const std::string& args_json) {
  std::string line = Begin("hub");
  line += ",\"slot\":";
  hub_detail::AppendJsonString(line, slot);
  // The arguments are appended as they are, so they must already be valid JSON.
  line += ",\"args\":" + args_json;
  End(line);
}

void EventTrace::PrefInt(std::string_view key, int value) {
  std::string line = Begin("pref");
  line += ",\"key\":";
  hub_detail::AppendJsonString(line, key);
  line += ",\"value\":" + std::to_string(value);
  End(line);
}

void EventTrace::PrefString(std::string_view key, std::string_view value) {
  std::string line = Begin("pref");
  line += ",\"key\":";
  hub_detail::AppendJsonString(line, key);
  line += ",\"value\":";
  hub_detail::AppendJsonString(line, value);
  End(line);
}

void EventTrace::Sound(int index, bool play, std::string_view table) {
  std::string line = Begin("sound");
  line += ",\"scene\":";
  hub_detail::AppendJsonString(line, table.empty() ? ActiveSceneName() : std::string(table));
  line += ",\"index\":" + std::to_string(index) + ",\"play\":" + (play ? "true" : "false");
  End(line);
}

void EventTrace::Vibrate(int64_t ms) {
  std::string line = Begin("vibrate");
  line += ",\"ms\":" + std::to_string(ms);
  End(line);
}

void EventTrace::Ad(const char* format, const char* event) {
  std::string line = Begin("ad");
  // Neither string is escaped here, so both must be free of quotes and backslashes.
  line += ",\"format\":\"" + std::string(format) + "\",\"event\":\"" + event + "\"";
  End(line);
}
