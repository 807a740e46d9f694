// Command-line options of the headless runner.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SimOptions {
  std::string scene;
  std::optional<int> frames;
  std::optional<double> seconds;
  uint64_t seed = 1;
  std::string input_file;
  std::string trace_file;
  std::string record_file;    // the run's replay is written here
  std::string record_scenes;  // a folder: each scene's own replay is written there
  std::string replay_file;    // a run to play again instead of a scene
  std::optional<int> levels;  // with --autoplay: whole levels in a row
  std::string prefs_file;
  std::string assets_dir;
  bool dump_prefs = false;
  bool reset_prefs = false;
  bool verbose = false;
  bool autoplay = false;
  bool no_steering = false;
  bool no_ads = false;  // no advert ever becomes ready
  bool help = false;
};

// Parses argv; on a bad flag returns false with a message in *error.
bool ParseSimOptions(const std::vector<std::string>& args, SimOptions* out, std::string* error);
const char* SimUsage();
