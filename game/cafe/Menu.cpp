// Menu: shelf set-up, sales, the coin animation and the shelf unlocks.
#include "game/cafe/Menu.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "engine/core/random.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "game/cafe/BeachChar.h"
#include "game/cafe/SoundManager2.h"
#include "game/cafe/character_mov.h"
#include "game/core/Common.h"
#include "game/core/SavedProgress.h"
#include "game/services/AdManager.h"

namespace {

// A negative amount narrows the shelf, which is how sales and ClearImages give back the width
// SpawnImages added.
void Widen(eng::RectTransform* shelf, float by) {
  if (!shelf) return;
  eng::Vec2 size = shelf->size_delta;
  size.x += by;
  shelf->size_delta = size;
}

eng::RectTransform* RectOf(const eng::Component* c) {
  return c ? c->game_object()->GetComponent<eng::RectTransform>() : nullptr;
}

eng::GameObject* ChildOf(const eng::Component* c, int i) {
  if (!c) return nullptr;
  eng::Transform* t = c->transform();
  return i < t->child_count() ? t->children()[size_t(i)]->game_object() : nullptr;
}

// An unlocked shelf row: its unlock button off and its advert badge (child 0) hidden.
void LockOut(eng::GameObject* row) {
  if (!row) return;
  if (auto* button = row->GetComponent<eng::Button>()) button->interactable = false;
  if (row->transform()->child_count() > 0)
    row->transform()->children()[0]->game_object()->SetActive(false);
}

void Grow(eng::RectTransform* rect, float by) {
  if (!rect) return;
  eng::Vec2 size = rect->size_delta;
  size.y += by;
  rect->size_delta = size;
}

}  // namespace

// The scene's counts seed the save on the first run and are left alone after that. The stock
// starts at 0 to equal the default intitBardakSayisi, which makes the first Setup load the saved
// counts instead of taking cups off.
void Menu::Awake() {
  DefBardakSayisi = 0;
  if (SavedProgress::ReadInt(SavedProgress::kRafSave) == 0) {
    SavedProgress::WriteInt(SavedProgress::kRafSave, 1);
    SavedProgress::WriteIntList(SavedProgress::kRaftakiler, Raftakiler);
  }
}

void Menu::Start() {
  Common::OnMenuToggle.Assign(this, &Menu::MenuOpen);
  Common::OnBardakSell.Append(this, &Menu::SellCupButton);
  Common::OnParaAnim.Append(this, &Menu::ParaAnim);
  Setup();
}

void Menu::OnEnable() {
  if (ParaText) ParaText->text = std::to_string(SavedProgress::ReadInt(SavedProgress::kMoney));
  UnlockPanelCheck();
}

void Menu::OnApplicationQuit() {
  Common::OnMenuToggle.Remove(this, &Menu::MenuOpen);
  Common::OnBardakSell.Remove(this, &Menu::SellCupButton);
  DefBardakSayisi = 0;
}

// Equal totals mean no cup left through the tray, so the saved counts are loaded as they are.
// Otherwise the difference comes off: after a set-up at 10, one sale and three cups served leave 9
// and 6, so three cups are taken.
void Menu::Setup() {
  if (intitBardakSayisi == DefBardakSayisi) {
    Raftakiler = SavedProgress::ReadIntList(SavedProgress::kRaftakiler);
  } else {
    // Cups that left through the tray since the last set-up (sales already took theirs off),
    // taken from plain cups first, then recipes 0, 1 and 2.
    TakeCupsOffShelves(Raftakiler, intitBardakSayisi - DefBardakSayisi);
    SavedProgress::WriteIntList(SavedProgress::kRaftakiler, Raftakiler);
  }
  // SpawnImages indexes each kind without a check, so a saved list of another length is brought to
  // four entries first.
  Raftakiler.resize(size_t(kCupKinds), 0);
  DefBardakSayisi = std::accumulate(Raftakiler.begin(), Raftakiler.end(), 0);
  // With both totals equal again, another Setup with no cups gone in between takes nothing off.
  intitBardakSayisi = DefBardakSayisi;
  // The call from Start just counts the stock; images appear from the next Setup on, when the menu
  // opens.
  if (MenuFirstOpen) {
    MenuFirstOpen = false;
    return;
  }
  SpawnImages();
}

