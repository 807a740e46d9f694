// The café's queue: drawn anew or rebuilt from saved progress, the chain of walks up to the
// ordering spot, seating at start, serving a sold cup with the stored queue's shift, and the
// camera flight to the store and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "tests/game/cafe/cafe_fixture.h"

namespace {

using cafe_test::CafeTest;

class Queue : public CafeTest {
 protected:
  // A café with `characters` customers, `tables` tables (two free chairs each), four queue spots
  // and the barista; the manager starts on the next frame.
  void Build(int characters = 8, int tables = 3) {
    eng::Random::Seed(7);
    eng::Transform* root = Node("Crowd");
    m = root->game_object()->AddComponent<character_manager>();
    for (int s = 0; s < 4; ++s)
      m->CustomerTransforms.emplace_back(
          Node("Spot", nullptr, BeachChar::kOrderSpot + eng::Vec3(0, 0, 1.5f * float(s))));
    for (int i = 0; i < characters; ++i) {
      BeachChar* c = Customer(i);
      c->characterspeed = 4.f;
      customers.push_back(c);
      m->Characters.emplace_back(c->game_object());
      m->SiradakiSayilari.push_back(i);
    }
    for (int t = 0; t < tables; ++t) m->Masalar.emplace_back(Table(4.f * float(t))->transform());
    mov = Barista(5);
    m->MainCharacter = mov->transform();
    for (int c = 0; c < 3; ++c)
      m->Cameras.emplace_back(Node("Camera", nullptr, eng::Vec3(c, 5, 0)));
    m->Cameras[0]->game_object()->SetActive(false);
    m->Cameras[2]->game_object()->SetActive(false);
    for (int k = 0; k < 4; ++k) {
      eng::Transform* cup = Node("SoldCup" + std::to_string(k));
      cup->game_object()->SetActive(false);
      m->SellingGlasses.emplace_back(cup->game_object());
    }
    Frames(1);
  }
  void Stored(int count, std::vector<int> queue) {
    SavedProgress::WriteInt(SavedProgress::kBaslangicSave, 1);
    SavedProgress::WriteInt(SavedProgress::kCustomerCount, count);
    SavedProgress::WriteIntList(SavedProgress::kCustomerQueue, queue);
  }
  static int StoredCount() { return SavedProgress::ReadInt(SavedProgress::kCustomerCount); }
  static std::vector<int> StoredQueue() {
    return SavedProgress::ReadIntList(SavedProgress::kCustomerQueue);
  }
  bool Seated(const BeachChar* c) const {
    eng::Transform* p = c->transform()->parent();
    return p && p->game_object()->name() == "Chair";
  }
  int SeatedCount() const {
    int n = 0;
    for (const BeachChar* c : customers) n += Seated(c);
    return n;
  }
  eng::Vec3 At(const BeachChar* c) const { return c->transform()->position(); }
  eng::Vec3 Spot(int s) const { return m->CustomerTransforms[size_t(s)]->position(); }

  character_manager* m = nullptr;
  character_mov* mov = nullptr;
  std::vector<BeachChar*> customers;
};

TEST_F(Queue, TheFirstStartDrawsThreeDistinctCustomersAndSeatsTheRest) {
  Build();
  EXPECT_EQ(SavedProgress::ReadInt(SavedProgress::kBaslangicSave), 1);
  EXPECT_EQ(StoredCount(), 2);
  const std::vector<int> q = StoredQueue();
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(std::set<int>(q.begin(), q.end()).size(), 3u);
  for (int i : q) EXPECT_FALSE(Seated(customers[size_t(i)])) << i;
  EXPECT_EQ(m->Customers.size(), 3u);
  EXPECT_EQ(SeatedCount(), 5);
  EXPECT_EQ(m->BosSandalyeler.size(), 1u);
  EXPECT_EQ(m->Characters.size(), 5u);
  for (BeachChar* c : customers) {
    if (Seated(c)) EXPECT_EQ(c->transform()->local_position(), eng::Vec3(0.f));
  }
}

TEST_F(Queue, AStoredQueueIsRebuiltAndWalksUpAsAChain) {
  Stored(2, {4, 1, 6});
  Build();
  EXPECT_EQ(StoredQueue(), (std::vector<int>{4, 1, 6}));
  ASSERT_EQ(m->Customers.size(), 3u);
  const int order[] = {4, 1, 6};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(m->Customers[size_t(i)].get(), customers[size_t(order[i])]->game_object());
    EXPECT_TRUE(eng::math::Approximately(At(customers[size_t(order[i])]), Spot(i + 1))) << i;
  }
  // Each walk waits 1 to 2 s and takes 2 s; the next starts when the one ahead has arrived.
  Seconds(3.5f);
  EXPECT_TRUE(eng::math::Approximately(At(customers[4]), Spot(0)));
  EXPECT_TRUE(eng::math::Approximately(At(customers[1]), Spot(2)));  // not yet started
  Seconds(9.f);
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(eng::math::Approximately(At(customers[size_t(order[i])]), Spot(i))) << i;
  // Only the front customer stood on the ordering spot and shows the cup it wants.
  EXPECT_GE(BeachChar::IstenenTarif, 1);
  EXPECT_LE(BeachChar::IstenenTarif, 2);
  for (int i = 0; i < 3; ++i) {
    const BeachChar* c = customers[size_t(order[i])];
    int shown = 0;
    for (const auto& b : c->BardakBalonlar) shown += b->game_object()->active_self();
    EXPECT_EQ(shown, i == 0 ? 1 : 0) << i;
  }
  EXPECT_EQ(m->index, 3);
}

