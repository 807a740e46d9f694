// Fruit bodies for the ten kinds, each with its silhouette and details (dimples and stems,
// seeds, stripes, crowns, brown tips), as geometry for the figures and as whole-fruit models.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "game/art/geometry.h"
#include "game/core/Fruits.h"

namespace art {

// How finely a shape is cut: 1 for close-ups; the coarser stand-ins drawn while a model looks
// small on screen use less. Segment and ring counts scale with it down to a floor, and details
// too small to see at that size are left out.
struct Detail {
  float amount = 1.f;
  int Count(int full, int least) const {
    return std::max(least, std::min(full, int(std::lround(float(full) * amount))));
  }
  bool full() const { return amount >= 1.f; }
  // Near full detail: the close-up shapes, only with counts scaled down.
  bool close() const { return amount > 0.6f; }
};

struct FruitShape {
  // The fruit itself, vertex-coloured, its bounds centred on the origin, about one unit across
  // at its widest.
  Geometry body;
  // What grows on top (stem and leaf, crown, calyx); empty for kinds without.
  Geometry top;
  // Pattern painted over the body's uv (u around, v up), for kinds whose pattern is too fine
  // for vertex colours; null for the others. The body's material shows it as "_MainTex".
  std::shared_ptr<eng::Texture> skin;
  // A point well inside the body from which its whole front can be reached (faces and arms are
  // placed from it): the centre, except for curved kinds.
  Vec3 core{0.f};
};

// `for_figure` gives proportions a face fits on (the banana comes shorter and plumper).
FruitShape MakeFruitShape(Fruits kind, bool for_figure = false, Detail detail = {});

// The whole fruit as one mesh, "Art/Meshes/Fruit/<kind name>": submesh 0 the body, submesh 1
// the top.
std::shared_ptr<eng::Mesh> FruitMesh(Fruits kind);
// The kind's skin texture, "Art/Textures/Skin/<kind name>" (painted once); null for kinds
// without one.
std::shared_ptr<eng::Texture> FruitSkin(Fruits kind);
// Material of a kind's body: its skin ("Art/Textures/Skin/<kind name>") on white, or the
// shared vertex-colour material when it has none.
std::shared_ptr<eng::Material> FruitBodyMaterial(Fruits kind);

// Prefabs "Art/Fruit/<kind name>": the fruit, body and top in their materials.
void RegisterFruitModels();

}  // namespace art
