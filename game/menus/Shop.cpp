// Shop: ownership lists, buying by money or advert, the choices and the panel's slide.
#include "game/menus/Shop.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/tween/ease.h"
#include "game/core/Common.h"
#include "game/core/SavedProgress.h"
#include "game/menus/MenuPanels.h"
#include "game/services/AdManager.h"
#include "game/services/SoundManager.h"

using menus::SetShown;

namespace {

// The two save keys of one family: the list of owned flags and the index of the chosen item.
struct FamilyKeys {
  const char* ownership;
  const char* choice;
};

// Emojis leave the switch and take the last return, so every path returns a value. A new family
// without its own case would share the emoji keys.
FamilyKeys KeysOf(Shop::Family f) {
  switch (f) {
    case Shop::Family::kCup:
      return {SavedProgress::kCupHangisi, SavedProgress::kSonSecilenCup};
    case Shop::Family::kRecipes:
      return {SavedProgress::kRecipesHangisi, SavedProgress::kSonSecilenRecipes};
    case Shop::Family::kEmojis:
      break;
  }
  return {SavedProgress::kEmojisHangisi, SavedProgress::kSonSecilenEmojis};
}

// An index outside the list reads as 0, so an item beyond the end of a short stored ownership list
// counts as not owned.
int Entry(const std::vector<int>& list, int i) {
  return i >= 0 && i < int(list.size()) ? list[size_t(i)] : 0;
}

// Returns null for a null item or a child that is not there, which lets Paint and HidePriceTag
// pass on ItemButton's result unchecked. The index must not be negative.
eng::GameObject* Child(eng::GameObject* item, int index) {
  if (!item || index >= item->transform()->child_count()) return nullptr;
  return item->transform()->GetChild(index)->game_object();
}

constexpr const char* kClip = "ShopBG";

}  // namespace

bool Shop::AdvertItem(Family f, int i) {
  if (f == Family::kCup) return i == 0 || i == 3 || i == 6 || i == 7;
  if (f == Family::kEmojis) return i == 2 || i == 4 || i == 5;
  return false;
}

std::vector<eng::Handle<eng::GameObject>>& Shop::Buttons(Family f) {
  return f == Family::kCup ? btn : f == Family::kRecipes ? btn2 : btn3;
}

eng::GameObject* Shop::ItemButton(Family f, int i) {
  std::vector<eng::Handle<eng::GameObject>>& items = Buttons(f);
  if (i >= 0 && i < int(items.size())) return items[size_t(i)].get();
  // A stored choice or list entry that names no button: a fault of the caller, not a crash.
  eng::Log::Error("Shop: no item " + std::to_string(i) + " in family " + std::to_string(int(f)));
  return nullptr;
}

// Returns the member list itself, not a copy, so a purchase changes the list that is then written
// back whole.
std::vector<int>& Shop::Saves(Family f) {
  return f == Family::kCup ? CupSaves : f == Family::kRecipes ? RecipesSaves : EmojisSaves;
}

void Shop::OnEnable() {
  CupButtonF();
  ShowMoney();
  // The first opening seeds the store from the lists this component holds and sets the flag. Later
  // openings take the other branch, where the stored lists replace those values.
  if (SavedProgress::ReadInt(SavedProgress::kSaveOlusturma) == 0) {
    eng::Log::Info("kjdfhjkgdkjflgfdklg");
    SavedProgress::WriteInt(SavedProgress::kSaveOlusturma, 1);
    // -1 stands for no chosen cup. Recipes and emojis start with item 0 chosen, which is why item
    // 0 is marked as owned below.
    SavedProgress::WriteInt(SavedProgress::kSonSecilenCup, -1);
    SavedProgress::WriteInt(SavedProgress::kSonSecilenRecipes, 0);
    SavedProgress::WriteInt(SavedProgress::kSonSecilenEmojis, 0);
    // An empty list is sized first because the writes to element 0 below need that element to
    // exist.
    if (RecipesSaves.empty()) RecipesSaves.resize(kRecipeCount, 0);
    if (EmojisSaves.empty()) EmojisSaves.resize(kEmojiCount, 0);
    RecipesSaves[0] = 1;
    EmojisSaves[0] = 1;
    SavedProgress::WriteIntList(SavedProgress::kCupHangisi, CupSaves);
    SavedProgress::WriteIntList(SavedProgress::kRecipesHangisi, RecipesSaves);
    SavedProgress::WriteIntList(SavedProgress::kEmojisHangisi, EmojisSaves);
  } else {
    CupSaves = SavedProgress::ReadIntList(SavedProgress::kCupHangisi);
    RecipesSaves = SavedProgress::ReadIntList(SavedProgress::kRecipesHangisi);
    EmojisSaves = SavedProgress::ReadIntList(SavedProgress::kEmojisHangisi);
  }
  // Has to follow both branches, since it paints from the store and not from the member lists.
  Kontrol();
}

