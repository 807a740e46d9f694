// CafeVisit: what the bot looks at in the café and where its finger goes.
#include "game/autoplay/CafeVisit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/screen.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/world.h"
#include "game/cafe/BeachChar.h"
#include "game/cafe/CupButton.h"
#include "game/cafe/Masa.h"
#include "game/cafe/Menu.h"
#include "game/cafe/character_mov.h"
#include "game/cafe/yer_belli_eden.h"
#include "game/core/SavedProgress.h"

namespace {

// character_mov waits 1 s before it sizes the tray; the queue's first walk takes 1 to 4 s.
constexpr int kArriveFrames = 90;
// Frames a person takes to see a button and press it.
constexpr int kReactFrames = 40;
// A tray that has not grown for this long holds all the counter will give.
constexpr int kTrayIdleFrames = 30;
// A table that takes no cup and does not complete for this long is given up.
constexpr int kTableStuckFrames = 600;
// Drinking takes 5 s per cup on the table, then up to 1.5 s before the money shows.
constexpr int kMoneyWaitFrames = 60 * 60;
constexpr int kStoreWaitFrames = 60 * 8;
constexpr int kSaleGapFrames = 30;
constexpr int kMaxMissedTaps = 3;
// Walking: how often progress is checked, and how long a sidestep lasts.
constexpr int kStuckCheckFrames = 30;
constexpr float kStuckDistance = 0.05f;
constexpr int kSidestepFrames = 30;

eng::Collider* ColliderOf(eng::Component* c) {
  return c ? c->game_object()->GetComponent<eng::Collider>() : nullptr;
}

// Overlapping by more than `margin` on both axes: a body that only touches the volume's side may
// not count as inside it.
bool OverlapXz(const eng::Aabb& a, const eng::Aabb& b, float margin = 0.2f) {
  return a.min.x + margin < b.max.x && a.max.x - margin > b.min.x && a.min.z + margin < b.max.z &&
         a.max.z - margin > b.min.z;
}

eng::Vec3 Center(const eng::Aabb& b) { return 0.5f * (b.min + b.max); }

}  // namespace

void CafeVisit::Push(eng::World& world, eng::PointerKind kind, float x, float y) {
  if (sink_)
    sink_(kind, x, y);
  else
    world.input().PushPointer(kind, x, y);
}

void CafeVisit::Enter(Phase next) {
  phase_ = next;
  phase_frames_ = 0;
  wait_frames_ = 0;
}

int CafeVisit::TrayCups() const {
  character_mov* b = barista_.get();
  if (!b) return 0;
  int n = 0;
  for (const auto& cup : b->SeldGlasses) n += cup ? 1 : 0;
  return n;
}

void CafeVisit::Look(eng::Scene& scene) {
  barista_ = eng::Handle<character_mov>(scene.FindObjectOfType<character_mov>());
  counter_ = eng::Handle<yer_belli_eden>(scene.FindObjectOfType<yer_belli_eden>());
  tables_.clear();
  for (Masa* m : scene.FindObjectsOfType<Masa>()) tables_.push_back(Table{eng::Handle<Masa>(m)});
  int stock = 0;
  for (int n : SavedProgress::ReadIntList(SavedProgress::kRaftakiler)) stock += std::max(n, 0);
  stock_ = stock;
}

void CafeVisit::Plan() {
  // Small orders first: more tables served, more customers paid. Some cups are kept for the
  // store, where a sale also serves the customer waiting in the queue.
  std::vector<Table*> open;
  for (Table& t : tables_) {
    Masa* m = t.masa.get();
    if (m && m->CollisionEnabled && m->IstenilenCount > 0) open.push_back(&t);
  }
  std::stable_sort(open.begin(), open.end(), [](Table* a, Table* b) {
    return a->masa->IstenilenCount < b->masa->IstenilenCount;
  });
  int left = stock_ - std::min(sell_, stock_);
  for (Table* t : open) {
    if (t->masa->IstenilenCount > left) continue;
    left -= t->masa->IstenilenCount;
    t->planned = true;
  }
}

CafeVisit::Table* CafeVisit::NextToServe() {
  for (Table& t : tables_)
    if (t.planned && !t.finished && t.masa) return &t;
  return nullptr;
}

