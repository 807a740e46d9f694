// Finish: the result screen at the end of a level. Each opening raises "Level", shows the chosen
// recipe's picture and pays 10 money per coin with a coin flight; the first opening in a scene
// also counts the plain and complete cups up and then shows the next button, which reloads the
// level or, every fourth time, opens the café transition.
#pragma once

#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/time/sequence.h"
#include "engine/ui/graphic.h"
#include "game/core/FinishBarSayisi.h"

class Finish : public eng::Component {
 public:
  static constexpr int kCoinPay = 10;

  eng::Handle<eng::Text> ParaText;
  eng::Handle<eng::Text> Bardak1Text;  // plain cups; its parent pulses
  eng::Handle<eng::Text> Bardak2Text;  // complete recipe cups; its parent pulses
  eng::Handle<eng::Transform> Para;    // money icon the coins fly to
  std::vector<eng::Handle<eng::GameObject>> Paralar;
  eng::Handle<eng::Transform> CenterPos;
  eng::Handle<eng::GameObject> NextButon;
  eng::Handle<eng::Image> Tarif;
  std::vector<std::string> Tarifler;  // picture resource paths, by recipe number
  FinishBarSayisi finBars;

  void OnEnable() override;

  // One coin's scatter has ended: every coin flies to Para, and the level pays one coin.
  void GitmeAnim();
  // A coin reached Para: it hides and Para pulses.
  void ParaAnimF(eng::GameObject* coin);
  // Bound to the next button.
  void NextButtonF();

 private:
  void ShowRecipe();
  void PulseParent(const eng::Handle<eng::Text>& label);
  eng::Routine Bardak1SayiArttirma();

  bool opened_ = false;       // the count-up runs on the first opening only
  std::vector<bool> flying_;  // per coin: on its way to Para
};
