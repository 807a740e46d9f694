// Fruit pictures for the count gates.
#include "game/art/fruit_pictures.h"

#include <string>

#include "game/art/palette.h"
#include "game/art/textures.h"
#include "game/core/Fruits.h"

namespace art {

void RegisterFruitPictures() {
  // One mark per kind, so two kinds of close colour still differ on the panel.
  static constexpr IconShape kMarks[] = {IconShape::kStar,  IconShape::kLeaf, IconShape::kHeart,
                                         IconShape::kCoin,  IconShape::kDrop, IconShape::kPlus,
                                         IconShape::kCheck, IconShape::kCup,  IconShape::kPeach};
  constexpr int kSize = 96;
  // Painted when a gate first shows one; kept while registered.
  for (int k = 0; k < int(Fruits::seed); ++k) {
    SharedTexture(std::string("Art/Textures/Fruit/") + FruitsName(Fruits(k)), kSize, kSize, [k] {
      return IconTexture(kSize, LookOf(Fruits(k)).body, kMarks[k], colors::kWhite);
    });
  }
}

}  // namespace art