void CafeVisit::LiftFinger(eng::World& world) {
  if (!held_) return;
  Push(world, eng::PointerKind::kUp, finger_.x, finger_.y);
  held_ = false;
}

bool CafeVisit::WalkInto(eng::World& world, eng::Component* area) {
  character_mov* b = barista_.get();
  eng::Collider* zone = ColliderOf(area);
  eng::Collider* body = ColliderOf(b);
  if (!b || !zone || !body) return false;
  const eng::Aabb z = zone->bounds();
  if (zone->enabled() && OverlapXz(body->bounds(), z)) {
    LiftFinger(world);
    return true;
  }
  eng::FloatingJoystick* stick = b->_joystick.get();
  auto* rect = stick ? stick->game_object()->GetComponent<eng::RectTransform>() : nullptr;
  if (!rect || !stick->game_object()->active_in_hierarchy()) return false;
  if (!held_) {
    // Where a thumb rests: low in the joystick's area, away from the buttons at the edges.
    const eng::Rect r = rect->GetScreenRect();
    origin_ = eng::Vec2(r.x + 0.5f * r.width, r.y + 0.3f * r.height);
    finger_ = origin_;
    Push(world, eng::PointerKind::kDown, origin_.x, origin_.y);
    held_ = true;
    last_pos_ = b->transform()->position();
    stuck_frames_ = 0;
    return false;
  }
  const eng::Vec3 pos = b->transform()->position();
  eng::Vec3 to = Center(z) - pos;
  to.y = 0.f;
  if (glm::length(to) < 1e-4f) return false;
  // The stick's axes are the barista object's own x and z.
  eng::Vec3 local = glm::inverse(b->transform()->rotation()) * glm::normalize(to);
  eng::Vec2 dir = glm::normalize(eng::Vec2(local.x, local.z));
  if (++stuck_frames_ >= kStuckCheckFrames) {
    eng::Vec3 moved = pos - last_pos_;
    moved.y = 0.f;
    if (sidestep_frames_ == 0 && glm::length(moved) < kStuckDistance) {
      sidestep_frames_ = kSidestepFrames;
      sidestep_sign_ = -sidestep_sign_;
    }
    last_pos_ = pos;
    stuck_frames_ = 0;
  }
  if (sidestep_frames_ > 0) {
    --sidestep_frames_;
    dir = glm::normalize(eng::Vec2(-dir.y, dir.x) * sidestep_sign_ + 0.3f * dir);
  }
  // Well past the stick's radius: full speed in that direction.
  const float reach = 0.12f * float(std::min(eng::Screen::width(), eng::Screen::height()));
  finger_ = origin_ + dir * reach;
  Push(world, eng::PointerKind::kMove, finger_.x, finger_.y);
  return false;
}

