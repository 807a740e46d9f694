// The stack chapter's models: the cups of each recipe with their garnishes, the cocktail gates
// and their effects, the cup hazards, the thief's stand, the roadside boards and the café door.
//
// Every model stands on y = 0, its front facing -z (the runner, who walks along +z).
//
// "Art/Cup/<recipe>" (0..2): root "Cup" with
//   child 0 "Glass"    the recipe's glass, switched off: material 0 glass, 1 its liquid (full
//                      of the recipe's own drink until a juice gate colours it), 2 trim
//   child 1 "PlainCup" the plain cup, switched on: material 0 the cup design (Toon with
//                      "_MainTex"), material 1 its liquid
//   Under each of the two, one switched-off garnish per garnish kind, in kGarnishNames order
//   ("Star" .. "Pipe"); each draws its own mesh, so the game can give the slice, umbrella and
//   straw garnishes another shape. Garnishes on the glass sit where that recipe puts them (on
//   the cream for recipes 0 and 2, on the ice for recipe 1).
//   The three glasses differ in outline and colour: 0 a pink sundae tulip on a stem, 1 a tall
//   aqua highball, 2 a squat yellow jar with a handle.
//   Liquids fill mesh heights -0.5 (empty) to 0.5 (full), as in "Art/Cup".
//
// Shapes the game swaps in (all in the garnish's own space, its origin where it sits):
//   "Art/Meshes/Garnish/Slice<i>", "Art/Meshes/Garnish/Umbrella<i>", "Art/Meshes/Garnish/Straw<i>"
//   (i 0..2), and the cut-fruit gate bodies "Art/Meshes/StackGate/CutFruit<i>".
//
// Gates (kGateWidth wide, kGateHeight tall, as "Art/Gate"): the root draws the gate, material 0
//   frame and picture, 1 the glassy panel, 2 the juice (a Liquid material: set its "_Colour"):
//   "Art/StackGate/Juice"          a big juice drop in the panel
//   "Art/StackGate/Glass<recipe>"  that recipe's glass over the top bar
//   "Art/StackGate/<garnish name>" that garnish, large, over the top bar (CutFruit draws
//                                  "Art/Meshes/StackGate/CutFruit0")
// Gate effects, looping from activation; child "Emitter" carries the ParticleSystem, pointing up:
//   "Art/StackGate/Splash"  juice drops (set the ParticleSystem's start colour)
//   "Art/StackGate/Pieces"  fruit slices (the game sets render_mesh to the slice shape)
//   "Art/StackGate/Sparkle" little gold stars
//
// "Art/CupHazard/Press": root with an Animator ("Obstacle", bool "Squash" on from the start) and
//   child "Moving", the press head; kCupHazardWidth wide.
// "Art/CupHazard/Sweeper": the same with bool "Cotter": "Moving" is a paddle wheel turning
//   across the lane.
// "Art/Board": a roadside sign on a post, pivot at its foot, for tipping over.
// "Art/FinishDoor": a café front across the road with a doorway kDoorWidth wide; root Animator
//   ("Door", bool "Open") and child "Door", the door leaf hinged on the doorway's -x side.
// The thief's figure is "Art/Thief" (figure_models.h).
#pragma once

#include <memory>

#include "engine/render/mesh.h"

namespace art {

inline constexpr int kCupRecipes = 3;
inline constexpr int kGarnishCount = 10;
inline constexpr int kGarnishShapes = 3;
inline constexpr const char* kGarnishNames[kGarnishCount] = {
    "Star", "Bon", "Nane", "Kiraz", "Buz", "Krema", "Cikolata", "CutFruit", "Semsiye", "Pipe"};
inline constexpr float kCupHazardWidth = 2.6f;
inline constexpr float kDoorWidth = 3.8f;
inline constexpr float kDoorHeight = 3.f;

std::shared_ptr<eng::Mesh> RecipeGlassMesh(int recipe);  // "Art/Meshes/Glass<recipe>"
std::shared_ptr<eng::Mesh> SliceMesh(int shape);
std::shared_ptr<eng::Mesh> UmbrellaMesh(int shape);
std::shared_ptr<eng::Mesh> StrawMesh(int shape);
std::shared_ptr<eng::Mesh> CutFruitGateMesh(int shape);

void RegisterStackModels();

}  // namespace art
