// MoneyAnim: the reward draw and the money labels.
#include "game/menus/MoneyAnim.h"

#include <string>

#include "engine/core/random.h"
#include "game/menus/SavedProgress.h"

void MoneyAnim::OnEnable() {
  Invoke("OdulDelay", 0.1f, [this] { OdulDelay(); });
}

void MoneyAnim::OdulDelay() {
  if (ParaText) ParaText->text = std::to_string(SavedProgress::ReadInt(SavedProgress::kMoney));
  PayReward(eng::Random::Value());
}

void MoneyAnim::PayReward(float r) {
  if (r < 0.75f)
    Odul = 150;
  else if (r < 0.8f)
    Odul = 200;
  else if (r < 0.9f)
    Odul = 250;
  else if (r < 1.f)
    Odul = 300;
  int money = SavedProgress::ReadInt(SavedProgress::kMoney) + Odul;
  SavedProgress::WriteInt(SavedProgress::kMoney, money);
  if (ParaText) ParaText->text = std::to_string(money);
  if (MoneyText) MoneyText->text = std::to_string(Odul) + " Money";
}
