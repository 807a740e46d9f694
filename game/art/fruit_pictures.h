// Fruit pictures for the count gates' panels, "Art/Textures/Fruit/<kind name>": a badge in the
// kind's colour with a mark, so a gate reads by picture as well as by tint.
#pragma once

namespace art {
void RegisterFruitPictures();
}  // namespace art
