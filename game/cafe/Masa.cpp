// Masa: seating orders, delivery from the tray, the drinking cycle's cups and the payment.
#include "game/cafe/Masa.h"

#include <charconv>
#include <string>

#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "game/cafe/BeachChar.h"
#include "game/cafe/cafe_links.h"
#include "game/cafe/character_mov.h"
#include "game/core/Common.h"
#include "game/core/SavedProgress.h"

namespace {

// The sign is the label's parent when it has one, so hiding the sign takes the label with it; a
// label without a parent is its own sign, and a missing label gives null.
eng::GameObject* SignOf(eng::TextMesh* label) {
  if (!label) return nullptr;
  eng::Transform* p = label->transform()->parent();
  return p ? p->game_object() : label->game_object();
}

}  // namespace

// The whole string has to be a number: " 3", "+3" and "3x" read as 0, and so does a value too
// large for int.
int Masa::ParseSign(const std::string& s) {
  int v = 0;
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, v);
  if (ec != std::errc() || ptr != end) return 0;
  return v;
}

void Masa::EnableCollider(bool on) {
  if (auto* c = game_object()->GetComponent<eng::Collider>()) c->set_enabled(on);
}

// The draw is added to both the sign and IstenilenCount, so draws of 2 and 3 on a sign reading 0
// leave 5 in each. A sign that is missing is skipped, but the order still counts.
void Masa::SitCustomer(eng::Transform* /*Customer*/) {
  const int a = eng::Random::Range(1, 5);
  if (eng::GameObject* sign = SignOf(text.get())) {
    if (!sign->active_in_hierarchy()) sign->SetActive(true);
    text->text = std::to_string(ParseSign(text->text) + a);
  }
  IstenilenCount += a;
  EnableCollider(true);
}

void Masa::OnTriggerEnter(eng::Collider* other) {
  if (!other->game_object()->CompareTag("character")) return;
  // Payment is checked before delivery, so once money is due an entry collects it and never starts
  // SellCorotine.
  if (ParaGeldi) {
    if (eng::Transform* money = para.get()) {
      // The tween ends 0.2 s later, when the marker may be gone, so the callback tests a handle
      // instead of keeping the raw pointer.
      eng::Handle<eng::Transform> held(money);
      eng::Tweens::Scale(money, eng::Vec3(0.f), 0.2f).OnComplete([held] {
        if (held) held->game_object()->SetActive(false);
      });
    }
    if (paraPart) paraPart->game_object()->SetActive(true);
    SavedProgress::AddInt(SavedProgress::kMoney, MasadakiGlasses * kPricePerCup);
    Common::OnParaAnim();
    CafeSound(1);
    // ParaGeldi stays set after the payment; turning the collider off is what keeps the next entry
    // from paying again.
    EnableCollider(false);
    return;
  }
  if (CollisionEnabled) {
    Girdi = true;
    StartCoroutine("SellCorotine", SellCorotine());
  }
}

// Stops SellCorotine by name. MasadakilerinBitmesi runs under a name of its own, so the drinking
// goes on after the barista walks off. A half-filled bar keeps its fill, and the next visit
// carries on from there.
void Masa::OnTriggerExit(eng::Collider* other) {
  if (!other->game_object()->CompareTag("character")) return;
  if (ParaGeldi) return;
  StopCoroutine("SellCorotine");
  Girdi = false;
}

// Runs in two stages: one cup every 0.2 s from the end of the tray list to the next free place,
// then the progress bar. Delivery ends when the order is met, the tray is empty, the table is full
// or the barista has left.
eng::Routine Masa::SellCorotine() {
  for (;;) {
    character_mov* barista = character_mov::instance;
    if (!barista || IstenilenCount < 1 || barista->SeldGlasses.empty() || !Girdi) break;
    if (MasadakiSonIndex >= int(GlassYerleri.size())) break;  // no place left on the table
    CafeSound(0);
    eng::Transform* cup = barista->SeldGlasses.back().get();
    eng::Transform* place = GlassYerleri[size_t(MasadakiSonIndex)].get();
    if (cup && place) {
      cup->SetParent(place, true);
      eng::Tweens::Jump(cup, place->position(), 0.5f, 1, 0.4f);
    }
    ++MasadakiSonIndex;
    barista->SeldGlasses.pop_back();
    barista->TepsiSonIndex = int(barista->SeldGlasses.size());
    barista->TepsiBardakAzalma();
    if (eng::GameObject* sign = SignOf(text.get())) {
      eng::Transform* st = sign->transform();
      eng::Handle<eng::Transform> held(st);
      eng::Tweens::Scale(st, eng::Vec3(1.2f), 0.1f).OnComplete([held] {
        if (held) eng::Tweens::Scale(held.get(), eng::Vec3(1.f), 0.1f);
      });
      // The sign counts down with the deliveries, 3 to 2 to 1, and is hidden at the last cup
      // instead of showing 0.
      const int d = ParseSign(text->text);
      if (d == 1)
        sign->SetActive(false);
      else
        text->text = std::to_string(d - 1);
    }
    ++MasadakiGlasses;
    --IstenilenCount;
    co_await eng::Seconds(kDeliveryGap);
  }
  if (IstenilenCount >= 2) co_return;
  if (eng::Image* bar = Proggress.get()) {
    while (bar->fill_amount() < 1.f && Girdi) {
      // Adding the frame time fills an empty bar in about one second.
      bar->set_fill_amount(bar->fill_amount() + eng::Time::delta_time());
      co_await eng::NextFrame{};
      // The bar may have been destroyed during the wait, so the handle is tested before the raw
      // pointer is used again.
      if (!Proggress) co_return;
    }
    bar->set_fill_amount(0.f);
  }
  if (IstenilenCount > 0) co_return;
  // Cleared before the drinking starts, so that walking in again meanwhile cannot start a second
  // delivery.
  CollisionEnabled = false;
  CallSeated();
  StartCoroutine("MasadakilerinBitmesi", MasadakilerinBitmesi());
}

// Reaches a customer as the chair's first child; empty chairs are skipped. It runs when the
// drinking starts and again when the last cup's time is over.
void Masa::CallSeated() {
  for (const auto& chair : Chairs) {
    if (!chair || chair->child_count() == 0) continue;
    if (auto* c = chair->GetChild(0)->game_object()->GetComponent<BeachChar>()) c->MasaBardakVer();
  }
}

// Cups go in the order they were placed, the first at once: three cups vanish at 0, 5 and 10 s,
// and the customers are called at 15 s.
eng::Routine Masa::MasadakilerinBitmesi() {
  for (int i = 0; i < MasadakiGlasses; ++i) {
    if (i < int(GlassYerleri.size())) {
      eng::Transform* place = GlassYerleri[size_t(i)].get();
      if (place && place->child_count() > 0) eng::Destroy(place->GetChild(0));
    }
    co_await eng::Seconds(kCupLife);
  }
  CallSeated();
}

// A marker already showing ends the call, so a second call does not restart the pop. ParaGeldi
// then turns the barista's next entry into the payment; without a marker it stays false.
void Masa::ParaAcilma() {
  eng::Transform* money = para.get();
  if (!money || money->game_object()->active_in_hierarchy()) return;
  money->game_object()->SetActive(true);
  const eng::Vec3 s = money->lossy_scale();
  eng::Handle<eng::Transform> held(money);
  eng::Tweens::Scale(money, s * 1.5f, 0.15f).OnComplete([held, s] {
    if (held) eng::Tweens::Scale(held.get(), s, 0.2f);
  });
  ParaGeldi = true;
}
