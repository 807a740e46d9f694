// Props: the cup, a road piece and a gate.
//
// "Art/Cup": root "Cup" with
//   child 0 "Glass"    the recipe glass, switched off: material 0 glass, material 1 its liquid
//   child 1 "PlainCup" the plain cup, switched on: material 0 the cup design (Toon with
//                      "_MainTex", design 0 to start), material 1 its liquid
// Both liquids fill mesh heights -0.5 to 0.5, so "_FillAmount" -0.5 and below is empty and 0.5
// is full; the cup stands on the root's origin, about 0.8 tall.
//
// "Art/Road": root "Road" drawing one straight piece, kRoadWidth wide, from z = 0 to
// kRoadLength, its surface at y = 0, with curbs along both sides.
//
// "Art/Gate": root "Gate" drawing the gate (standing on y = 0, its front facing -z, towards
// the runner): material 0 the frame, material 1 the glassy panel (tinted by colour), material 2
// the juice badge on the top bar (a full Liquid material: set its "_Colour"); child "Label" a
// TextMesh in front of the panel for "+25", "X2" and the like.
#pragma once

#include <memory>

#include "engine/render/mesh.h"

namespace art {

inline constexpr float kCupScale = 0.7f;
inline constexpr float kRoadWidth = 8.f;
inline constexpr float kRoadLength = 10.f;
inline constexpr float kGateWidth = 3.4f;
inline constexpr float kGateHeight = 2.6f;

// Shared meshes ("Art/Meshes/<name>").
std::shared_ptr<eng::Mesh> PlainCupMesh();  // "PlainCup": submesh 0 the cup, 1 the liquid
std::shared_ptr<eng::Mesh> GlassMesh();     // "Glass": submesh 0 the glass, 1 the liquid
std::shared_ptr<eng::Mesh> RoadMesh();      // "Road"
std::shared_ptr<eng::Mesh> GateMesh();      // "Gate": submeshes frame, panel, badge

void RegisterPropModels();

}  // namespace art
