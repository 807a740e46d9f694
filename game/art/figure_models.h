// Figures: chibi crowd figures whose body is a fruit, and the stick-man enemy. Both share one
// rig so the same pose clips drive them:
//
//   <root>            feet on y = 0, facing +z, about one unit tall (the enemy a little taller)
//     Body            pivot at the hips; draws the torso (the fruit)
//       Head          pivot where the head turns (the fruit's centre); face, stem, crown
//       ArmL, ArmR    pivots at the shoulders, the arm hanging down -y; L on -x, R on +x
//     LegL, LegR      pivots at the hip joints, the leg hanging down -y
//
// Legs hang beside the body rather than under it, so a body squash or lean leaves them planted.
//
// The bones are empty pivots: the root's SkinnedMeshRenderer draws all six parts as one posed
// instance (one bone index per vertex, kRigBones order), with coarser stand-ins for the sizes a
// crowd is seen at.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/game_object.h"
#include "game/art/geometry.h"
#include "game/core/Fruits.h"

namespace art {

inline constexpr const char* kRigBones[] = {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"};

// One kind's figure: its parts in their pivots' spaces ("Art/Meshes/Figure/<kind>/Body",
// ".../Head", ".../Arm", ".../Leg"; both arms are the same mesh, both legs too), where the pivots
// sit, and the posed mesh every copy draws (".../Posed", stand-ins ".../Posed/Lod1" and on).
struct FigureParts {
  std::shared_ptr<eng::Mesh> body, head, arm, leg;
  std::shared_ptr<eng::Mesh> posed;
  std::shared_ptr<eng::Material> body_material;  // the others share the vertex-colour one
  eng::Vec3 hip_at{0.f};                         // Body, in the root's space
  eng::Vec3 head_at{0.f};                        // Head, in Body's space
  // ArmL and ArmR, in Body's space (a lopsided body has them at different distances).
  eng::Vec3 arm_l_at{0.f};
  eng::Vec3 arm_r_at{0.f};
  eng::Vec3 leg_at{0.f};  // LegR, in the root's space (LegL mirrored in x)
};
const FigureParts& FigurePartsOf(Fruits kind);
const FigureParts& EnemyParts();
// The second enemy type: broad, helmeted, thick-limbed ("Art/Meshes/EnemyBrute/...").
const FigureParts& EnemyBruteParts();

// Dot eyes with a highlight, blush and a smile on the +z side of `surface`, which must be
// centred on the origin and about 0.6 across (the face's features are sized for that).
Geometry FigureFace(const Geometry& surface, float eye_height, float spread);

// Prefabs: "Art/Figure/<kind name>" for every kind, "Art/Figure" (the apple figure) and
// "Art/Enemy" (the stick-man) and "Art/EnemyBrute"; "Art/Thief", the stack road's cup thief,
// whose rig also has "Body/ArmR/Hand", where a stolen cup is held.
void RegisterFigureModels();

class ModelBuilder;
// Registers a prefab of `p`'s rig at `path` (the layout above). `hand` adds a "Hand" pivot at the
// right hand, under "ArmR", for holding things; `on_hand`, when given, fills it.
void RegisterRig(const std::string& path, const std::string& root_name, const FigureParts& p,
                 bool hand = false,
                 std::function<void(ModelBuilder&, eng::GameObject*)> on_hand = nullptr);

}  // namespace art
