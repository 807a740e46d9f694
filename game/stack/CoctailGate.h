// CoctailGate: a gate of the stack road that changes every cup passing through it. A juice gate
// fills and colours the liquid, a glass gate turns a plain cup into the recipe glass, a
// decoration gate adds a garnish. The kind and the garnish come with the road piece; the juice
// colour and the cut-fruit shape are drawn when the gate is made.
//
// Expected model: the gate's own object has the gate body's MeshFilter and a renderer whose
// material 2 shows the juice ("_Colour"); the gate's parent has, as child 1, a particle effect
// drawn with the cut-fruit mesh; mirroring negates the x of the parent's local scale.
#pragma once

#include <cstdint>

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/time/sequence.h"
#include "game/core/Fruits.h"

namespace eng {
class ParticleSystem;
}  // namespace eng

enum class CoctailGateType : int32_t { None = 0, Decor = 1, Juice = 2, Glass = 3 };

// The value is also the index into a cup's garnish lists.
enum class DecorType : int32_t {
  None = -1,
  Star = 0,
  Bon = 1,
  Nane = 2,
  Kiraz = 3,
  Buz = 4,
  Krema = 5,
  Cikolata = 6,
  CutFruit = 7,
  Semsiye = 8,
  Pipe = 9,
};

constexpr int kDecorTypeCount = 10;  // Star .. Pipe

// What a gate hands to a cup; copied on every contact.
struct CoctailGateInfo {
  CoctailGateType gateType = CoctailGateType::None;
  DecorType decorType = DecorType::None;
  Fruits juiceType = Fruits::ananas;  // juice gates: the fruit whose colour the juice takes
  int32_t CutFrIndex = 0;             // cut-fruit gates: which slice shape, 0 to 2
};

class CoctailGate : public eng::Component {
 public:
  // Scene data.
  CoctailGateInfo GateInfo;
  eng::Handle<eng::ParticleSystem> JuicePart;  // juice gates: the splash particles

  void Awake() override;
  void OnTriggerEnter(eng::Collider* other) override;

  eng::Routine SetupGate();

  static constexpr int kJuiceMaterial = 2;
  static constexpr int kCutFruitShapes = 3;

 private:
  void Mirror();
  void MaybeMirror();
  bool reported_bad_garnish_ = false;  // one error per gate, however many cups pass
};
