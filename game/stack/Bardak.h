// Bardak: a cup of the stack chapter (tag "Bardak"), poured by the blender or picked up from the
// road. It starts as a plain cup in the chosen design; cocktail gates fill and colour it, turn it
// into the recipe glass and garnish it. At the finish a cup with BardakDurumu 1 counts as a
// complete recipe cup, any other as a plain one.
//
// Expected model: child 0 the recipe glass (off at first; its renderer's material 1 is the
// glass's liquid), child 1 the plain cup (on at first; material 0 carries the design texture,
// material 1 the liquid). Decors and CupDecors hold the garnishes of the glass and of the plain
// cup, indexed by DecorType value, all off at first; an entry may be empty. A garnish that takes
// a mesh (cut fruit, umbrella, straw) has its MeshFilter on the garnish object.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/time/sequence.h"
#include "game/stack/CoctailGate.h"

namespace eng {
class Material;
}  // namespace eng

class Bardak : public eng::Component {
 public:
  // Scene data.
  std::vector<eng::Handle<eng::GameObject>> Decors;     // garnishes of the recipe glass
  std::vector<eng::Handle<eng::GameObject>> CupDecors;  // garnishes of the plain cup
  int32_t BardakNo = 0;  // which recipe's glass this model carries: selects the garnish rules

  // Cup state; the model carries the start values.
  std::shared_ptr<eng::Material> mt;  // the liquid that juice gates colour and fill
  int32_t Recipe = 0;                 // 1 once a glass gate changed the cup
  bool Recipe0Completed = false;      // garnishes go on the glass from then on
  bool kremaAlindi = false;           // cream added (as a glass)
  bool buzAlindi = false;             // ice added (as a glass)
  int32_t BardakDurumu = 0;           // 1: a complete recipe cup at the finish

  void Awake() override;
  void ChangeRecipe(CoctailGateInfo info);
  // Whether the garnish list this cup uses now has an entry (empty or not) for d. A gate checks
  // it so that a garnish value without an entry (None) changes nothing.
  bool HasGarnishEntry(DecorType d) const;

  eng::Routine Fill();

  static constexpr int kGlassChild = 0;
  static constexpr int kCupChild = 1;
  static constexpr int kLiquidMaterial = 1;
  static constexpr float kEmptyFill = -0.5f;

 private:
  void Juice(const CoctailGateInfo& info);
  void Glass();
  void Decor(const CoctailGateInfo& info);
  // Switches a garnish on, with the mesh its kind takes.
  void Show(eng::GameObject* garnish, DecorType d, const CoctailGateInfo& info);
  static void Pulse(eng::Transform* t, float factor);
};
