// Sky materials for SkySettings and RenderSettings: "Skies/0" sunny, "Skies/1" pastel sunset,
// "Skies/2" turquoise tropical, "Skies/3" soft lilac morning. Each is a "Sky" material with
// "_TopColor", "_HorizonColor", "_BottomColor" and "_SunSize".
#pragma once

#include <memory>

#include "engine/render/material.h"

namespace art {

inline constexpr int kSkyCount = 4;

// The sky registered as "Skies/<index>" (made on first use).
std::shared_ptr<eng::Material> SkyMaterial(int index);
void RegisterSkyMaterials();

}  // namespace art