bool CafeVisit::TapBound(eng::World& world, eng::Scene& scene, const char* method) {
  // The open store menu's own buttons first (the café view's play button shrinks away there).
  std::vector<eng::Button*> buttons;
  if (Menu* menu = scene.FindObjectOfType<Menu>();
      menu && menu->MenuUI && menu->MenuUI->active_in_hierarchy())
    buttons = menu->MenuUI->GetComponentsInChildren<eng::Button>();
  for (eng::Button* b : scene.FindObjectsOfType<eng::Button>()) buttons.push_back(b);
  const eng::Rect screen{0.f, 0.f, float(eng::Screen::width()), float(eng::Screen::height())};
  auto inside = [](const eng::Rect& r, eng::Vec2 p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
  };
  struct Pick {
    eng::Button* button = nullptr;
    eng::Vec2 at{0.f};
  } pick;
  for (eng::Button* b : buttons) {
    if (!b->interactable || !b->game_object()->active_in_hierarchy()) continue;
    if (std::find(missed_.begin(), missed_.end(), eng::Handle<eng::Button>(b)) != missed_.end())
      continue;
    bool bound = false;
    for (const eng::UiBinding& binding : b->on_click.bindings)
      bound = bound || binding.method == method;
    auto* rect = b->game_object()->GetComponent<eng::RectTransform>();
    if (!bound || !rect) continue;
    // A point of the button a thumb can reach: on the screen and clear of other buttons.
    const eng::Rect r = rect->GetScreenRect();
    bool found = false;
    eng::Vec2 at{0.f};
    for (eng::Vec2 f : {eng::Vec2(0.5f, 0.5f), eng::Vec2(0.5f, 0.85f), eng::Vec2(0.85f, 0.5f),
                        eng::Vec2(0.5f, 0.15f), eng::Vec2(0.15f, 0.5f)}) {
      at = eng::Vec2(r.x + f.x * r.width, r.y + f.y * r.height);
      if (!inside(screen, at)) continue;
      bool covered = false;
      for (eng::Button* o : buttons) {
        if (o == b || !o->game_object()->active_in_hierarchy()) continue;
        auto* other = o->game_object()->GetComponent<eng::RectTransform>();
        covered = covered || (other && inside(other->GetScreenRect(), at));
      }
      if (!covered) {
        found = true;
        break;
      }
    }
    if (!found) continue;
    // A shelf cup of the kind the customer in front asks for pays more.
    auto* cup = b->game_object()->GetComponent<CupButton>();
    if (!pick.button || (cup && cup->Typee == BeachChar::IstenenTarif)) pick = Pick{b, at};
    if (!cup || cup->Typee == BeachChar::IstenenTarif) break;
  }
  if (!pick.button) return false;
  tapped_ = eng::Handle<eng::Button>(pick.button);
  tap_at_ = pick.at;
  LiftFinger(world);
  Push(world, eng::PointerKind::kDown, tap_at_.x, tap_at_.y);
  tap_up_pending_ = true;
  return true;
}

