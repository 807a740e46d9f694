// Registration of the menu components and their scene fields.
#include "game/menus/menus_types.h"

#include "engine/scene/type_registry.h"
#include "game/menus/AraUI.h"
#include "game/menus/Baslangic.h"
#include "game/menus/ClosePanel.h"
#include "game/menus/Finish.h"
#include "game/menus/GameOver.h"
#include "game/menus/MoneyAnim.h"
#include "game/menus/ShareRun.h"
#include "game/menus/StartPointerEvent.h"

void RegisterMenusTypes() {
  eng::RegisterType<Baslangic>("Baslangic")
      .Field(ENG_MEMBER(BaslangicUI))
      .Field(ENG_MEMBER(ShopUI))
      .Field(ENG_MEMBER(MoreMoneyUI))
      .Field(ENG_MEMBER(LevelText))
      .Field(ENG_MEMBER(BaslatmaBtn))
      .Field(ENG_MEMBER(ShopBtn))
      .Field(ENG_MEMBER(SugarBtn))
      .Field(ENG_MEMBER(MoneyAdButton))
      .Field(ENG_MEMBER(SugarIsland))
      .Method("ShopOpen", &Baslangic::ShopOpen)
      .Method("SugarMapOpen", &Baslangic::SugarMapOpen)
      .Method("GetMoreMoney", &Baslangic::GetMoreMoney);
  eng::RegisterType<StartPointerEvent>("StartPointerEvent");
  eng::RegisterType<ClosePanel>("ClosePanel")
      .Field(ENG_MEMBER(panel))
      .Field(ENG_MEMBER(back))
      .Method("Close", &ClosePanel::Close);
  eng::RegisterType<AraUI>("AraUI")
      .Field(ENG_MEMBER(GameOverUI))
      .Field(ENG_MEMBER(SmoothieUI))
      .Field(ENG_MEMBER(FinishUI))
      .Field(ENG_MEMBER(IslandUI))
      .Field(ENG_MEMBER(TouchUI));
  eng::RegisterType<GameOver>("GameOver")
      .Field(ENG_MEMBER(ParaText))
      .Field(ENG_MEMBER(LevelText))
      .Method("RestartF", &GameOver::RestartF);
  eng::RegisterType<ShareRun>("ShareRun").Method("ShareF", &ShareRun::ShareF);
  eng::RegisterType<MoneyAnim>("MoneyAnim")
      .Field(ENG_MEMBER(ParaText))
      .Field(ENG_MEMBER(MoneyText))
      .Field(ENG_MEMBER(Para))
      .Field(ENG_MEMBER(Paralar))
      .Field(ENG_MEMBER(CenterPos))
      .Field(ENG_MEMBER(Odul));  // run-time state (the last reward), still named by menu data
  eng::RegisterType<Finish>("Finish")
      .Field(ENG_MEMBER(ParaText))
      .Field(ENG_MEMBER(Bardak1Text))
      .Field(ENG_MEMBER(Bardak2Text))
      .Field(ENG_MEMBER(Para))
      .Field(ENG_MEMBER(Paralar))
      .Field(ENG_MEMBER(CenterPos))
      .Field(ENG_MEMBER(NextButon))
      .Field(ENG_MEMBER(Tarif))
      .Field(ENG_MEMBER(Tarifler))
      .Method("NextButtonF", &Finish::NextButtonF);
}
