// AraUI: panel sets per screen number and the delayed steps that follow them.
#include "game/menus/AraUI.h"

#include <iterator>

#include "engine/core/random.h"
#include "engine/scene/scene_manager.h"
#include "game/core/Common.h"
#include "game/menus/MenuPanels.h"

namespace {

using menus::SetShown;
using menus::ShowInterstitial;

// What a screen number does to one panel.
enum class Panel : unsigned char { kHide, kShow, kKeep, kToggle };

constexpr eng::Handle<eng::GameObject> AraUI::*kPanels[] = {
    &AraUI::GameOverUI, &AraUI::SmoothieUI, &AraUI::FinishUI, &AraUI::IslandUI, &AraUI::TouchUI};
constexpr int kPanelCount = int(std::size(kPanels));

// One row per screen number, one column per entry of kPanels, applied in that order.
constexpr Panel kScreens[][kPanelCount] = {
    // GameOverUI, SmoothieUI, FinishUI, IslandUI, TouchUI
    {Panel::kHide, Panel::kShow, Panel::kHide, Panel::kHide, Panel::kHide},    // 0 smoothie
    {Panel::kHide, Panel::kHide, Panel::kShow, Panel::kHide, Panel::kHide},    // 1 result
    {Panel::kHide, Panel::kHide, Panel::kHide, Panel::kShow, Panel::kHide},    // 2 café
    {Panel::kKeep, Panel::kHide, Panel::kHide, Panel::kHide, Panel::kHide},    // 3 game over
    {Panel::kHide, Panel::kHide, Panel::kHide, Panel::kHide, Panel::kToggle},  // 4 touch hint
};

}  // namespace

void AraUI::Start() { Common::OnGecisUIOpen.Assign(this, &AraUI::GecisUIOpen); }

void AraUI::GecisUIOpen(int screen) {
  if (screen < 0 || screen >= int(std::size(kScreens))) return;
  for (int i = 0; i < kPanelCount; ++i) {
    const eng::Handle<eng::GameObject>& panel = this->*kPanels[i];
    switch (kScreens[screen][i]) {
      case Panel::kHide:
        SetShown(panel, false);
        break;
      case Panel::kShow:
        SetShown(panel, true);
        break;
      case Panel::kToggle:
        if (panel) panel->SetActive(!panel->active_in_hierarchy());
        break;
      case Panel::kKeep:
        break;
    }
  }
  switch (screen) {
    case 0:
      // One time in four the screen closes behind an interstitial instead of after 5 s.
      if (eng::Random::Range(0, 4) != 0)
        Invoke("KapatmaUIF", 5.f, [this] { KapatmaUIF(); });
      else
        Invoke("GecisCagir", 0.5f, [this] { GecisCagir(); });
      break;
    case 2:
      Invoke("SugarMapOpen", 5.f, [this] { SugarMapOpen(); });
      break;
    case 3:
      // The game-over panel, left as it was above, shows a second later.
      Invoke("GameOverUIOpen", 1.f, [this] { GameOverUIOpen(); });
      break;
    default:
      break;
  }
}

void AraUI::GecisCagir() {
  // The advert may close after this switcher is gone.
  ShowInterstitial([self = eng::Handle<AraUI>(this)] {
    if (self) self->KapatmaUIF();
  });
}

void AraUI::KapatmaUIF() {
  SetShown(SmoothieUI, false);
  SetShown(IslandUI, false);
  Common::IgnoreImputs = false;
}

void AraUI::SugarMapOpen() {
  Common::ClearAllBindings();
  ShowInterstitial([] { eng::LoadScene("Beach"); });
}

void AraUI::GameOverUIOpen() { SetShown(GameOverUI, true); }
