// The tray against the cup stock, delivery to a table, its progress bar, completion, the money
// marker and the collection; and the stored shelf counts taking the cups that left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "tests/game/cafe/cafe_fixture.h"

namespace {

using cafe_test::CafeTest;

class Tray : public CafeTest {
 protected:
  void Start(int stock, int slots) {
    CafeStock() = stock;
    mov = Barista(slots);
    area = Counter();
    Seconds(character_mov::kSetupDelay + 0.1f);
  }
  // Stands in the pick-up area long enough for every pass of the visit.
  void Visit(float seconds = 3.f) {
    area->OnTriggerEnter(barista_collider);
    Seconds(seconds);
    area->OnTriggerExit(barista_collider);
  }
  int OnTray() const { return int(mov->SeldGlasses.size()); }

  character_mov* mov = nullptr;
  yer_belli_eden* area = nullptr;
};

// Cups on the tray are cups of the stock: after one is served, a refill only tops the tray up
// to what the stock still holds.
TEST_F(Tray, CapacityFollowsTheStockLessTheCupsStillOnTheTray) {
  Start(3, 5);
  EXPECT_EQ(mov->TepsiKapasite, 3);
  Visit();
  EXPECT_EQ(OnTray(), 3);
  EXPECT_EQ(Count(0), 3);
  // One cup served at a table.
  mov->SeldGlasses.back()->SetParent(nullptr);
  mov->SeldGlasses.pop_back();
  mov->TepsiSonIndex = OnTray();
  mov->TepsiBardakAzalma();
  EXPECT_EQ(CafeStock(), 2);
  EXPECT_EQ(mov->TepsiKapasite, 0);  // both cups of the stock are already on the tray
  Visit();
  EXPECT_EQ(OnTray(), 2);
  for (int s = 0; s < 2; ++s)
    EXPECT_EQ(mov->TepsiTransforms[size_t(s)]->child_count(), 1) << "slot " << s;
  EXPECT_EQ(mov->TepsiTransforms[2]->child_count(), 0);
}

TEST_F(Tray, AFullTrayTakesNoMoreAndLeavingKeepsWhatWasPlaced) {
  Start(10, 5);
  Visit();
  EXPECT_EQ(OnTray(), 5);
  EXPECT_EQ(mov->GetTepsiTransform(), nullptr);
  EXPECT_EQ(mov->TepsiSonIndex, 5);

  Start(4, 5);  // a second barista replaces the first as the running one
  ASSERT_EQ(character_mov::instance, mov);
  area->OnTriggerEnter(barista_collider);
  Seconds(0.3f);  // two passes
  area->OnTriggerExit(barista_collider);
  Seconds(2.f);
  EXPECT_EQ(OnTray(), 2);
  EXPECT_EQ(mov->TepsiKapasite, 2);
}

TEST_F(Tray, NoStockPutsNothingOnTheTrayAndTheStockNeverGoesBelowZero) {
  Start(0, 5);
  Visit();
  EXPECT_EQ(OnTray(), 0);
  mov->TepsiBardakAzalma();
  EXPECT_EQ(CafeStock(), 0);
  EXPECT_EQ(mov->TepsiKapasite, 0);
}

class TableVisit : public CafeTest {
 protected:
  void SetUp() override {
    CafeTest::SetUp();
    CafeStock() = 20;
    mov = Barista(5);
    table = Table(4.f);
    for (int c = 0; c < 2; ++c) {
      seated[c] = Customer(c);
      seated[c]->transform()->SetParent(table->Chairs[size_t(c)].get(), false);
    }
    Frames(1);
  }
  void Order(int cups) {
    table->IstenilenCount = cups;
    table->text->text = std::to_string(cups);
    table->text->transform()->parent()->game_object()->SetActive(true);
  }
  void Load(int cups) {
    for (int i = 0; i < cups; ++i) {
      eng::Transform* slot = mov->GetTepsiTransform();
      mov->SeldGlasses.emplace_back(Node("TrayCup", slot));
    }
  }
  bool SignShown() const {
    return table->text->transform()->parent()->game_object()->active_self();
  }
  float Fill() const { return table->Proggress->fill_amount(); }

