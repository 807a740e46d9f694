// Command-line options of the screenshot tool.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ShotOptions {
  std::string scene;
  int frames = 60;
  int width = 540;
  int height = 960;
  std::string out;
  uint64_t seed = 1;
  std::string assets_dir;
  int msaa = 4;
  bool verbose = false;
  bool autoplay = false;
  std::string input_file;  // scripted pointer input, as beachblend-sim takes it
  bool help = false;
};

// Parses argv; on a bad flag returns false with a message in *error.
bool ParseShotOptions(const std::vector<std::string>& args, ShotOptions* out, std::string* error);
const char* ShotUsage();
