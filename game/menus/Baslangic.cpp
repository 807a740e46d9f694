// Baslangic: first-run store set-up, the level label and the hand-over to the runner.
#include "game/menus/Baslangic.h"

#include <string>

#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "game/core/Common.h"
#include "game/core/SavedProgress.h"
#include "game/menus/MenuPanels.h"
#include "game/services/AdManager.h"
#include "game/services/SoundManager.h"

using menus::SetShown;

void Baslangic::Awake() {
  if (SavedProgress::ReadInt(SavedProgress::kRafSave) == 0) {
    SavedProgress::WriteInt(SavedProgress::kRafSave, 1);
    SavedProgress::WriteIntList(SavedProgress::kRaftakiler, {0, 0, 0, 0});
    SavedProgress::AddInt(SavedProgress::kLevel, 1);
  }
}

void Baslangic::Start() {
  Common::OnGameStart.Assign(this, &Baslangic::StartGame);
  Invoke("SugarButtonActive", 1.f, [this] { SugarButtonActive(); });
}

void Baslangic::OnEnable() {
  SetButtonsShown(true);
  if (LevelText)
    LevelText->text = "LEVEL " + std::to_string(SavedProgress::ReadInt(SavedProgress::kLevel));
}

void Baslangic::StartGame() {
  SetButtonsShown(false);
  // The screen's backdrop would otherwise keep catching the touches meant for the runner.
  if (eng::Image* backdrop = game_object()->GetComponentInParent<eng::Image>())
    backdrop->raycast_target = false;
  // The big title would hide the far road where the next gates appear: it shrinks to a small
  // label at the top edge for the run.
  if (LevelText) {
    eng::Transform* title = LevelText->transform();
    eng::Vec3 to = title->local_position();
    // kPlayTitleY is below the top edge: on a top-anchored element that is its anchored height.
    if (const auto* rect = LevelText->game_object()->GetComponent<eng::RectTransform>())
      to.y += kPlayTitleY - rect->anchored_position().y;
    else
      to.y = kPlayTitleY;
    eng::Tweens::LocalMove(title, to, 0.35f).SetEase(eng::Ease::kOutCubic);
    eng::Tweens::Scale(title, kPlayTitleScale, 0.35f).SetEase(eng::Ease::kOutCubic);
  }
  Common::GameIsStarted = true;
  Common::OnGameStart.Remove(this, &Baslangic::StartGame);
}

void Baslangic::SugarButtonActive() {
  if (SugarIsland) SugarIsland->interactable = true;
}

void Baslangic::ShopOpen() {
  SetShown(BaslangicUI, false);
  SetShown(ShopUI, true);
  SoundManager::Play(RunnerSound::kShopWhoosh, true);
}

void Baslangic::SugarMapOpen() { Common::OnGecisUIOpen(2); }

void Baslangic::SettingsOpen() {
  SetShown(BaslangicUI, false);
  SetShown(SettingsUI, true);
  SoundManager::Play(RunnerSound::kShopTab, true);
}

void Baslangic::GetMoreMoney() {
  // No advert manager pays nothing, like a network with no rewarded advert ready. The reward may
  // come after this screen is gone, hence the handle.
  if (!AdManager::Instance) return;
  AdManager::Instance->OdulluReklamiCagir([self = eng::Handle<Baslangic>(this)] {
    if (self) self->MoreMoneyReward();
  });
}

void Baslangic::MoreMoneyReward() {
  Invoke("MoreMoneyUIOpen", 1.f, [this] { SetShown(MoreMoneyUI, true); });
}

void Baslangic::SetButtonsShown(bool shown) {
  SetShown(BaslatmaBtn, shown);
  SetShown(ShopBtn, shown);
  SetShown(SugarBtn, shown);
  SetShown(MoneyAdButton, shown);
  SetShown(SettingsBtn, shown);
}
