// MoneyAnim: the reward screen opened after a rewarded advert; 0.1 s after it shows it pays a
// random amount into "Money". Odds: 150 at 0.75, 200 at 0.05, 250 at 0.1, 300 at 0.1.
#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphic.h"

class MoneyAnim : public eng::Component {
 public:
  eng::Handle<eng::Text> ParaText;
  eng::Handle<eng::Text> MoneyText;
  eng::Handle<eng::Transform> Para;
  std::vector<eng::Handle<eng::GameObject>> Paralar;
  eng::Handle<eng::Transform> CenterPos;
  int Odul = 0;  // amount of the last reward

  void OnEnable() override;
  void OdulDelay();
  // The reward for a draw r in [0, 1]. r = 1 keeps the previous amount, the one draw that falls
  // outside every band.
  void PayReward(float r);

  // The coin animation. Nothing on the screen starts it; the scene (its panel animation, say)
  // calls ScatterCoins and later GatherCoins.
  // Shows every coin at a random point around CenterPos.
  void ScatterCoins();
  // Every coin flies to Para over 1 s; each arrival hides that coin and gives Para a short pulse.
  void GatherCoins();
  void CoinArrived(eng::GameObject* coin);
};
