// Shop: the runner scene's shop panel with three pages (cup designs, recipes, emojis). Money buys
// items; some cup designs and emojis are unlocked by a rewarded advert instead. One owned item
// of each family is the current choice; the choices are stored and read by the level assembly
// and the fruit runner, which reload them when the shop closes (OnReloadProperties).
//
// Every item button has child 0, the image whose colour shows its state, child 1, the price tag
// (hidden once owned), and optionally child 2, the mark: a tick on the chosen item and a lock on
// an item not owned, so the state never shows by colour alone.
#pragma once

#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

class Shop : public eng::Component {
 public:
  enum class Family { kCup, kRecipes, kEmojis };

  static constexpr int kCupCount = 11;
  static constexpr int kRecipeCount = 3;
  static constexpr int kEmojiCount = 6;
  // Recipes are priced by the game, not the scene: recipe 0 is owned from the start.
  static constexpr int kRecipeFiyat[kRecipeCount] = {0, 1500, 1600};
  // The marks of child 2.
  static constexpr const char* kTickTexture = "Art/Icons/Check";
  static constexpr const char* kLockTexture = "Art/Icons/Lock";
  // How far below its place the card starts when the "ShopBG" clip stands at 0 (reference px).
  static constexpr float kSlideDistance = 1900.f;

  eng::Handle<eng::GameObject> BaslangicUI;
  eng::Handle<eng::GameObject> ShopUI;
  eng::Handle<eng::GameObject> CupWindow;
  eng::Handle<eng::GameObject> RecipesWindow;
  eng::Handle<eng::GameObject> EmojisWindow;
  eng::Handle<eng::Text> ParaText;
  std::vector<eng::Handle<eng::GameObject>> btn;   // 11 cup designs
  std::vector<eng::Handle<eng::GameObject>> btn2;  // 3 recipes
  std::vector<eng::Handle<eng::GameObject>> btn3;  // 6 emojis
  std::vector<int> CupSaves;
  std::vector<int> RecipesSaves;
  std::vector<int> EmojisSaves;
  std::vector<int> CupFiyat;
  std::vector<int> EmojisFiyat;
  eng::Color select{0.35f, 0.8f, 0.45f, 1.f};
  eng::Color Lock{0.55f, 0.55f, 0.6f, 1.f};
  eng::Color Unlock{1.f, 1.f, 1.f, 1.f};
  eng::Handle<eng::Animation> ShopBG;
  // The card the "ShopBG" clip slides in from below and back out.
  eng::Handle<eng::RectTransform> Card;
  int OdulHangisi = 0;

  void OnEnable() override;
  void Update() override;

  // Page tabs.
  void CupButtonF();
  void RecipesButtonF();
  void EmojisButtonF();
  // Item buttons.
  void CupButtonHangisiF(int i);
  void RecipesButtonHangisiF(int i);
  void EmojisButtonHangisiF(int i);
  // The choice operation of each family.
  void CupButtonKontrolF(int i);
  void RecipesButtonKontrolF(int i);
  void EmojisButtonKontrolF(int i);
  void ShopClose();
  void ShopCloseF();

  // Cup designs 0, 3, 6, 7 and emojis 2, 4, 5 are unlocked by a rewarded advert, never by money.
  static bool AdvertItem(Family family, int i);

  // Runs the state check on the stored lists: paints every item and re-applies the choices.
  void Kontrol();

  // Sees every purchase (an event trace, the bot's report); null in play. `price` is 0 for an
  // advert unlock.
  static inline void (*observer)(Family family, int item, int price) = nullptr;

 private:
  void ShowPage(const eng::Handle<eng::GameObject>& page);
  void ShowMoney();
  enum class Look { kSelect, kLock, kUnlock };
  void Paint(Family family, int i, Look look);
  void HidePriceTag(Family family, int i);
  void Choose(Family family, int i);
  // The shared steps of the cup and emoji buttons.
  void BuyOrChoose(Family family, int i);
  void AdvertReward(Family family);
  std::vector<eng::Handle<eng::GameObject>>& Buttons(Family family);
  // Null, with an error in the log, for an index that names no button.
  eng::GameObject* ItemButton(Family family, int i);
  std::vector<int>& Saves(Family family);
};
