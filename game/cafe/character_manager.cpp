// character_manager: the queue from saved progress, seating, serving a sold cup, and the camera
// flights between the café and the store.
#include "game/cafe/character_manager.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "game/cafe/BeachChar.h"
#include "game/cafe/Masa.h"
#include "game/cafe/character_mov.h"
#include "game/core/Common.h"
#include "game/core/SavedProgress.h"

namespace {

// The stored number is the index of the last queue place, not a count: 0 means one customer waits
// and -1 means none.
int StoredCount() { return SavedProgress::ReadInt(SavedProgress::kCustomerCount); }

BeachChar* CustomerOf(eng::GameObject* go) { return go ? go->GetComponent<BeachChar>() : nullptr; }

void SetKinematic(eng::GameObject* go, bool on) {
  if (auto* body = go->GetComponent<eng::Rigidbody>()) body->set_is_kinematic(on);
}

}  // namespace

// The first instance stays as manager and a later one destroys itself. On the first run the stored
// count is set to -1, which makes Start draw a new queue.
void character_manager::Awake() {
  if (manager && manager != this) {
    eng::Destroy(this);
  } else {
    manager = this;
  }
  if (SavedProgress::ReadInt(SavedProgress::kBaslangicSave) == 0) {
    SavedProgress::WriteInt(SavedProgress::kBaslangicSave, 1);
    SavedProgress::WriteInt(SavedProgress::kCustomerCount, -1);
  }
}

void character_manager::OnDestroy() {
  // The flag keeps the handler from being removed twice when quitting is followed by destruction,
  // and covers a duplicate that never subscribed.
  if (subscribed_) Common::OnBardakSell.Remove(this, &character_manager::BardakSell);
  subscribed_ = false;
  // A duplicate being destroyed must not clear the pointer to the live manager.
  if (manager == this) manager = nullptr;
}

void character_manager::OnApplicationQuit() {
  if (subscribed_) Common::OnBardakSell.Remove(this, &character_manager::BardakSell);
  subscribed_ = false;
}

void character_manager::Start() {
  // A duplicate stops here; subscribed as well, it would handle each sale a second time.
  if (manager != this) return;
  Common::OnBardakSell.Append(this, &character_manager::BardakSell);
  subscribed_ = true;
  // The free chairs are gathered before SetCustomers, which seats characters on them. A table
  // offers its first two chairs at most.
  for (const auto& table : Masalar) {
    Masa* m = table ? table->game_object()->GetComponent<Masa>() : nullptr;
    if (!m) continue;
    for (size_t c = 0; c < 2 && c < m->Chairs.size(); ++c)
      if (m->Chairs[c]) BosSandalyeler.push_back(m->Chairs[c]);
  }
  // The count is -1 on the first run and again once the last waiting customer has been served, so
  // a used-up queue is drawn anew.
  if (StoredCount() <= -1)
    DrawQueue();
  else
    Siradakiler = SavedProgress::ReadIntList(SavedProgress::kCustomerQueue);
  SetCustomers();
}

// Each pick is erased from SiradakiSayilari, so no entry is drawn twice. With fewer entries than
// places the rest stay -1, where SetCustomers stops.
void character_manager::DrawQueue() {
  Siradakiler.assign(kQueueLength, -1);
  for (int place = 0; place < kQueueLength && !SiradakiSayilari.empty(); ++place) {
    const int pick = eng::Random::Range(0, int(SiradakiSayilari.size()));
    Siradakiler[size_t(place)] = SiradakiSayilari[size_t(pick)];
    SiradakiSayilari.erase(SiradakiSayilari.begin() + pick);
  }
  SavedProgress::WriteIntList(SavedProgress::kCustomerQueue, Siradakiler);
  SavedProgress::WriteInt(SavedProgress::kCustomerCount, kQueueLength - 1);
}

