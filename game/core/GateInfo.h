// What the seed and count gates hand to the fruit runner; copied on every call.
#pragma once

#include <string>

struct SeedGateInfo {
  std::string name;  // "positive" or "negative"
  int value = 0;
};

struct CountGateInfo {
  bool multipy = false;
  std::string name;  // the gate's fruit kind
  int value = 0;
  int fruit = 0;  // Fruits value, filled in from name when the gate is passed
};
