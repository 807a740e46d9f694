// The game's pose controllers: figures (crowd, enemies, customers, barista), the finish door,
// moving obstacles and the blender. An object animates when it carries an Animator whose
// `controller` is one of the names below and an AnimatorPoser beside it.
//
// Rigs, found by child name under the animator's object:
//  - "Figure": "Body", "Head", "ArmL", "ArmR", "LegL", "LegR", pivots at the joints, limbs
//    hanging down (-y) at rest, facing +z. Offsets assume a figure about one unit tall.
//    Bools: "Run", "Walk"/"WalkClass", "Attack", "Sit" (whole body); "Drink", "TepsiDolu",
//    "Thief" (arms and head, over the body's motion); "ElSalla" waves once each time it turns
//    true. Triggers: "Jump" (squash, hop, land), "BardakAlma" (reach for a cup), "Boom" and
//    "Size" (body pops). "CycleOffset" shifts the loops' phase, "cycleSpeed" scales their speed.
//  - "Runner": the runner's own animator; its model is the child named kRunnerModel (the seed
//    figure, the runner's child 0). Trigger "Size" pulses the model's scale (about 0.45 s);
//    trigger "Boom" squashes it, bursts it outwards and shrinks it to nothing over
//    kRunnerBoomLength, after which the game switches the model off (a trigger clip that has
//    ended lets the scale rest again, so switch it off before showing it anew).
//  - "Door": a child "Door" that swings about y to kDoorOpenAngle while "Open" is true.
//  - "Obstacle": a child "Moving" that moves while the bool named after the obstacle's kind is
//    true: "Drill" spins about y, "Pendulum" swings about z, "Squash" presses down along -y by
//    kSquashDepth, "Cotter" turns about z, "Sümük" wobbles like jelly.
//  - "Blender": a child "Moving" that rattles while "Shake", pulses while "Blob", and hops on
//    the trigger "Jump".
#pragma once

namespace game_anim {

inline constexpr const char* kFigureController = "Figure";
inline constexpr const char* kRunnerController = "Runner";
inline constexpr const char* kRunnerModel = "SeedFigure";
inline constexpr float kRunnerBoomLength = 0.42f;
inline constexpr const char* kDoorController = "Door";
inline constexpr const char* kObstacleController = "Obstacle";
inline constexpr const char* kBlenderController = "Blender";

// Degrees about the door's y axis when fully open.
inline constexpr float kDoorOpenAngle = 90.f;
// How far the press travels down, in the obstacle's local units.
inline constexpr float kSquashDepth = 1.f;

enum FigureBone { kBody, kHead, kArmL, kArmR, kLegL, kLegR };

void RegisterFigureClips();
void RegisterPropClips();

}  // namespace game_anim

// Registers every controller above; called once at start-up (again is harmless).
void RegisterAnimClips();