// Splits the characters in two: those named by the queue move to Customers and stand at their
// spots, the others sit on random free chairs. Queue place i stands at spot i + 1, and the front
// customer then walks to spot 0.
void character_manager::SetCustomers() {
  // Places whose index names no character or no spot are left out, so a queue stored against
  // another scene cannot index past the lists.
  auto valid = [this](int i) {
    if (i < 0 || i >= int(Siradakiler.size()) || i + 1 >= int(CustomerTransforms.size()))
      return false;
    const int c = Siradakiler[size_t(i)];
    return c >= 0 && c < int(Characters.size()) && Characters[size_t(c)];
  };
  // The queue stores positions in Characters, so nothing is erased until all are looked up;
  // erasing entry 2 here would make a stored 5 point at the former 6.
  for (int i = 0; i <= StoredCount(); ++i) {
    // Stopping at the first bad place, not skipping it, keeps Customers[i] in line with queue
    // place i.
    if (!valid(i)) break;
    eng::GameObject* go = Characters[size_t(Siradakiler[size_t(i)])].get();
    Customers.push_back(go);
    go->transform()->SetParent(CustomerTransforms[size_t(i + 1)].get(), true);
    go->SetActive(true);
  }
  for (size_t i = 0; i < Customers.size(); ++i) {
    eng::GameObject* go = Customers[i].get();
    Characters.erase(std::remove(Characters.begin(), Characters.end(), Customers[i]),
                     Characters.end());
    eng::Transform* spot = CustomerTransforms[i + 1].get();
    go->transform()->SetPositionAndRotation(spot->position(), spot->rotation());
    SetKinematic(go, false);
  }
  if (!Customers.empty() && !CustomerTransforms.empty()) {
    if (BeachChar* front = CustomerOf(Customers[0].get())) {
      eng::Transform* spot = CustomerTransforms[0].get();
      front->StartCoroutine("MoveToQueue", front->MoveToQueue(spot));
    }
  }
  for (const auto& h : Characters) {
    eng::GameObject* go = h.get();
    if (!go) continue;
    // Without a free chair the character stays as the scene left it.
    const int chair = RandomFreeChair();
    if (chair < 0) continue;
    SeatAtStart(go, chair);
  }
}

int character_manager::RandomFreeChair() const {
  if (BosSandalyeler.empty()) return -1;
  return eng::Random::Range(0, int(BosSandalyeler.size()));
}

// The search starts at the chair's parent and goes upward; a chair without a parent has no table.
Masa* character_manager::TableOf(eng::Transform* chair) {
  eng::Transform* p = chair ? chair->parent() : nullptr;
  return p ? p->game_object()->GetComponentInParent<Masa>() : nullptr;
}

void character_manager::SeatAtStart(eng::GameObject* go, int chair_index) {
  eng::Transform* chair = BosSandalyeler[size_t(chair_index)].get();
  go->SetActive(true);
  SetKinematic(go, true);
  if (auto* a = go->GetComponent<eng::Animator>() ? go->GetComponent<eng::Animator>()
                                                  : go->GetComponentInChildren<eng::Animator>())
    a->SetBool("Sit", true);
  if (Masa* table = TableOf(chair)) table->SitCustomer(go->transform());
  // As the chair's child the character can be found by Masa::CallSeated, which looks at each
  // chair's first child.
  go->transform()->SetParent(chair, false);
  go->transform()->set_local_position(eng::Vec3(0.f));
  go->transform()->set_local_rotation(eng::math::Euler(BeachChar::kSeatedTilt, 0.f, 0.f));
  // The chair leaves the free list last, since chair_index is valid only while the list is
  // unchanged.
  BosSandalyeler.erase(BosSandalyeler.begin() + chair_index);
}

// Each call steps index on by one and sends that customer to the spot of the same number. index
// rises even when the checks below then find nobody to move.
void character_manager::MoveNextCustomer() {
  if (Customers.empty()) return;
  ++index;
  if (index > StoredCount() || index >= int(Customers.size()) || !Customers[size_t(index)]) return;
  if (index >= int(CustomerTransforms.size())) return;
  if (BeachChar* c = CustomerOf(Customers[size_t(index)].get()))
    c->StartCoroutine("MoveToQueue", c->MoveToQueue(CustomerTransforms[size_t(index)].get()));
}

eng::GameObject* character_manager::GetCharacter() {
  if (index < 0 || index >= int(Customers.size())) return nullptr;
  return Customers[size_t(index)].get();
}

