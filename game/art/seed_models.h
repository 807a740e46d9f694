// The seed stage runner: "Art/SeedFigure", a chunky figure about 1.6 units tall on the "Figure"
// rig, whose head, torso and legs are swapped to a fruit's as the runner picks pieces up.
//
//   SeedFigure        feet on y = 0, facing +z
//     Body            pivot at the hips; SkinnedMeshRenderer "Body" draws the torso
//       Head          pivot at the head's centre; SkinnedMeshRenderer "Head"
//       ArmL, ArmR    shoulders, arms hanging down -y (plain MeshRenderers, never swapped)
//     LegL, LegR      hip joints (pivots only)
//     Legs            SkinnedMeshRenderer with bones [LegL, LegR]: submesh 0 the left leg,
//                     submesh 1 the right, each drawn at its bone
//
// Pivot conventions every kind's part mesh keeps, so a swap of shared_mesh alone fits:
//  - Head: bounds centred on the origin, at most kSeedHeadSize across.
//  - Torso: x and z centred, bottom at kSeedTorsoBottom (just under the hips), at most
//    kSeedTorsoSize across and tall.
//  - Legs: each submesh in its bone's space, hip at the origin, sole at -kSeedHipHeight.
#pragma once

#include <memory>
#include <string>

#include "engine/render/mesh.h"
#include "game/core/Fruits.h"

namespace art {

inline constexpr float kSeedHipHeight = 0.42f;
inline constexpr float kSeedHeadSize = 0.72f;
inline constexpr float kSeedTorsoSize = 0.54f;
inline constexpr float kSeedTorsoBottom = -0.06f;

enum class SeedPart { kHead, kTorso, kLegs };

// "Art/Meshes/Seed/<Head|Torso|Legs>/<kind name>".
std::string SeedMeshPath(SeedPart part, Fruits kind);
// That mesh, built and registered on first use.
std::shared_ptr<eng::Mesh> SeedMesh(SeedPart part, Fruits kind);

// Registers every Seed mesh and the "Art/SeedFigure" prefab (starting with the seed meshes).
void RegisterSeedModels();

}  // namespace art
