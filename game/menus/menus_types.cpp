// Registration of the menu components and their scene fields.
#include "game/menus/menus_types.h"

#include "engine/scene/type_registry.h"
#include "game/menus/AraUI.h"
#include "game/menus/Baslangic.h"
#include "game/menus/ClosePanel.h"
#include "game/menus/GameOver.h"
#include "game/menus/MoneyAnim.h"
#include "game/menus/StartPointerEvent.h"

void RegisterMenusTypes() {
  eng::RegisterType<Baslangic>("Baslangic")
      .Field("BaslangicUI", &Baslangic::BaslangicUI)
      .Field("ShopUI", &Baslangic::ShopUI)
      .Field("MoreMoneyUI", &Baslangic::MoreMoneyUI)
      .Field("LevelText", &Baslangic::LevelText)
      .Field("BaslatmaBtn", &Baslangic::BaslatmaBtn)
      .Field("ShopBtn", &Baslangic::ShopBtn)
      .Field("SugarBtn", &Baslangic::SugarBtn)
      .Field("MoneyAdButton", &Baslangic::MoneyAdButton)
      .Field("SugarIsland", &Baslangic::SugarIsland)
      .Method("ShopOpen", &Baslangic::ShopOpen)
      .Method("SugarMapOpen", &Baslangic::SugarMapOpen)
      .Method("GetMoreMoney", &Baslangic::GetMoreMoney);
  eng::RegisterType<StartPointerEvent>("StartPointerEvent");
  eng::RegisterType<ClosePanel>("ClosePanel")
      .Field("panel", &ClosePanel::panel)
      .Field("back", &ClosePanel::back)
      .Method("Close", &ClosePanel::Close);
  eng::RegisterType<AraUI>("AraUI")
      .Field("GameOverUI", &AraUI::GameOverUI)
      .Field("SmoothieUI", &AraUI::SmoothieUI)
      .Field("FinishUI", &AraUI::FinishUI)
      .Field("IslandUI", &AraUI::IslandUI)
      .Field("TouchUI", &AraUI::TouchUI);
  eng::RegisterType<GameOver>("GameOver")
      .Field("ParaText", &GameOver::ParaText)
      .Field("LevelText", &GameOver::LevelText)
      .Method("RestartF", &GameOver::RestartF);
  eng::RegisterType<MoneyAnim>("MoneyAnim")
      .Field("ParaText", &MoneyAnim::ParaText)
      .Field("MoneyText", &MoneyAnim::MoneyText)
      .Field("Para", &MoneyAnim::Para)
      .Field("Paralar", &MoneyAnim::Paralar)
      .Field("CenterPos", &MoneyAnim::CenterPos)
      .Field("Odul", &MoneyAnim::Odul);
}
