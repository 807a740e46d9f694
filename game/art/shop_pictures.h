// Shop pictures: "Art/Textures/Emoji/<0..5>", the six faces the runner shows over its crowd
// painted flat, and "Art/Textures/CupIcon/<0..10>", a cup wearing each cup design.
#pragma once

#include <string>

namespace art {
std::string EmojiPicturePath(int emoji);
std::string CupIconPath(int design);
void RegisterShopPictures();
}  // namespace art