// kRaflar holds how many extra shelves are unlocked, so 0, 1 and 2 allow 6, 15 and 27 images. With
// 20 cups and all three shelves the images split 6, 9 and 5. Cups beyond the limit stay in the
// counts but get no image.
void Menu::SpawnImages() {
  const int raflar = SavedProgress::ReadInt(SavedProgress::kRaflar);
  int total = 0;
  int shelf = 0;
  for (int kind = 0; kind < kCupKinds; ++kind) {
    for (int n = 0; n < Raftakiler[size_t(kind)]; ++n) {
      // A shelf is full at 6, 15 and 27 images; the next one takes over only when unlocked.
      if (total == 6 || total == 15 || total == 27) {
        if (raflar == 1) {
          if (total == 15) return;
          shelf = 1;
        } else if (raflar == 2) {
          if (total == 27) return;
          shelf = std::min(shelf + 1, 2);
        } else {
          return;
        }
      }
      if (shelf >= int(Raflar.size()) || !Raflar[size_t(shelf)] || kind >= int(Cups.size()) ||
          !Cups[size_t(kind)])
        return;
      eng::Instantiate(Cups[size_t(kind)].get(), Raflar[size_t(shelf)]->transform());
      Widen(Raflar[size_t(shelf)].get(), kCupWidth);
      ++total;
    }
  }
}

void Menu::ClearImages() {
  for (const auto& shelf : Raflar) {
    if (!shelf) continue;
    for (eng::Transform* image : shelf->transform()->children()) {
      eng::GameObject* go = image->game_object();
      // A destroyed image can still be listed as a child; skipping it keeps its width from being
      // given back twice.
      if (go->destroy_pending()) continue;
      // A sold image (its button already off) narrowed the shelf at the sale.
      const auto* button = go->GetComponent<eng::Button>();
      const bool sold = button && !button->interactable;
      eng::Destroy(go);
      if (!sold) Widen(shelf.get(), -kCupWidth);
    }
  }
}

void Menu::MenuOpen() {
  if (MenuUI) MenuUI->SetActive(true);
  // RandomCoinPoint scatters around CenterPos, so this shift also moves the coins while the menu
  // is open.
  if (CenterPos) CenterPos->set_local_position(eng::Vec3(0.f, -530.f, 0.f));
  Setup();
}

void Menu::MenuClose() {
  SoundManager2::Play(BeachSound::kMenuButton, true);
  if (MenuUI) MenuUI->SetActive(false);
  if (CenterPos) CenterPos->set_local_position(eng::Vec3(0.f, 0.f, 0.f));
  Invoke("ButtonVisibility", 3.f, [this] { ButtonVisibility(); });
  // Setup spawns a full set at each opening, so images left here would appear twice.
  ClearImages();
}

// Toggles the three buttons: they grow to their own scales when InStore is true and shrink to 0
// when it is false. Hidden buttons stay active at scale 0. InStore flips last because the loop and
// the sound test read its old value.
void Menu::ButtonVisibility() {
  struct Shown {
    const eng::Handle<eng::GameObject>& button;
    float scale;
  };
  const Shown buttons[] = {{SellButton, 0.9f}, {GameButton, 1.f}, {Buyutec, 0.7f}};
  for (const Shown& b : buttons) {
    if (!b.button) continue;
    if (InStore) b.button->SetActive(true);
    eng::Tweens::Scale(b.button->transform(), InStore ? b.scale : 0.f, 0.2f);
  }
  if (!InStore) SoundManager2::Play(BeachSound::kMenuButton, true);
  InStore = !InStore;
}

void Menu::SellCupButton(int kind, eng::Transform* shelf) {
  if (kind >= 0 && kind < int(Raftakiler.size())) {
    int& count = Raftakiler[size_t(kind)];
    if (count > 0) {
      // The sale takes its cup off the stored counts here, so the next set-up must not count it
      // again among the cups that left the store.
      --intitBardakSayisi;
    }
    count = std::max(count - 1, 0);  // a count above 100 keeps its cups
    SavedProgress::WriteIntList(SavedProgress::kRaftakiler, Raftakiler);
  }
  if (shelf) Widen(shelf->game_object()->GetComponent<eng::RectTransform>(), -kCupWidth);

  // The price is 20, plus 20 while kOyunOynadi is 1 and plus 20 for the wanted recipe.
  // character_manager::BardakSell hears the same event and may set that flag back to 0, so the
  // first bonus needs this handler to run before it.
  int price = kBasePrice;
  if (SavedProgress::ReadInt(SavedProgress::kOyunOynadi) == 1) price += kBasePrice;
  if (kind == BeachChar::IstenenTarif) price += kBasePrice;
  SavedProgress::AddInt(SavedProgress::kMoney, price);
  ParaAnim();
  // With no barista the stock drops here. Paired with the drop of intitBardakSayisi above, totals
  // of 10 and 10 become 9 and 9, and the next Setup sees no cups to take off.
  if (character_mov::instance)
    character_mov::instance->TepsiBardakAzalma();
  else
    DefBardakSayisi = std::max(DefBardakSayisi - 1, 0);
}

