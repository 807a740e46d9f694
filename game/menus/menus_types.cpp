// Registration of the menu components and their scene fields.
#include "game/menus/menus_types.h"

#include "engine/scene/type_registry.h"
#include "game/menus/AraUI.h"
#include "game/menus/Baslangic.h"
#include "game/menus/ClosePanel.h"
#include "game/menus/Finish.h"
#include "game/menus/GameOver.h"
#include "game/menus/MoneyAnim.h"
#include "game/menus/SettingsPanel.h"
#include "game/menus/ShareRun.h"
#include "game/menus/Shop.h"
#include "game/menus/StartPointerEvent.h"

// Each chain ties a class to a string name, its data members to fields and its handlers to
// callable names. The method names are separate string literals: renaming a C++ method leaves its
// string as it was, so anything that refers to the string keeps working.
void RegisterMenusTypes() {
  // BaslangicUI and ShopUI are also fields of Shop. They are separate members of two classes, so
  // each component needs its own references set.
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
      .Field(ENG_MEMBER(SettingsUI))
      .Field(ENG_MEMBER(SettingsBtn))
      .Method("SettingsOpen", &Baslangic::SettingsOpen)
      .Method("ShopOpen", &Baslangic::ShopOpen)
      .Method("SugarMapOpen", &Baslangic::SugarMapOpen)
      .Method("GetMoreMoney", &Baslangic::GetMoreMoney);
  // Has no fields or named methods: the touch arrives through the PointerHandler override.
  eng::RegisterType<StartPointerEvent>("StartPointerEvent");
  // The two colours are fields and can be set as data, while the pop's scale and duration are
  // constants in the class. Refresh has no name here because OnEnable and the three toggles call
  // it themselves.
  eng::RegisterType<SettingsPanel>("SettingsPanel")
      .Field(ENG_MEMBER(SoundToggle))
      .Field(ENG_MEMBER(MusicToggle))
      .Field(ENG_MEMBER(VibrationToggle))
      .Field(ENG_MEMBER(Card))
      .Field(ENG_MEMBER(On))
      .Field(ENG_MEMBER(Off))
      .Method("ToggleSound", &SettingsPanel::ToggleSound)
      .Method("ToggleMusic", &SettingsPanel::ToggleMusic)
      .Method("ToggleVibration", &SettingsPanel::ToggleVibration);
  // The three ownership lists are fields, so their values here are what the first opening stores;
  // after that the store overrides them. Cup and emoji prices are data too, but recipe prices are
  // constants in the class and have no field. OdulHangisi is left out, being set by each press of
  // a cup or emoji button.
  eng::RegisterType<Shop>("Shop")
      .Field(ENG_MEMBER(BaslangicUI))
      .Field(ENG_MEMBER(ShopUI))
      .Field(ENG_MEMBER(CupWindow))
      .Field(ENG_MEMBER(RecipesWindow))
      .Field(ENG_MEMBER(EmojisWindow))
      .Field(ENG_MEMBER(ParaText))
      .Field(ENG_MEMBER(btn))
      .Field(ENG_MEMBER(btn2))
      .Field(ENG_MEMBER(btn3))
      .Field(ENG_MEMBER(CupSaves))
      .Field(ENG_MEMBER(RecipesSaves))
      .Field(ENG_MEMBER(EmojisSaves))
      .Field(ENG_MEMBER(CupFiyat))
      .Field(ENG_MEMBER(EmojisFiyat))
      .Field(ENG_MEMBER(select))
      .Field(ENG_MEMBER(Lock))
      .Field(ENG_MEMBER(Unlock))
      .Field(ENG_MEMBER(ShopBG))
      .Field(ENG_MEMBER(Card))
      .Method("CupButtonF", &Shop::CupButtonF)
      .Method("RecipesButtonF", &Shop::RecipesButtonF)
      .Method("EmojisButtonF", &Shop::EmojisButtonF)
      .Method("CupButtonHangisiF", &Shop::CupButtonHangisiF)
      .Method("RecipesButtonHangisiF", &Shop::RecipesButtonHangisiF)
      .Method("EmojisButtonHangisiF", &Shop::EmojisButtonHangisiF)
      .Method("CupButtonKontrolF", &Shop::CupButtonKontrolF)
      .Method("RecipesButtonKontrolF", &Shop::RecipesButtonKontrolF)
      .Method("EmojisButtonKontrolF", &Shop::EmojisButtonKontrolF)
      .Method("ShopClose", &Shop::ShopClose)
      .Method("ShopCloseF", &Shop::ShopCloseF);
  eng::RegisterType<ClosePanel>("ClosePanel")
      .Field(ENG_MEMBER(panel))
      .Field(ENG_MEMBER(back))
      .Method("Close", &ClosePanel::Close);
  // Only fields are registered, so no method of this type can be called by name through this
  // chain.
  eng::RegisterType<AraUI>("AraUI")
      .Field(ENG_MEMBER(GameOverUI))
      .Field(ENG_MEMBER(SmoothieUI))
      .Field(ENG_MEMBER(FinishUI))
      .Field(ENG_MEMBER(IslandUI))
      .Field(ENG_MEMBER(TouchUI));
  // OnEnable is not named here: it is a virtual override, and only the button's handler needs a
  // name.
  eng::RegisterType<GameOver>("GameOver")
      .Field(ENG_MEMBER(ParaText))
      .Field(ENG_MEMBER(LevelText))
      .Method("RestartF", &GameOver::RestartF);
  // The static handler is not a field, since it belongs to the class and not to one component.
  eng::RegisterType<ShareRun>("ShareRun").Method("ShareF", &ShareRun::ShareF);
  eng::RegisterType<MoneyAnim>("MoneyAnim")
      .Field(ENG_MEMBER(ParaText))
      .Field(ENG_MEMBER(MoneyText))
      .Field(ENG_MEMBER(Para))
      .Field(ENG_MEMBER(Paralar))
      .Field(ENG_MEMBER(CenterPos))
      .Field(ENG_MEMBER(Odul));  // run-time state (the last reward), still named by menu data
  // opened_ and flying_ are private run-time state and stay out, so a newly built component starts
  // with opened_ false and its count-up still to run. NextButtonF is the only method that can be
  // called by name.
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
