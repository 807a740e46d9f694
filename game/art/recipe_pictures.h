// Recipe pictures for the result screen, "Art/Textures/Recipe/<0..2>": each recipe's glass on a
// badge in the style of the fruit pictures, told apart by glass shape, juice colour and garnish.
#pragma once

#include <string>

namespace art {
inline constexpr int kRecipeCount = 3;
std::string RecipePicturePath(int recipe);
void RegisterRecipePictures();
}  // namespace art
