// AraUI: panel sets per screen number and the delayed steps that follow them.
#include "game/menus/AraUI.h"

#include <functional>
#include <utility>

#include "engine/world/world.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/scene_manager.h"
#include "game/core/Common.h"
#include "game/services/AdManager.h"

namespace {

// A scene without an advert manager behaves like a network with nothing to show: the step after
// the advert runs at once.
void ShowInterstitial(std::function<void()> after) {
  if (AdManager::Instance)
    AdManager::Instance->GecisReklamiCagir(std::move(after));
  else
    after();
}

void SetShown(const eng::Handle<eng::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}

}  // namespace

void AraUI::Start() { Common::OnGecisUIOpen.Assign(this, &AraUI::GecisUIOpen); }

void AraUI::GecisUIOpen(int screen) {
  switch (screen) {
    case 0:
      SetShown(GameOverUI, false);
      SetShown(SmoothieUI, true);
      SetShown(FinishUI, false);
      SetShown(IslandUI, false);
      SetShown(TouchUI, false);
      // One time in four the screen closes behind an interstitial instead of after 5 s.
      if (eng::Random::Range(0, 4) != 0)
        Invoke("KapatmaUIF", 5.f, [this] { KapatmaUIF(); });
      else
        Invoke("GecisCagir", 0.5f, [this] { GecisCagir(); });
      break;
    case 1:
      SetShown(GameOverUI, false);
      SetShown(SmoothieUI, false);
      SetShown(FinishUI, true);
      SetShown(IslandUI, false);
      SetShown(TouchUI, false);
      break;
    case 2:
      SetShown(GameOverUI, false);
      SetShown(SmoothieUI, false);
      SetShown(FinishUI, false);
      SetShown(IslandUI, true);
      SetShown(TouchUI, false);
      Invoke("SugarMapOpen", 5.f, [this] { SugarMapOpen(); });
      break;
    case 3:
      // The game-over panel is left as it is until GameOverUIOpen.
      SetShown(SmoothieUI, false);
      SetShown(FinishUI, false);
      SetShown(IslandUI, false);
      SetShown(TouchUI, false);
      Invoke("GameOverUIOpen", 1.f, [this] { GameOverUIOpen(); });
      break;
    case 4:
      SetShown(GameOverUI, false);
      SetShown(SmoothieUI, false);
      SetShown(FinishUI, false);
      SetShown(IslandUI, false);
      if (TouchUI) TouchUI->SetActive(!TouchUI->active_in_hierarchy());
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
  // Without a café scene in this build, clearing the hub would leave a level that no longer
  // answers; say so once, close the panel and stay.
  if (!eng::World::Current().scenes().Has("Beach")) {
    eng::Log::Error("no scene named Beach");
    SetShown(IslandUI, false);
    return;
  }
  Common::ClearAllBindings();
  ShowInterstitial([] { eng::LoadScene("Beach"); });
}

void AraUI::GameOverUIOpen() { SetShown(GameOverUI, true); }