void Shop::Update() {
  // The clip keeps the time; the card follows it, so playing it backwards slides the card out.
  if (!Card || !ShopBG) return;
  eng::AnimationState* state = ShopBG->FindState(kClip);
  if (!state) return;
  // The ease is cubic out: at half the clip t is 1 - 0.5^3 = 0.875, which puts the card at -1900 *
  // 0.125 = -237.5. At the end of the clip it stands at 0.
  float t = eng::EaseValue(eng::Ease::kOutCubic, state->normalized_time());
  eng::Vec2 at = Card->anchored_position();
  Card->set_anchored_position(eng::Vec2(at.x, -kSlideDistance * (1.f - t)));
}

void Shop::Kontrol() {
  for (Family f : {Family::kCup, Family::kRecipes, Family::kEmojis}) {
    const FamilyKeys keys = KeysOf(f);
    const std::vector<int> stored = SavedProgress::ReadIntList(keys.ownership);
    for (int i = 0; i < int(Buttons(f).size()); ++i) {
      if (Entry(stored, i) != 0) {
        // Comes before Choose. The other way round, the chosen item would lose its tick when its
        // own turn in the loop came.
        Paint(f, i, Look::kUnlock);
        HidePriceTag(f, i);
        // A first run has no cup design chosen (-1): there is no item to paint as the choice.
        const int chosen = SavedProgress::ReadInt(keys.choice);
        if (chosen != -1) Choose(f, chosen);
      } else {
        Paint(f, i, Look::kLock);
      }
    }
  }
}

void Shop::ShowPage(const eng::Handle<eng::GameObject>& page) {
  // Compares addresses, not handles, so the argument must be one of these three members. A copy of
  // a handle would match none of them and hide every page.
  for (const auto* p : {&CupWindow, &RecipesWindow, &EmojisWindow}) SetShown(*p, p == &page);
  SoundManager::Play(RunnerSound::kShopTab, true);
}

void Shop::CupButtonF() { ShowPage(CupWindow); }
void Shop::RecipesButtonF() { ShowPage(RecipesWindow); }
void Shop::EmojisButtonF() { ShowPage(EmojisWindow); }

void Shop::ShowMoney() {
  if (ParaText) ParaText->text = std::to_string(SavedProgress::ReadInt(SavedProgress::kMoney));
}

void Shop::Paint(Family f, int i, Look look) {
  eng::GameObject* item = ItemButton(f, i);
  if (eng::GameObject* image = Child(item, 0))
    if (auto* picture = image->GetComponent<eng::Image>())
      picture->color = look == Look::kSelect ? select : look == Look::kLock ? Lock : Unlock;
  eng::GameObject* mark = Child(item, 2);
  auto* mark_image = mark ? mark->GetComponent<eng::Image>() : nullptr;
  // The mark is optional, so an item without one stops here with only its colour changed.
  if (!mark_image) return;
  // An owned item that is not chosen has no mark. The lock texture set below for that look stays
  // hidden.
  mark->SetActive(look != Look::kUnlock);
  mark_image->texture = look == Look::kSelect ? kTickTexture : kLockTexture;
}

void Shop::HidePriceTag(Family f, int i) {
  if (eng::GameObject* tag = Child(ItemButton(f, i), 1)) tag->SetActive(false);
}

void Shop::Choose(Family f, int i) {
  const FamilyKeys keys = KeysOf(f);
  const int before = SavedProgress::ReadInt(keys.choice);
  // The old choice is repainted before the new one, so choosing the same item again still ends
  // with the tick. With -1 there is no old item to repaint.
  if (before != -1) Paint(f, before, Look::kUnlock);
  Paint(f, i, Look::kSelect);
  HidePriceTag(f, i);
  SavedProgress::WriteInt(keys.choice, i);
}

void Shop::CupButtonKontrolF(int i) { Choose(Family::kCup, i); }
void Shop::RecipesButtonKontrolF(int i) { Choose(Family::kRecipes, i); }
void Shop::EmojisButtonKontrolF(int i) { Choose(Family::kEmojis, i); }

void Shop::CupButtonHangisiF(int i) { BuyOrChoose(Family::kCup, i); }
void Shop::EmojisButtonHangisiF(int i) { BuyOrChoose(Family::kEmojis, i); }

