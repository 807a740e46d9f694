// A recording component for asserting the order of hooks and events.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace eng::test {

// Keeps text lines in arrival order so a test can compare a whole sequence at once. Components
// given the same Recorder append "label.Hook" to it as their hooks run, which interleaves their
// lines.
struct Recorder {
  std::vector<std::string> lines;
  void Add(std::string s) { lines.push_back(std::move(s)); }
  void Clear() { lines.clear(); }
  std::string Joined() const {
    std::string out;
    // The separator depends on `out` being empty, so {"a", "b"} gives "a b" and leading empty
    // lines leave no trace.
    for (const auto& l : lines) out += (out.empty() ? "" : " ") + l;
    return out;
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines) n += l == line;
    return n;
  }
};

class RecordingComponent : public Component {
 public:
  RecordingComponent() = default;
  RecordingComponent(Recorder* rec, std::string label) : rec_(rec), label_(std::move(label)) {}
  std::function<void()> on_update;
  std::function<void()> on_start;

  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override {
    Log("Start");
    if (on_start) on_start();
  }
  void Update() override {
    Log("Update");
    // Runs after the log line, so anything the callback records follows "label.Update".
    if (on_update) on_update();
  }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
  void OnApplicationQuit() override { Log("OnApplicationQuit"); }
  void OnTriggerEnter(Collider*) override { Log("OnTriggerEnter"); }
  void OnTriggerExit(Collider*) override { Log("OnTriggerExit"); }

 protected:
  void Log(const char* hook) {
    // A default-constructed component has no recorder: it logs nothing, yet its callbacks still
    // run.
    if (rec_) rec_->Add(label_ + "." + hook);
  }

 private:
  // Not owned; it must outlive the component, since OnDestroy still writes through it.
  Recorder* rec_ = nullptr;
  std::string label_;
};

}  // namespace eng::test
