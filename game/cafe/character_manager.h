// character_manager: the café's crowd. At scene start it rebuilds the waiting queue from saved
// progress (or draws a new queue of three), puts the queued customers on their spots and sends
// them forward one after another, and seats every other character at a random free chair. A cup
// sold from the shelves after a finished level goes to the customer at the front, who leaves the
// queue for a chair. It also flies the camera between the café view and the store view.
//
// Queue spots: spot 0 is the ordering spot at the counter; customer i is put on spot i + 1 and
// walks to spot i. Stored queue: "CustomerCount" is the place of the last waiting customer
// (2 = three wait, -1 = none), "CustomerQueue" the three places as character indices.
#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/tween/ease.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

class BeachChar;
class Masa;

class character_manager : public eng::Component {
 public:
  static inline character_manager* manager = nullptr;

  std::vector<eng::Handle<eng::GameObject>> Customers;          // the queue, front first
  std::vector<eng::Handle<eng::Transform>> CustomerTransforms;  // scene data: queue spots
  std::vector<eng::Handle<eng::GameObject>> Characters;         // scene data: every customer
  std::vector<int> Siradakiler{0, 1, 2};  // scene data: the queue as indices into Characters
  std::vector<int> SiradakiSayilari;      // scene data: the pool a new queue is drawn from
  std::vector<eng::Handle<eng::Transform>> Masalar;         // scene data: the tables (each a Masa)
  std::vector<eng::Handle<eng::Transform>> BosSandalyeler;  // free chairs
  int index = 0;
  bool InStore = false;
  std::vector<eng::Handle<eng::Transform>> Cameras;  // scene data: 0 flight, 1 café, 2 store
  eng::Ease ease = eng::kDefaultEase;                // scene data: easing of the camera flight
  eng::Handle<eng::Transform> MainCharacter;         // scene data: the barista
  std::vector<eng::Handle<eng::GameObject>> SellingGlasses;  // scene data: cup models by kind

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

  void SetCustomers();
  void MoveNextCustomer();
  void BardakSell(int Bardak, eng::Transform* p);
  eng::GameObject* GetCharacter();
  void WantToPosses();
  void Possesed(int index);

  static constexpr float kFlightTime = 2.f;
  static constexpr int kQueueLength = 3;

 private:
  void DrawQueue();
  // The table a chair belongs to: the nearest Masa among its ancestors.
  static Masa* TableOf(eng::Transform* chair);
  int RandomFreeChair() const;
  void SeatAtStart(eng::GameObject* character, int chair);

  bool subscribed_ = false;
};
