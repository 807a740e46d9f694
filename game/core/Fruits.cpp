/*
 * Maps fruit kinds to their names and back through one table that must stay in enum order; unknown
 * names and out-of-range values both become ananas.
 */
#include "game/core/Fruits.h"

namespace {
constexpr const char* kNames[kFruitKindCount] = {"ananas", "armut", "cilek", "elma",    "karpuz",
                                                 "limon",  "mango", "muz",   "seftali", "seed"};
}

Fruits FruitsFromName(std::string_view name) {
  for (int i = 0; i < kFruitKindCount; ++i)
    if (name == kNames[i]) return Fruits(i);
  return Fruits::ananas;
}

const char* FruitsName(Fruits f) {
  int i = int(f);
  return i >= 0 && i < kFruitKindCount ? kNames[i] : kNames[0];
}
