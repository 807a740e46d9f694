// Finish: the result screen's pay, count-up and next button.
#include "game/menus/Finish.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween.h"
#include "game/core/Common.h"
#include "game/core/SavedProgress.h"
#include "game/services/SoundManager.h"

namespace {
void ShowMoney(const eng::Handle<eng::Text>& label, int money) {
  if (label) label->text = std::to_string(money);
}
}  // namespace

void Finish::OnEnable() {
  ShowMoney(ParaText, SavedProgress::ReadInt(SavedProgress::kMoney));
  SavedProgress::AddInt(SavedProgress::kLevel, 1);
  ShowRecipe();

  flying_.assign(Paralar.size(), false);
  if (CenterPos) {
    const eng::Vec3 c = CenterPos->position();
    eng::Handle<Finish> self(this);
    for (const auto& coin : Paralar) {
      if (!coin) continue;
      coin->SetActive(true);
      const eng::Vec3 to(eng::Random::Range(c.x - 250.f, c.x + 251.f),
                         eng::Random::Range(c.y - 350.f, c.y + 351.f), 0.f);
      eng::Tweens::Move(coin->transform(), to, 0.5f).OnComplete([self] {
        if (self) self->GitmeAnim();
      });
    }
  }

  if (opened_) return;
  opened_ = true;
  // Asked unguarded: a level without a stack runner has nothing to count, and the step ends here.
  finBars = Common::OnGetBardakSayisi();
  StartCoroutine("Bardak1SayiArttirma", Bardak1SayiArttirma());
}

void Finish::ShowRecipe() {
  const int recipe = SavedProgress::ReadInt(SavedProgress::kSonSecilenRecipes);
  const bool known = recipe >= 0 && recipe < int(Tarifler.size());
  if (!Tarif) return;
  // A recipe the screen has no picture for shows none; the pay and count-up still go on.
  Tarif->set_enabled(known);
  if (known)
    Tarif->texture = Tarifler[size_t(recipe)];
  else
    eng::Log::Error("Finish: no recipe picture for recipe " + std::to_string(recipe));
}

void Finish::GitmeAnim() {
  if (Para) {
    eng::Handle<Finish> self(this);
    for (size_t i = 0; i < Paralar.size(); ++i) {
      // Every scatter ends on the same frame; a coin already on its way keeps its flight.
      if (!Paralar[i] || flying_[i]) continue;
      flying_[i] = true;
      eng::Handle<eng::GameObject> coin = Paralar[i];
      eng::Tweens::Move(coin->transform(), Para->position(), 1.f).OnComplete([self, coin] {
        if (self && coin) self->ParaAnimF(coin.get());
      });
    }
  }
  SoundManager::Play(RunnerSound::kCoinClinks, true);
  const int money = SavedProgress::AddInt(SavedProgress::kMoney, kCoinPay);
  ShowMoney(ParaText, money);
}

void Finish::ParaAnimF(eng::GameObject* coin) {
  coin->SetActive(false);
  if (!Para) return;
  // Out and back one after the other: two scale tweens at once would fight over Para.
  eng::Handle<eng::Transform> icon = Para;
  eng::Tweens::Scale(Para.get(), 1.25f, 0.5f).OnComplete([icon] {
    if (icon) eng::Tweens::Scale(icon.get(), 1.f, 0.5f);
  });
}

void Finish::PulseParent(const eng::Handle<eng::Text>& label) {
  eng::Transform* parent = label ? label->transform()->parent() : nullptr;
  if (!parent) return;
  const eng::Vec3 s = parent->local_scale();
  eng::Handle<eng::Transform> pulsing(parent);
  eng::Tweens::Scale(parent, 1.2f * s, 0.08f).OnComplete([pulsing, s] {
    if (pulsing) eng::Tweens::Scale(pulsing.get(), s, 0.08f);
  });
}

eng::Routine Finish::Bardak1SayiArttirma() {
  for (int pass = 0; pass < 2; ++pass) {
    const eng::Handle<eng::Text>& label = pass == 0 ? Bardak1Text : Bardak2Text;
    const int count = pass == 0 ? finBars.Bar1 : finBars.Bar2;
    for (int i = 1; i <= count; ++i) {
      PulseParent(label);
      if (label) label->text = std::to_string(i) + "x";
      co_await eng::Seconds(0.3f);
    }
  }
  co_await eng::Seconds(0.5f);
  if (NextButon) NextButon->SetActive(true);
}

void Finish::NextButtonF() {
  const int plays = SavedProgress::ReadInt(SavedProgress::kPlayCount);
  if (plays == 3) {
    SavedProgress::WriteInt(SavedProgress::kPlayCount, 0);
    Common::OnGecisUIOpen(2);
    return;
  }
  Common::GameIsStarted = false;
  SavedProgress::WriteInt(SavedProgress::kPlayCount, plays + 1);
  Common::ClearAllBindings();
  eng::LoadScene("Game Map");
}
