// Command-line options of the desktop game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct DesktopOptions {
  std::string scene = "Game Map";
  bool scene_given = false;
  std::string prefs_file;
  int width = 540;
  int height = 960;
  uint64_t seed = 1;
  std::optional<int> frames;  // quit after this many frames (checks and measurements)
  bool no_ads = false;        // no advert ever becomes ready
  bool size_given = false;
  std::string replay_file;  // a recorded run to play in the window
  bool help = false;
};

// Parses argv; on a bad flag returns false with a message in *error.
bool ParseDesktopOptions(const std::vector<std::string>& args, DesktopOptions* out,
                         std::string* error);
const char* DesktopUsage();