void CafeVisit::Step(eng::World& world) {
  if (tap_up_pending_) {
    Push(world, eng::PointerKind::kUp, tap_at_.x, tap_at_.y);
    tap_up_pending_ = false;
    return;
  }
  if (const std::optional<eng::Vec2> at = advert_.Due(world)) {
    LiftFinger(world);
    tap_at_ = *at;
    Push(world, eng::PointerKind::kDown, tap_at_.x, tap_at_.y);
    tap_up_pending_ = true;
    return;
  }
  if (finished()) return;
  eng::Scene* scene = world.scenes().active();
  if (!scene || scene->name() != "Beach") return;
  ++frames_;
  ++phase_frames_;
  ++wait_frames_;

  switch (phase_) {
    case Phase::kArrive:
      if (phase_frames_ < kArriveFrames) return;
      Look(*scene);
      if (!barista_ || !counter_) {
        note_ = "the café has no barista or no pick-up area";
        Enter(Phase::kToStore);
        return;
      }
      Plan();
      Enter(NextToServe() ? Phase::kFill : Phase::kToStore);
      return;

    case Phase::kFill: {
      Table* next = NextToServe();
      if (!next) {
        Enter(Phase::kWaitMoney);
        return;
      }
      int wanted = 0;
      for (const Table& t : tables_)
        if (t.planned && !t.finished && t.masa) wanted += t.masa->IstenilenCount;
      wanted = std::min(wanted, barista_ ? barista_->SlotCount() : 0);
      if (!WalkInto(world, counter_.get())) return;
      const int tray = TrayCups();
      if (tray != last_tray_) wait_frames_ = 0, last_tray_ = tray;
      if (tray >= wanted || wait_frames_ >= kTrayIdleFrames) {
        if (tray == 0) {
          // The counter gives nothing: the stock is gone.
          for (Table& t : tables_) t.finished = t.finished || t.planned;
          note_ = "the counter gave no cups";
          Enter(Phase::kWaitMoney);
        } else {
          Enter(Phase::kServe);
        }
      }
      return;
    }

    case Phase::kServe: {
      Table* t = NextToServe();
      if (!t) {
        Enter(Phase::kWaitMoney);
        return;
      }
      Masa* m = t->masa.get();
      if (!m->CollisionEnabled) {
        t->finished = true;
        wait_frames_ = 0;
        return;
      }
      if (!WalkInto(world, m)) return;
      const int tray = TrayCups();
      if (tray != last_tray_) wait_frames_ = 0, last_tray_ = tray;
      // One cup short with an empty tray: the bar fills but the order never completes.
      if (tray == 0 && m->IstenilenCount > 0 && wait_frames_ >= kTrayIdleFrames) {
        Enter(Phase::kFill);
        return;
      }
      if (wait_frames_ >= kTableStuckFrames) {
        t->finished = true;
        note_ = "a table took no cups";
        wait_frames_ = 0;
      }
      return;
    }

    case Phase::kWaitMoney:
    case Phase::kCollect: {
      Table* paying = nullptr;
      bool waiting = false;
      for (Table& t : tables_) {
        Masa* m = t.masa.get();
        if (!m || !t.planned || t.collected) continue;
        if (m->CollisionEnabled) continue;  // never completed
        eng::Collider* c = ColliderOf(m);
        if (m->ParaGeldi && c && !c->enabled()) {
          t.collected = true;
          continue;
        }
        if (m->ParaGeldi && !paying) paying = &t;
        if (!m->ParaGeldi) waiting = true;
      }
      if (!paying) {
        LiftFinger(world);
        if (!waiting || phase_frames_ >= kMoneyWaitFrames) {
          if (waiting) note_ = "a table never paid";
          Enter(Phase::kToStore);
        }
        return;
      }
      Masa* m = paying->masa.get();
      eng::Collider* zone = ColliderOf(m);
      eng::Collider* body = ColliderOf(barista_.get());
      // Money that showed while the barista stood at the table is taken on the next entry: step
      // clear of the volume first, touching counts.
      if (phase_ == Phase::kWaitMoney) {
        if (zone && body && OverlapXz(body->bounds(), zone->bounds(), -0.1f)) {
          if (counter_) WalkInto(world, counter_.get());
          return;
        }
        LiftFinger(world);
        Enter(Phase::kCollect);
        return;
      }
      if (WalkInto(world, m) && phase_frames_ > 2 * kTableStuckFrames) {
        paying->collected = true;
        note_ = "money on a table was not collected";
      }
      if (zone && !zone->enabled()) {
        paying->collected = true;
        Enter(Phase::kWaitMoney);
      }
      return;
    }

    case Phase::kToStore:
      LiftFinger(world);
      if (phase_frames_ == kReactFrames && !TapBound(world, *scene, "WantToPosses")) {
        note_ = "no store button";
        Enter(Phase::kLeave);
        return;
      }
      if (phase_frames_ > kReactFrames) {
        bool open = false;
        for (eng::Button* b : scene->FindObjectsOfType<eng::Button>())
          for (const eng::UiBinding& binding : b->on_click.bindings)
            open =
                open || (binding.method == "GameOpen" && b->game_object()->active_in_hierarchy());
        if (open && phase_frames_ > kReactFrames + 130) Enter(Phase::kSell);
        if (phase_frames_ > kStoreWaitFrames) {
          note_ = "the store menu did not open";
          Enter(Phase::kLeave);
        }
      }
      return;

    case Phase::kSell:
      if (phase_frames_ % kSaleGapFrames != 0) return;
      if (selling_) {
        // A sold cup's button stops taking taps at once; one that still takes them was missed.
        selling_ = false;
        if (!tapped_ || !tapped_->interactable) {
          ++sold_;
        } else {
          missed_.push_back(tapped_);
          note_ = "a tap on a shelf cup missed it";
        }
      }
      if (sold_ < std::min(sell_, stock_) && int(missed_.size()) < kMaxMissedTaps &&
          TapBound(world, *scene, "CupButtonF")) {
        selling_ = true;
        return;
      }
      // The coins fly for 1.5 s.
      if (phase_frames_ > 3 * kSaleGapFrames + 90) Enter(Phase::kLeave);
      return;

    case Phase::kLeave:
      if (phase_frames_ < kReactFrames) return;
      if (TapBound(world, *scene, "GameOpen") || phase_frames_ > kStoreWaitFrames) {
        for (const Table& t : tables_)
          if (Masa* m = t.masa.get()) served_ += m->MasadakiGlasses;
        for (const Table& t : tables_)
          if (Masa* m = t.masa.get(); m && t.collected && m->ParaGeldi)
            collected_ += m->MasadakiGlasses * Masa::kPricePerCup;
        if (phase_frames_ > kStoreWaitFrames) note_ = "no play button";
        Enter(Phase::kDone);
      }
      return;

    case Phase::kDone:
      return;
  }
}
