// Road hazards and helpers: the moving obstacles, the ramp and the spike strip.
//
// Every model stands on y = 0, centred on x = 0 and z = 0, its front facing -z (the runner).
//
// "Art/Obstacle/<Static|Drill|Pendulum|Squash|Cotter|Sumuk>": root named after the kind, with
//   - an Animator (controller "Obstacle", one bool named after the kind, false: "Drill",
//     "Pendulum", "Squash", "Cotter", "Sümük") and an AnimatorPoser; none on Static;
//   - child "Moving", the part the controller moves (Static's block sits in it too);
//   - a trigger BoxCollider on the root over the space the dangerous part sweeps (a collider
//     on "Moving" would report its contacts to "Moving", not to the root where the game's
//     component sits).
//   Drill: the root draws the cage, so fitting the root's box to the root's mesh keeps it over
//   the bits; "Moving" holds "Bit0".."Bit2", each drawing "Art/Meshes/DrillBit/0" to start.
//   Squash: child "Base" is the striped plate under the press.
// "Art/Ramp": a wedge kRampWidth wide, kRampLength long (rising along +z), kRampHeight high,
//   with a trigger BoxCollider over it.
// "Art/Hazard": a spike strip kHazardWidth by kHazardDepth with a trigger BoxCollider.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/render/mesh.h"
#include "engine/scene/game_object.h"
#include "game/art/geometry.h"
#include "game/art/palette.h"

namespace art {

inline constexpr float kRampWidth = 3.f;
inline constexpr float kRampLength = 4.f;
inline constexpr float kRampHeight = 1.f;
inline constexpr float kHazardWidth = 3.f;
inline constexpr float kHazardDepth = 1.f;
inline constexpr int kDrillBitCount = 3;
inline constexpr int kDrillBitShapes = 3;

namespace colors {
inline constexpr Color kMetal = Rgb(186, 196, 210);
inline constexpr Color kMetalDark = Rgb(104, 112, 132);
inline constexpr Color kHazardYellow = Rgb(255, 204, 40);
inline constexpr Color kDanger = Rgb(242, 70, 84);
inline constexpr Color kSlime = Rgb(128, 222, 70);
}  // namespace colors

// The obstacle kinds by prefab name ("Static" ... "Sumuk") and their animator bools.
struct ObstacleKind {
  const char* name;
  const char* bool_name;  // empty for Static
};
const std::vector<ObstacleKind>& ObstacleKinds();

// "Art/Meshes/DrillBit/<shape>": a bit standing on y = 0, about 1.3 tall.
std::shared_ptr<eng::Mesh> DrillBitMesh(int shape);

// A rectangle (x from -w/2 to w/2, y from 0 to h) cut into diagonal bands of `band` width in
// two alternating colours, extruded `depth` along z: hazard paint.
Geometry StripedPanel(float w, float h, float depth, float band, const Color& a, const Color& b);

// An Animator with `controller` and the given parameters, plus the AnimatorPoser that plays it.
eng::Animator* AddAnimator(eng::GameObject* on, const std::string& controller,
                           std::vector<eng::AnimatorParameter> parameters);
eng::AnimatorParameter BoolParameter(const std::string& name);
eng::AnimatorParameter TriggerParameter(const std::string& name);

void RegisterHazardModels();

}  // namespace art
