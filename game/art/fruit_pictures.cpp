// Fruit pictures for the count gates.
#include "game/art/fruit_pictures.h"

#include <string>

#include "game/art/palette.h"
#include "game/art/textures.h"
#include "game/core/Fruits.h"

namespace art {

void RegisterFruitPictures() {
  // One mark per kind, so two kinds of close colour still differ on the panel.
  const IconShape marks[] = {IconShape::kStar,  IconShape::kLeaf, IconShape::kHeart,
                             IconShape::kCoin,  IconShape::kDrop, IconShape::kPlus,
                             IconShape::kCheck, IconShape::kCup,  IconShape::kHeart};
  for (int k = 0; k < int(Fruits::seed); ++k) {
    const FruitLook& look = LookOf(Fruits(k));
    RegisterTexture(std::string("Art/Textures/Fruit/") + FruitsName(Fruits(k)),
                    IconTexture(96, look.body, marks[k], colors::kWhite));
  }
}

}  // namespace art
