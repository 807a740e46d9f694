// End-of-road set pieces: the big blender and the finish arch.
//
// "Art/Blender": root "Blender" standing on y = 0, front facing -z, about kBlenderHeight tall.
//   The root draws the motor base and carries an Animator (controller "Blender": bools "Shake",
//   "Blob", trigger "Jump") with its AnimatorPoser. Children:
//   - "Moving": the jar, what the controller shakes. "Moving/SmoothieAxis/Smoothie" is what the
//     game spins about its local z, which points up the jar; its child "Liquid" draws the juice
//     with a Liquid material ("_Colour", "_FillAmount" over the mesh's -0.5 (empty) .. 0.5
//     (full), "_WobbleX", "_WobbleZ"), scaled so that range fills the jar; empty to start. Its
//     other child "Blade" turns with it at the jar's floor.
//   - "Mouth": the jar's open top, where fruit flies in.
//   - "Spout": the tap's end on the +x side, where juice comes out.
//   - "CupRow": on the ground under the spout, where the first cup lands; the row goes on
//     along +z.
//   - "CamMarch", "CamZoom", "CamPour", "CamHand": camera poses (look along their forward) for
//     the march to the blender, the blending, the pouring and the hand-over.
//   Mouth, Spout, CupRow and the camera marks are the root's own children, so the jar's shake
//   never moves them.
// "Art/FinishLine": root "FinishLine", an arch across the whole road (kRoadWidth) with a
//   checkered banner. Child 0 "Confetti": an inactive burst (a ParticleSystem with coloured
//   children) that plays each time it is switched on and switches itself off when done.
#pragma once

namespace art {

inline constexpr float kBlenderHeight = 6.f;
inline constexpr float kFinishHeight = 3.4f;

void RegisterBlenderModels();

}  // namespace art