// A sale after a finished level seats the front customer: a random chair is taken, the cup goes
// into the hand, and the saved queue moves up one place.
void character_manager::BardakSell(int Bardak, eng::Transform* /*p*/) {
  if (SavedProgress::ReadInt(SavedProgress::kOyunOynadi) != 1) return;
  // Nobody waiting, or nowhere to sit: the sale leaves the café as it is, and the finished
  // level still counts for the next customer.
  const int n = StoredCount();
  if (n < 0 || Customers.empty() || !Customers[0] || BosSandalyeler.empty()) return;
  SavedProgress::WriteInt(SavedProgress::kOyunOynadi, 0);
  const int c = RandomFreeChair();
  eng::Transform* chair = BosSandalyeler[size_t(c)].get();
  eng::GameObject* front = Customers[0].get();
  BeachChar* customer = CustomerOf(front);
  if (customer) customer->StartCoroutine("MoveTo", customer->MoveTo(chair));
  // Taking the chair off the list now reserves it while the customer is still walking, so the next
  // sale cannot pick it.
  BosSandalyeler.erase(BosSandalyeler.begin() + c);
  if (customer && customer->hand && Bardak >= 0 && Bardak < int(SellingGlasses.size()) &&
      SellingGlasses[size_t(Bardak)])
    eng::Instantiate(SellingGlasses[size_t(Bardak)].get(), customer->hand.get());
  if (customer) customer->BardakBaloncuk();
  if (Siradakiler.size() < size_t(kQueueLength)) Siradakiler.resize(kQueueLength, -1);
  // Moves the queue up by one and fills the tail with -1: with n = 2, a queue starting 4, 7, 2
  // becomes 7, 2, -1.
  for (int j = 0; j < kQueueLength; ++j)
    Siradakiler[size_t(j)] =
        j < n && j + 1 < int(Siradakiler.size()) ? Siradakiler[size_t(j + 1)] : -1;
  // Serving the last customer stores -1, the value that makes the next Start draw a new queue.
  SavedProgress::WriteInt(SavedProgress::kCustomerCount, n - 1);
  SavedProgress::WriteIntList(SavedProgress::kCustomerQueue, Siradakiler);
  Characters.push_back(Customers[0]);
  Customers.erase(Customers.begin());
}

namespace {

void ShowCamera(const eng::Handle<eng::Transform>& cam, bool on) {
  if (cam) cam->game_object()->SetActive(on);
}

}  // namespace

// Flies camera 0 from the current view to the other one. It takes the source's pose before it is
// shown, so the picture does not jump. On the way into the store the barista's control goes off at
// once; on the way out it returns on landing.
void character_manager::WantToPosses() {
  if (Cameras.size() < 3 || !Cameras[0]) return;
  const int from = InStore ? 2 : 1;
  const int to = InStore ? 1 : 2;
  if (!Cameras[size_t(from)] || !Cameras[size_t(to)]) return;
  if (!InStore && MainCharacter) {
    if (auto* mov = MainCharacter->game_object()->GetComponent<character_mov>())
      mov->MoveHandle(false);
  }
  eng::Transform* travel = Cameras[0].get();
  eng::Transform* src = Cameras[size_t(from)].get();
  eng::Transform* dst = Cameras[size_t(to)].get();
  ShowCamera(Cameras[size_t(from)], false);
  travel->SetPositionAndRotation(src->position(), src->rotation());
  ShowCamera(Cameras[0], true);
  eng::Handle<character_manager> self(this);
  // InStore changes in Possesed, when the move lands. The rotation needs no callback, as it has
  // the same length and ease and ends together with the move.
  eng::Tweens::Move(travel, dst->position(), kFlightTime).SetEase(ease).OnComplete([self, to] {
    if (self) self->Possesed(to);
  });
  eng::Tweens::Rotate(travel, dst->euler_angles(), kFlightTime).SetEase(ease);
}

void character_manager::Possesed(int index) {
  // The destination is shown before the travelling camera is hidden, so the view is not left
  // without a camera.
  if (index >= 0 && index < int(Cameras.size())) ShowCamera(Cameras[size_t(index)], true);
  if (!Cameras.empty()) ShowCamera(Cameras[0], false);
  const bool was = InStore;
  InStore = !InStore;
  // Leaving the store gives the barista control again; arriving raises OnMenuToggle, which Menu
  // answers with MenuOpen.
  if (was) {
    if (MainCharacter) {
      if (auto* mov = MainCharacter->game_object()->GetComponent<character_mov>())
        mov->MoveHandle(true);
    }
  } else {
    Common::OnMenuToggle();
  }
}
