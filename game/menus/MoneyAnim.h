// MoneyAnim: the reward screen opened after a rewarded advert; 0.1 s after it shows it pays a
// random amount into "Money". Odds: 150 at 0.75, 200 at 0.05, 250 at 0.1, 300 at 0.1.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphic.h"

class MoneyAnim : public eng::Component {
 public:
  eng::Handle<eng::Text> ParaText;
  eng::Handle<eng::Text> MoneyText;
  // Coin-scatter scene data; the coin animation itself is not part of this screen yet.
  eng::Handle<eng::Transform> Para;
  std::vector<eng::Handle<eng::GameObject>> Paralar;
  eng::Handle<eng::Transform> CenterPos;
  int Odul = 0;  // amount of the last reward

  void OnEnable() override;
  void OdulDelay();
  // The reward for a draw r in [0, 1]. r = 1 keeps the previous amount, the one draw that falls
  // outside every band.
  void PayReward(float r);
};
