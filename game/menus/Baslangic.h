// Baslangic: the start screen of a runner level. It shows the level number and the start, shop,
// café and more-money buttons until the first touch on the play area starts the run.
#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

class Baslangic : public eng::Component {
 public:
  // The level title during the run: its scale and its height below the top edge (reference px),
  // clear of the notch.
  static constexpr float kPlayTitleScale = 0.45f;
  static constexpr float kPlayTitleY = -150.f;

  eng::Handle<eng::GameObject> BaslangicUI;
  eng::Handle<eng::GameObject> ShopUI;
  eng::Handle<eng::GameObject> MoreMoneyUI;
  eng::Handle<eng::Text> LevelText;
  eng::Handle<eng::GameObject> BaslatmaBtn;
  eng::Handle<eng::GameObject> ShopBtn;
  eng::Handle<eng::GameObject> SugarBtn;
  eng::Handle<eng::GameObject> MoneyAdButton;
  // Scene data leaves it non-interactable; it wakes 1 s after Start so a touch that loaded the
  // scene cannot fall through to the café.
  eng::Handle<eng::Button> SugarIsland;
  // The settings panel and the button that opens it, hidden with the others once the run starts.
  eng::Handle<eng::GameObject> SettingsUI;
  eng::Handle<eng::GameObject> SettingsBtn;

  void Awake() override;
  void Start() override;
  void OnEnable() override;

  // The answer to OnGameStart; it unregisters itself, so it runs once per scene load.
  void StartGame();
  void SugarButtonActive();

  // Button operations.
  void ShopOpen();
  void SugarMapOpen();
  void SettingsOpen();
  // Asks for a rewarded advert; only its reward calls MoreMoneyReward.
  void GetMoreMoney();
  // The rewarded advert's reward: the reward screen opens 1 s later.
  void MoreMoneyReward();

 private:
  void SetButtonsShown(bool shown);
};
