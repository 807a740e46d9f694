// LayerMatrix: which object layers meet in physics, per scene. Scene data sets it (see
// engine/resources/resources.h); a scene that says nothing lets every layer meet every layer.
//
// Two colliders whose layers do not meet never form a pair: no trigger events, not even tested.
// A query made for an object passes Mask(its layer) as the layer mask, so it skips what that
// object never meets. Layers outside 0..31 are not in the matrix and meet everything.
#pragma once

#include <array>
#include <cstdint>

namespace eng {

class LayerMatrix {
 public:
  static constexpr int kLayers = 32;

  LayerMatrix() { rows_.fill(~0u); }

  // Symmetric: a meets b exactly when b meets a.
  bool Meets(int a, int b) const {
    if (!InRange(a) || !InRange(b)) return true;
    return rows_[size_t(a)] >> b & 1u;
  }
  void SetMeets(int a, int b, bool meets) {
    if (!InRange(a) || !InRange(b)) return;
    if (meets) {
      rows_[size_t(a)] |= 1u << b;
      rows_[size_t(b)] |= 1u << a;
    } else {
      rows_[size_t(a)] &= ~(1u << b);
      rows_[size_t(b)] &= ~(1u << a);
    }
  }
  // The layers that `layer` meets, bit n for layer n.
  uint32_t Mask(int layer) const { return InRange(layer) ? rows_[size_t(layer)] : ~0u; }
  bool all_meet() const {
    for (uint32_t row : rows_)
      if (row != ~0u) return false;
    return true;
  }
  void Reset() { rows_.fill(~0u); }

  friend bool operator==(const LayerMatrix&, const LayerMatrix&) = default;

  static bool InRange(int layer) { return layer >= 0 && layer < kLayers; }

 private:
  std::array<uint32_t, kLayers> rows_;
};

}  // namespace eng
