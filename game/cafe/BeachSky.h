// BeachSky: picks the café's sky at random when the scene starts and turns the sun to the time of
// day that sky shows.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

class BeachSky : public eng::Component {
 public:
  std::vector<std::shared_ptr<eng::Material>> materials;
  eng::Vec3 gunBatimi{0.f, 0.f, 0.f};                 // sunset, Euler degrees
  eng::Vec3 gunBatimindanOnce{0.f, 0.f, 0.f};         // before sunset
  eng::Vec3 gunBatimindanOnceDenOnce{0.f, 0.f, 0.f};  // earlier in the day
  eng::Handle<eng::Transform> Sun;

  void Start() override;
  // The sky of index i and its sun; exposed so a chosen index can be shown.
  void ApplySky(int i);
};