// The points fill a box 500 wide and 400 high around CenterPos, or around the origin when there is
// none.
eng::Vec3 Menu::RandomCoinPoint() const {
  const eng::Vec3 c = CenterPos ? CenterPos->position() : eng::Vec3(0.f);
  return eng::Vec3(eng::Random::Range(c.x - 250.f, c.x + 250.f),
                   eng::Random::Range(c.y - 200.f, c.y + 200.f), 0.f);
}

// Coins appear at random points, drift for 0.5 s, then GatherCoins flies them to Para in 1 s. The
// callbacks hold a handle because the menu can be gone before a tween ends.
void Menu::ParaAnim() {
  eng::Handle<Menu> self(this);
  for (const auto& coin : Paralar) {
    if (!coin) continue;
    coin->SetActive(true);
    coin->transform()->set_position(RandomCoinPoint());
    eng::Tweens::Move(coin->transform(), RandomCoinPoint(), 0.5f).OnComplete([self] {
      if (self) self->GatherCoins();
    });
  }
}

void Menu::GatherCoins() {
  if (Para) {
    eng::Handle<Menu> self(this);
    for (const auto& coin : Paralar) {
      if (!coin) continue;
      eng::Handle<eng::GameObject> flying = coin;
      eng::Tweens::Move(coin->transform(), Para->position(), 1.f).OnComplete([self, flying] {
        if (self && flying) self->CoinArrived(flying.get());
      });
    }
  }
  SoundManager2::Play(BeachSound::kCoinsArrive, true);
  // The money was saved before the animation began, so the counter catches up here, as the coins
  // set off for Para.
  if (ParaText) ParaText->text = std::to_string(SavedProgress::ReadInt(SavedProgress::kMoney));
}

void Menu::CoinArrived(eng::GameObject* coin) {
  // The coin is hidden, not destroyed, because the next ParaAnim shows the same one again.
  coin->SetActive(false);
  if (!Para) return;
  // Out and back one after the other: two scale tweens at once would fight over Para.
  eng::Handle<eng::Transform> icon = Para;
  eng::Tweens::Scale(Para.get(), 1.25f, 0.5f).OnComplete([icon] {
    if (icon) eng::Tweens::Scale(icon.get(), 1.f, 0.5f);
  });
}

// Children 1 and 2 of the panel are the rows of the second and third shelf. While neither is
// unlocked the third row is hidden and the panel is 500 shorter, so the second has to be unlocked
// first.
void Menu::UnlockPanelCheck() {
  if (!RafReklam) return;
  switch (SavedProgress::ReadInt(SavedProgress::kRaflar)) {
    case 0:
      if (eng::GameObject* third = ChildOf(RafReklam.get(), 2)) third->SetActive(false);
      Grow(RectOf(RafReklam.get()), -kLockedRowHeight);
      RafReklam->spacing = kOneShelfSpacing;
      break;
    case 1:
      LockOut(ChildOf(RafReklam.get(), 1));
      break;
    case 2:
      LockOut(ChildOf(RafReklam.get(), 1));
      LockOut(ChildOf(RafReklam.get(), 2));
      break;
    default:
      break;
  }
}

void Menu::RafButtonF(int which) {
  // The reward comes through a callback that carries no shelf number, so the choice is kept here
  // for RafOdul. Without an AdManager nothing is unlocked.
  RafHangisi = which;
  if (!AdManager::Instance) return;
  AdManager::Instance->OdulluReklamiCagir([self = eng::Handle<Menu>(this)] {
    if (self) self->RafOdul();
  });
}

// Choice 0 unlocks the second shelf and brings back the third row with its 500 of height; choice 1
// unlocks the third. The save is written before UnlockPanelCheck, which reads it and would
// otherwise shrink the panel again. Images reach the new shelf at the next Setup.
void Menu::RafOdul() {
  if (RafHangisi == 1) {
    SavedProgress::WriteInt(SavedProgress::kRaflar, 2);
    LockOut(ChildOf(RafReklam.get(), 2));
  } else if (RafHangisi == 0) {
    SavedProgress::WriteInt(SavedProgress::kRaflar, 1);
    LockOut(ChildOf(RafReklam.get(), 1));
    if (eng::GameObject* third = ChildOf(RafReklam.get(), 2)) third->SetActive(true);
    Grow(RectOf(RafReklam.get()), kLockedRowHeight);
  }
  UnlockPanelCheck();
}

void Menu::GameOpen() {
  SoundManager2::Play(BeachSound::kMenuButton, true);
  // Captures nothing, so it can run from the advert's callback even if this menu is gone. The
  // bindings are cleared before the load because they point at components of the scene being left.
  auto leave = [] {
    Common::ClearAllBindings();
    eng::LoadScene("Game Map");
  };
  if (AdManager::Instance)
    AdManager::Instance->GecisReklamiCagir(leave);
  else
    leave();
}
