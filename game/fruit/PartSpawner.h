// PartSpawner: one pickup spot on the seed road. At start it places up to three fruit pieces in
// its slots, and always at least one.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

class PartSpawner : public eng::Component {
 public:
  static constexpr int kSlots = 3;

  int Check = 0;                   // slots left empty by the first pass
  std::vector<eng::Vec3> Vectors;  // local slot positions, kSlots of them
  int PartCount = 27;              // piece templates to draw from (9 kinds × 3 parts)

  void Start() override;

 private:
  // A copy of piece `index` under this spot at local `position`, named like its template.
  void Place(int index, const eng::Vec3& position);
};
