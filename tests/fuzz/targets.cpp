// The fuzz targets over the readers of outside data: scene and prefab files, stored values,
// input scripts and prefs files.
#include "tests/fuzz/targets.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/input/scripted_input.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "engine/storage/sqlite_prefs.h"
#include "engine/storage/web_prefs.h"
#include "engine/world/world.h"
#include "game/core/SavedProgress.h"
#include "game/game_types.h"

namespace fuzz {
namespace {

// Feeds arbitrary bytes to the readers of scenes, prefabs, stored values, input scripts and prefs
// files. Mostly a target passes by simply returning, and only the script target judges what was
// parsed. The targets share process-wide state, namely one world and the current prefs backend, so
// the prefs targets install a backend of their own and clear it before returning.
std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// One world for every input: building one per input would spend the time on set-up.
eng::World& FuzzWorld() {
  // Built on the first call, with the game types registered before the world exists. The pointer
  // is never deleted, so no world destructor runs at process exit.
  static eng::World* world = [] {
    RegisterGameTypes();
    return new eng::World();
  }();
  return *world;
}

}  // namespace

void SceneJson(const uint8_t* data, size_t size) {
  eng::LogCapture quiet;
  eng::World& world = FuzzWorld();
  const std::string text(Text(data, size));
  {
    // The inner block destroys this scene before the same text is tried again as a prefab.
    eng::Scene scene("Fuzz", true);
    eng::LoadSceneJson(text, "fuzz.json", scene, /*wake=*/false);
  }
  eng::Scene& templates = world.scenes().templates();
  // A loaded root lives in the shared world's templates scene, so it is destroyed and flushed
  // here; otherwise prefabs would pile up from one input to the next.
  if (eng::GameObject* root = eng::LoadPrefabJson(text, "fuzz.json", templates)) {
    templates.Destroy(root);
    templates.FlushDestroyed();
  }
}

void IntList(const uint8_t* data, size_t size) {
  eng::LogCapture quiet;
  const std::string text(Text(data, size));
  // A fresh in-memory backend for each input, so no value left by an earlier one can affect the
  // result.
  eng::Prefs::SetBackend(std::make_unique<eng::MemoryPrefs>());
  for (const SavedProgress::Rule& rule : SavedProgress::Rules()) {
    eng::Prefs::SetString(rule.key, text);
    SavedProgress::ReadIntList(rule.key);
    SavedProgress::ReadInt(rule.key);
  }
  eng::WebPrefs::Decode(text);
  eng::Prefs::SetBackend(nullptr);
}

void InputScript(const uint8_t* data, size_t size) {
  std::string error;
  std::optional<eng::ScriptedInput> script = eng::ScriptedInput::Parse(Text(data, size), &error);
  if (!script) return;
  // Parsed events are finite and in time order, which the replay relies on.
  double last = 0;
  for (const eng::ScriptedEvent& e : script->events()) {
    // Negating >= makes a NaN time trap as well, since every comparison with NaN is false. Equal
    // times pass, and a negative first time fails because last starts at 0.
    if (!(e.time >= last) || !std::isfinite(e.position.x) || !std::isfinite(e.position.y))
      __builtin_trap();
    last = e.time;
  }
}

void PrefsOpen(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  eng::LogCapture quiet;
  // The process id keeps fuzz processes running side by side out of each other's directory.
  static const fs::path dir =
      fs::temp_directory_path() / ("beachblend-fuzz-prefs-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "prefs.db";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // SQLite opens the file.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  {
    eng::Prefs::SetBackend(std::make_unique<eng::SqlitePrefs>(file));
    for (const SavedProgress::Rule& rule : SavedProgress::Rules()) {
      SavedProgress::ReadInt(rule.key);
      SavedProgress::ReadIntList(rule.key);
    }
    eng::Prefs::DumpJson();
    eng::Prefs::SetInt("Level", 2);
    eng::Prefs::Commit();
    // The backend is dropped before the directory holding its file is removed.
    eng::Prefs::SetBackend(nullptr);
  }
  fs::remove_all(dir);
}

}  // namespace fuzz