void Shop::BuyOrChoose(Family f, int i) {
  // Remembers the item for AdvertReward, because the advert callback carries only the family.
  OdulHangisi = i;
  const FamilyKeys keys = KeysOf(f);
  // Ownership is tested first, so pressing an owned item only selects it and costs neither money
  // nor an advert.
  if (Entry(SavedProgress::ReadIntList(keys.ownership), i) == 1) {
    Choose(f, i);
    SoundManager::Play(RunnerSound::kItemChosen, true);
    return;
  }
  // Tested before the price, so an advert item never reaches the money steps, whatever its entry
  // in the price list says.
  if (AdvertItem(f, i)) {
    // No advert manager is a network with no rewarded advert ready: nothing happens. The reward
    // may come after the panel closed, hence the handle.
    if (!AdManager::Instance) return;
    AdManager::Instance->OdulluReklamiCagir([self = eng::Handle<Shop>(this), f] {
      if (self) self->AdvertReward(f);
    });
    return;
  }
  const int price = Entry(f == Family::kCup ? CupFiyat : EmojisFiyat, i);
  const int money = SavedProgress::ReadInt(SavedProgress::kMoney);
  // A balance equal to the price is enough: 500 money buys an item at 500 and leaves 0. With 499
  // the item is painted locked and nothing is stored.
  if (money < price) {
    Paint(f, i, Look::kLock);
    return;
  }
  SavedProgress::WriteInt(SavedProgress::kMoney, money - price);
  ShowMoney();
  std::vector<int>& saves = Saves(f);
  // A list shorter than the item's index grows with zeros: with 3 entries and i = 5 it becomes 6
  // long, and entries 3 and 4 stay unowned.
  if (int(saves.size()) <= i) saves.resize(size_t(i) + 1, 0);
  saves[size_t(i)] = 1;
  SavedProgress::WriteIntList(keys.ownership, saves);
  Choose(f, i);
  SoundManager::Play(RunnerSound::kItemBought, true);
  if (observer) observer(f, i, price);
}

// Completes an advert unlock with the same steps as a purchase: mark as owned, store the list,
// then choose. The balance is not touched, and the observer gets price 0.
void Shop::AdvertReward(Family f) {
  const int i = OdulHangisi;
  std::vector<int>& saves = Saves(f);
  if (i < 0) return;
  if (int(saves.size()) <= i) saves.resize(size_t(i) + 1, 0);
  saves[size_t(i)] = 1;
  SavedProgress::WriteIntList(KeysOf(f).ownership, saves);
  Choose(f, i);
  SoundManager::Play(RunnerSound::kItemBought, true);
  if (observer) observer(f, i, 0);
}

void Shop::RecipesButtonHangisiF(int i) {
  const FamilyKeys keys = KeysOf(Family::kRecipes);
  if (Entry(SavedProgress::ReadIntList(keys.ownership), i) == 1) {
    Choose(Family::kRecipes, i);
    SoundManager::Play(RunnerSound::kItemChosen, true);
    return;
  }
  // Only recipes 1 and 2 are for sale. This check also keeps i inside kRecipeFiyat and the list
  // index below from being negative.
  if (i != 1 && i != 2) return;
  const int price = kRecipeFiyat[i];
  const int money = SavedProgress::ReadInt(SavedProgress::kMoney);
  if (money < price) {
    Paint(Family::kRecipes, i, Look::kLock);
    return;
  }
  SavedProgress::WriteInt(SavedProgress::kMoney, money - price);
  ShowMoney();
  if (int(RecipesSaves.size()) <= i) RecipesSaves.resize(size_t(i) + 1, 0);
  RecipesSaves[size_t(i)] = 1;
  SavedProgress::WriteIntList(keys.ownership, RecipesSaves);
  Choose(Family::kRecipes, i);
  SoundManager::Play(RunnerSound::kItemBought, true);
  if (observer) observer(Family::kRecipes, i, price);
}

void Shop::ShopClose() {
  if (ShopBG) {
    if (eng::AnimationState* state = ShopBG->FindState(kClip)) {
      state->speed = -1.f;
      // Playing backwards has to begin at the end of the clip. Update then reads a falling time
      // and moves the card down.
      state->time = state->length();
      ShopBG->Play(kClip);
    }
  }
  // The panel stays active for one more second so that the slide can be seen. ShopCloseF then
  // swaps the screens.
  Invoke("ShopCloseF", 1.f, [this] { ShopCloseF(); });
  // Choose has already stored each choice, so the listeners can reload now without waiting for the
  // slide to end.
  Common::OnReloadProperties();
  SoundManager::Play(RunnerSound::kShopWhoosh, true);
}

void Shop::ShopCloseF() {
  if (ShopBG) {
    if (eng::AnimationState* state = ShopBG->FindState(kClip)) {
      // ShopClose left the speed at -1. It is put back so that the clip runs forwards at the next
      // opening.
      state->speed = 1.f;
      state->time = state->length();
    }
  }
  SetShown(BaslangicUI, true);
  SetShown(ShopUI, false);
}
