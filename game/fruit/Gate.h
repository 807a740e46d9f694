// Gate: a count gate on the crowd-stage road. It draws a fruit kind and either an addition or a
// multiplication at start; the first crowd figure through it hands that to the crowd and takes
// the gate and its pair partner out of play.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "game/core/GateInfo.h"

namespace eng {
class Renderer;
}  // namespace eng

class Gate : public eng::Component {
 public:
  eng::Handle<eng::TextMesh> GateNo;  // may be empty
  CountGateInfo Info;                 // multipy may come set from the scene
  eng::Handle<eng::Renderer> rend;    // its material colour shows the kind; may be empty
  std::vector<std::shared_ptr<eng::Texture>> Textures;  // indexed by fruit kind

  void Start() override;
  void OnTriggerEnter(eng::Collider* other) override;

  // The addition drawn from u in [0, 1], before rounding down to a multiple of 5.
  static int DrawAddition(float u);
};
