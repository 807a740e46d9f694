// Masa: a café table. Customers seated at it at scene start each order 1 to 4 cups, shown on a
// sign. With the barista in its trigger volume the tray's cups jump onto the table; once the
// order is complete and the progress bar has filled, the customers drink, the cups vanish one
// every 5 s and money appears. Walking in again collects 50 per delivered cup.
#pragma once

#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/time/sequence.h"

namespace eng {
class Image;
class TextMesh;
class Transform;
}  // namespace eng

class Masa : public eng::Component {
 public:
  std::vector<eng::Handle<eng::Transform>> Chairs;  // scene data
  eng::Handle<eng::TextMesh> text;  // scene data: cups still wanted; its parent is the sign
  bool Girdi = false;
  bool ParaGeldi = false;
  bool CollisionEnabled = true;
  std::vector<eng::Handle<eng::Transform>> GlassYerleri;  // scene data: cup places in order
  eng::Handle<eng::Image> Proggress;                      // scene data: the progress bar
  int IstenilenCount = 0;
  int MasadakiGlasses = 0;
  int MasadakiSonIndex = 0;
  eng::Handle<eng::Transform> para;      // scene data: money marker, inactive at start
  eng::Handle<eng::Transform> paraPart;  // scene data: collection effect, inactive at start

  void OnTriggerEnter(eng::Collider* other) override;
  void OnTriggerExit(eng::Collider* other) override;

  void SitCustomer(eng::Transform* Customer);
  eng::Routine SellCorotine();
  eng::Routine MasadakilerinBitmesi();
  void ParaAcilma();

  // The sign's text as a count; text that is no integer reads as 0.
  static int ParseSign(const std::string& s);

  static constexpr int kPricePerCup = 50;
  static constexpr float kCupLife = 5.f;
  static constexpr float kDeliveryGap = 0.2f;

 private:
  void EnableCollider(bool on);
  void CallSeated();
};
