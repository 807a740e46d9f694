// MoneyAnim: the reward draw and the money labels.
#include "game/menus/MoneyAnim.h"

#include <string>

#include "engine/core/random.h"
#include "engine/tween/tween.h"
#include "game/core/SavedProgress.h"
#include "game/services/SoundManager.h"

void MoneyAnim::OnEnable() {
  Invoke("OdulDelay", 0.1f, [this] { OdulDelay(); });
}

// PayReward rewrites the same label in this call, so the stored balance is shown first only as a
// base for the new sum.
void MoneyAnim::OdulDelay() {
  if (ParaText) ParaText->text = std::to_string(SavedProgress::ReadInt(SavedProgress::kMoney));
  PayReward(eng::Random::Value());
}

// The bands are tested in ascending order, so each branch covers only what the earlier ones left:
// r = 0.78 fails the first test, passes r < 0.8 and pays 200.
void MoneyAnim::PayReward(float r) {
  if (r < 0.75f)
    Odul = 150;
  else if (r < 0.8f)
    Odul = 200;
  else if (r < 0.9f)
    Odul = 250;
  else if (r < 1.f)
    Odul = 300;
  int money = SavedProgress::AddInt(SavedProgress::kMoney, Odul);
  if (ParaText) ParaText->text = std::to_string(money);
  if (MoneyText) MoneyText->text = std::to_string(Odul) + " Money";
}

void MoneyAnim::ScatterCoins() {
  if (!CenterPos) return;
  const eng::Vec3 c = CenterPos->position();
  for (const auto& coin : Paralar) {
    if (!coin) continue;
    coin->SetActive(true);
    // With c.x = 500 the x bounds are 250 and 751. Each coin draws its own x and y, and z is set
    // to 0.
    coin->transform()->set_position(eng::Vec3(eng::Random::Range(c.x - 250.f, c.x + 251.f),
                                              eng::Random::Range(c.y - 350.f, c.y + 351.f), 0.f));
  }
}

void MoneyAnim::GatherCoins() {
  if (!Para) return;
  for (const auto& coin : Paralar) {
    if (!coin) continue;
    // The tween ends a second later, when the screen or the coin may be gone. Handles let the
    // callback check both before using them.
    eng::Handle<eng::GameObject> flying = coin;
    eng::Handle<MoneyAnim> self(this);
    eng::Tweens::Move(coin->transform(), Para->position(), 1.f).OnComplete([self, flying] {
      if (self && flying) self->CoinArrived(flying.get());
    });
  }
  SoundManager::Play(RunnerSound::kCoinClinks, true);
}

void MoneyAnim::CoinArrived(eng::GameObject* coin) {
  // Comes before the Para check, so a landed coin disappears even if the icon has gone meanwhile.
  coin->SetActive(false);
  if (!Para) return;
  // Out and back one after the other: two scale tweens at once would fight over Para.
  eng::Handle<eng::Transform> icon = Para;
  eng::Tweens::Scale(Para.get(), 1.25f, 0.5f).OnComplete([icon] {
    if (icon) eng::Tweens::Scale(icon.get(), 1.f, 0.5f);
  });
}
