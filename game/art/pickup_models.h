// Fruit pieces the runner picks up: "Art/Piece/<kind name><digit>" for the nine fruit kinds
// (ananas to seftali) and the three body parts (0 head, 1 torso, 2 legs). Each is a root named
// exactly like its path's last part, tagged "Fruit", with a trigger BoxCollider, a soft glowing
// disc and, above it, a child "Visual" drawing that part's seed-figure mesh, turned and bobbed by
// PickupSpin.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "game/core/Fruits.h"

namespace art {

inline constexpr int kPieceParts = 3;  // head, torso, legs
inline constexpr int kPieceKinds = 9;  // every kind but seed
inline constexpr float kPieceWidth = 1.2f;

// "elma2" for the apple legs.
std::string PieceName(Fruits kind, int part);
// Reads a piece name back: the last character is the part digit, the rest the kind name.
// False (outputs untouched) when the name does not end in a digit 0-2 or the rest is no kind.
bool ParsePieceName(std::string_view name, Fruits* kind, int* part);

// Registers PickupSpin and every "Art/Piece/..." prefab.
void RegisterPickupModels();

}  // namespace art

// Slow turn about y and a gentle bob of the object it sits on, around the local position it had
// when it started. Works on unscaled time steps of any size; a zero period stops the bob.
class PickupSpin : public eng::Component {
 public:
  float degrees_per_second = 90.f;
  float bob_height = 0.08f;
  float bob_period = 1.6f;  // seconds per bob

  void Start() override;
  void Update() override;

 private:
  eng::Vec3 rest_{0.f};
  float phase_ = 0.f;  // seconds since start
  float angle_ = 0.f;
};