  character_mov* mov = nullptr;
  Masa* table = nullptr;
  BeachChar* seated[2] = {nullptr, nullptr};
};

TEST_F(TableVisit, DeliveryCountsDownAndOneCupShortFillsTheBarWithoutCompleting) {
  Order(5);
  Load(4);
  table->OnTriggerEnter(barista_collider);
  std::vector<std::string> signs;
  for (int i = 0; i < 4; ++i) {
    signs.push_back(table->text->text);
    Seconds(Masa::kDeliveryGap);
  }
  EXPECT_EQ(signs, (std::vector<std::string>{"4", "3", "2", "1"}));
  EXPECT_EQ(mov->SeldGlasses.size(), 0u);
  EXPECT_EQ(mov->TepsiSonIndex, 0);
  EXPECT_EQ(CafeStock(), 16);
  EXPECT_EQ(table->MasadakiGlasses, 4);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(table->GlassYerleri[size_t(p)]->child_count(), 1);
  Seconds(0.5f);
  EXPECT_GT(Fill(), 0.3f);
  EXPECT_LT(Fill(), 1.f);
  Seconds(0.7f);
  EXPECT_EQ(Fill(), 0.f);
  EXPECT_TRUE(table->CollisionEnabled);
  EXPECT_TRUE(SignShown());

  // The last cup completes the order: the sign hides and the customers start drinking.
  Load(1);
  table->OnTriggerEnter(barista_collider);
  Seconds(0.1f);
  EXPECT_FALSE(SignShown());
  EXPECT_EQ(table->text->text, "1");
  Seconds(1.3f);
  EXPECT_FALSE(table->CollisionEnabled);
  EXPECT_EQ(table->GlassYerleri[0]->child_count(), 0);  // the first cup goes at once
  Seconds(2.1f);
  for (BeachChar* c : seated) EXPECT_TRUE(c->Iciyor);
}

TEST_F(TableVisit, LeavingStopsTheDeliveryAndTheBarContinuesWhereItStopped) {
  Order(1);
  table->OnTriggerEnter(barista_collider);  // empty tray, one cup wanted: only the bar runs
  Seconds(0.5f);
  table->OnTriggerExit(barista_collider);
  const float half = Fill();
  EXPECT_GT(half, 0.3f);
  Seconds(1.f);
  EXPECT_EQ(Fill(), half);
  table->OnTriggerEnter(barista_collider);
  Seconds(0.6f);
  EXPECT_EQ(Fill(), 0.f);
  EXPECT_TRUE(table->CollisionEnabled);  // filled with the cup still missing: no completion

  Order(3);
  Load(1);
  table->OnTriggerEnter(barista_collider);
  Seconds(1.f);
  EXPECT_EQ(table->IstenilenCount, 2);
  EXPECT_EQ(Fill(), 0.f);  // two still wanted: the bar does not move
}

TEST_F(TableVisit, TheCyclePopsOneMoneyMarkerAndTheNextVisitCollectsFiftyPerCup) {
  SavedProgress::WriteInt(SavedProgress::kMoney, 7);
  Order(4);
  Load(4);
  table->OnTriggerEnter(barista_collider);
  // Delivery, the bar, four cups at 5 s each, the customers' two delays.
  Seconds(0.8f + 1.2f + 4 * Masa::kCupLife + 4.f);
  EXPECT_TRUE(table->ParaGeldi);
  EXPECT_TRUE(table->para->game_object()->active_self());
  for (BeachChar* c : seated) EXPECT_FALSE(c->Iciyor);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(table->GlassYerleri[size_t(p)]->child_count(), 0);
  // Both customers asked for the money; the marker popped once and is back at its scale.
  EXPECT_NEAR(table->para->local_scale().x, 1.f, 1e-4f);
  EXPECT_EQ(hub.Count(Common::OnParaAnim), 0);

  // Still inside: nothing collected until the barista walks in again.
  EXPECT_EQ(SavedProgress::ReadInt(SavedProgress::kMoney), 7);
  table->OnTriggerExit(barista_collider);
  table->OnTriggerEnter(barista_collider);
  EXPECT_EQ(SavedProgress::ReadInt(SavedProgress::kMoney), 7 + 4 * 50);
  EXPECT_EQ(hub.Count(Common::OnParaAnim), 1);
  EXPECT_EQ(Count(1), 1);
  EXPECT_TRUE(table->paraPart->game_object()->active_self());
  Seconds(0.3f);
  EXPECT_FALSE(table->para->game_object()->active_self());
}

TEST(TableSign, ReadsADecimalIntegerAndAnythingElseAsZero) {
  const std::pair<const char*, int> cases[] = {{"7", 7},   {"12", 12}, {"-2", -2}, {"", 0},
                                               {"abc", 0}, {"3x", 0},  {" 4", 0},  {"2.5", 0}};
  for (const auto& [text, value] : cases) EXPECT_EQ(Masa::ParseSign(text), value) << text;
}

TEST_F(TableVisit, SeatingAddsToTheSignEvenWhenItHeldNoNumber) {
  eng::Random::Seed(3);
  table->text->text = "oops";
  table->SitCustomer(nullptr);
  const int first = table->IstenilenCount;
  EXPECT_GE(first, 1);
  EXPECT_LE(first, 4);
  EXPECT_EQ(table->text->text, std::to_string(first));
  EXPECT_TRUE(SignShown());
  EXPECT_TRUE(table->game_object()->GetComponent<eng::Collider>()->enabled());
  table->SitCustomer(nullptr);
  EXPECT_EQ(table->text->text, std::to_string(table->IstenilenCount));
}

TEST(ShelfCounts, CupsThatLeftComeOffEveryKindPlainFirst) {
  struct Case {
    std::vector<int> counts;
    int left;
    std::vector<int> after;
    int missing;
  };
  const Case cases[] = {
      {{0, 0, 0, 3}, 2, {0, 0, 0, 1}, 0},  // recipe-2 cups leave the shelves too
      {{2, 1, 0, 4}, 4, {0, 0, 0, 3}, 0},
      {{1, 0, 2, 1}, 5, {0, 0, 0, 0}, 1},
      {{3, 3, 3, 3}, 0, {3, 3, 3, 3}, 0},
  };
  for (const Case& c : cases) {
    std::vector<int> counts = c.counts;
    EXPECT_EQ(TakeCupsOffShelves(counts, c.left), c.missing);
    EXPECT_EQ(counts, c.after);
  }
}

}  // namespace