TEST_F(Queue, OneCustomerLeftStandsOnSpotOneAndWalksToTheCounter) {
  Stored(0, {3, -1, -1});
  Build();
  ASSERT_EQ(m->Customers.size(), 1u);
  EXPECT_TRUE(eng::math::Approximately(At(customers[3]), Spot(1)));
  EXPECT_EQ(SeatedCount(), 6);  // every free chair taken, one character stands aside
  Seconds(4.5f);
  EXPECT_TRUE(eng::math::Approximately(At(customers[3]), Spot(0)));
}

class Serving : public Queue {
 protected:
  void SetUp() override {
    Queue::SetUp();
    hub.Listen(Common::OnBardakSell);
  }
};

TEST_F(Serving, ASaleAfterAFinishedLevelSeatsTheFrontCustomerAndShiftsTheStoredQueue) {
  Stored(1, {4, 7, -1});
  Build(8, 4);  // two queued, six seated, two chairs free
  SavedProgress::WriteInt(SavedProgress::kOyunOynadi, 1);
  Seconds(8.f);
  BeachChar* front = customers[4];
  Common::OnBardakSell(2, nullptr);
  EXPECT_EQ(StoredQueue(), (std::vector<int>{7, -1, -1}));
  EXPECT_EQ(StoredCount(), 0);
  EXPECT_EQ(SavedProgress::ReadInt(SavedProgress::kOyunOynadi), 0);
  ASSERT_EQ(m->Customers.size(), 1u);
  EXPECT_EQ(m->Customers[0].get(), customers[7]->game_object());
  ASSERT_EQ(front->hand->child_count(), 2);
  EXPECT_EQ(front->hand->GetChild(1)->game_object()->name().rfind("SoldCup2", 0), 0u);
  EXPECT_TRUE(front->Moving);
  Seconds(0.6f);
  EXPECT_FALSE(
      front->BardakBalonlar[size_t(BeachChar::IstenenTarif)]->game_object()->active_self());
  // It waits 6 s with the cup, walks to its chair and sits.
  Seconds(14.f);
  EXPECT_TRUE(Seated(front));
  EXPECT_EQ(front->transform()->local_position(), eng::Vec3(0.f));

  // A second sale in the same visit: the level has been used up.
  Common::OnBardakSell(1, nullptr);
  EXPECT_EQ(StoredCount(), 0);
  EXPECT_EQ(m->Customers.size(), 1u);
}

TEST_F(Serving, ASaleWithNobodyWaitingOrNoFreeChairChangesNothing) {
  struct Case {
    int count;
    std::vector<int> queue;
    int characters;  // 3 tables give six chairs
  };
  // Nobody left in the queue; and three queued with the one free chair taken away.
  const Case cases[] = {{-1, {-1, -1, -1}, 6}, {2, {0, 1, 2}, 8}};
  for (const Case& c : cases) {
    customers.clear();
    Stored(c.count, c.queue);
    Build(c.characters);
    if (c.count < 0) {
      // A queue is drawn at start; stand in for three earlier sales that emptied it.
      SavedProgress::WriteInt(SavedProgress::kCustomerCount, -1);
      m->Customers.clear();
    } else {
      m->BosSandalyeler.clear();
    }
    SavedProgress::WriteInt(SavedProgress::kOyunOynadi, 1);
    const std::vector<int> queue = StoredQueue();
    const int count = StoredCount();
    const size_t waiting = m->Customers.size();
    Common::OnBardakSell(1, nullptr);
    EXPECT_EQ(SavedProgress::ReadInt(SavedProgress::kOyunOynadi), 1) << c.count;
    EXPECT_EQ(StoredCount(), count) << c.count;
    EXPECT_EQ(StoredQueue(), queue) << c.count;
    EXPECT_EQ(m->Customers.size(), waiting) << c.count;
    Common::ClearAllBindings();
    eng::Destroy(m->game_object());
    Frames(1);
  }
}

TEST_F(Queue, TheStoreButtonFliesToTheStoreAndBack) {
  Build();
  m->WantToPosses();
  EXPECT_FALSE(mov->AllowMove);
  EXPECT_TRUE(m->Cameras[0]->game_object()->active_self());
  EXPECT_FALSE(m->Cameras[1]->game_object()->active_self());
  Seconds(1.f);
  EXPECT_EQ(hub.Count(Common::OnMenuToggle), 0);
  Seconds(1.1f);
  EXPECT_EQ(hub.Count(Common::OnMenuToggle), 1);
  EXPECT_TRUE(m->InStore);
  EXPECT_TRUE(m->Cameras[2]->game_object()->active_self());
  EXPECT_FALSE(m->Cameras[0]->game_object()->active_self());
  EXPECT_FALSE(mov->AllowMove);
  m->WantToPosses();
  Seconds(2.1f);
  EXPECT_FALSE(m->InStore);
  EXPECT_TRUE(mov->AllowMove);
  EXPECT_TRUE(m->Cameras[1]->game_object()->active_self());
  EXPECT_EQ(hub.Count(Common::OnMenuToggle), 1);
}

}  // namespace
