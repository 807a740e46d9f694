// The fruit kinds. Their order indexes colours, crowd templates, body meshes and gate pictures;
// their names are also object names (a crowd figure "karpuz", a piece "elma2").
#pragma once

#include <string_view>

enum class Fruits { ananas = 0, armut, cilek, elma, karpuz, limon, mango, muz, seftali, seed };

constexpr int kFruitKindCount = 10;

// A name that is no kind reads as ananas.
Fruits FruitsFromName(std::string_view name);
const char* FruitsName(Fruits f);
