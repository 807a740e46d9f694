// Fruit bodies for the ten kinds, each with its silhouette and details (dimples and stems,
// seeds, stripes, crowns, brown tips), as geometry for the figures and as whole-fruit models.
#pragma once

#include <memory>

#include "engine/render/mesh.h"
#include "game/art/geometry.h"
#include "game/core/Fruits.h"

namespace art {

struct FruitShape {
  // The fruit itself, vertex-coloured, its bounds centred on the origin, about one unit across
  // at its widest.
  Geometry body;
  // What grows on top (stem and leaf, crown, calyx); empty for kinds without.
  Geometry top;
  // A point well inside the body from which its whole front can be reached (faces and arms are
  // placed from it): the centre, except for curved kinds.
  Vec3 core{0.f};
};

// `for_figure` gives proportions a face fits on (the banana comes shorter and plumper).
FruitShape MakeFruitShape(Fruits kind, bool for_figure = false);

// The whole fruit (body and top) as one mesh: "Art/Meshes/Fruit/<kind name>".
std::shared_ptr<eng::Mesh> FruitMesh(Fruits kind);

// Prefabs "Art/Fruit/<kind name>": a fruit drawn with the shared vertex-colour material.
void RegisterFruitModels();

}  // namespace art
