// Autoplay: what the bot looks at and how it moves the finger.
#include "game/autoplay/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>

#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/world.h"
#include "game/autoplay/CafeVisit.h"
#include "game/core/Common.h"
#include "game/core/GameManager.h"
#include "game/core/SavedProgress.h"
#include "game/fruit/Destroy.h"
#include "game/fruit/Gate.h"
#include "game/fruit/ObsDestroy.h"
#include "game/fruit/Obstacle.h"
#include "game/fruit/PlayerController.h"
#include "game/fruit/PlayerParts.h"
#include "game/fruit/SeedGate.h"
#include "game/menus/AraUI.h"
#include "game/menus/Baslangic.h"
#include "game/menus/Finish.h"
#include "game/menus/GameOver.h"
#include "game/menus/Shop.h"
#include "game/stack/Bardak.h"
#include "game/stack/CoctailGate.h"
#include "game/stack/CoffeStackController.h"
#include "game/stack/GlassThief.h"
#include "game/stack/RoadBardak.h"

namespace {

// How far ahead the bot plans, in road units, per stage.
constexpr float kLookAheadSeed = 24.f;
constexpr float kLookAheadCrowd = 30.f;
constexpr float kHazardAhead = 12.f;
// Largest finger move per frame, in pixels: quick but still a swipe a thumb makes.
constexpr float kMaxSwipe = 45.f;
// Fraction of the steering error the finger corrects per frame (the runner smooths the rest).
constexpr float kSteerGain = 0.35f;
constexpr float kEdge = 40.f;
constexpr int kStartDelayFrames = 30;
// Road pieces arrive over the first frames; later the scene only loses things, which the
// handles notice by themselves.
constexpr int kLookEveryFrames = 60;
// The stack chapter's road cups are scattered a second after the road is made: look again
// more often there.
constexpr int kStackLookEveryFrames = 20;
// Frames a person takes to see a button and press it. The result screen's coins take 1.5 s to
// gather; pressing next before that would leave money on the screen.
constexpr int kReactFrames = 72;
// In the stack chapter the drag moves the steering point at once; the cups follow.
constexpr float kStackSteerGain = 0.6f;
// A link of the chain takes the x of the link behind it after about a tenth of a second (its
// follow rate is 10 per second), so link k shows the hand's x of 0.1 (k - 1) s ago.
constexpr float kLinkDelay = 0.1f;
constexpr float kCupHalfWidth = 0.35f;
constexpr float kLaneStep = 0.2f;

bool Live(eng::Component* c) { return c && c->is_active_and_enabled() && !c->destroy_pending(); }

bool ColliderLive(eng::GameObject* go) {
  auto* box = go->GetComponent<eng::BoxCollider>();
  return !box || box->enabled();
}

struct Choice {
  float z = std::numeric_limits<float>::max();
  float x = 0.f;
  float score = -std::numeric_limits<float>::max();
};

// Keeps the best-scoring candidate of the nearest row ahead (rows are 3 units deep).
void Offer(Choice& c, float z, float x, float score) {
  if (z < c.z - 3.f) {
    c = Choice{z, x, score};
  } else if (z <= c.z + 3.f && score > c.score) {
    c.x = x;
    c.score = score;
    c.z = std::min(c.z, z);
  }
}

// Whether a garnish gate shows on a recipe glass of recipe `recipe`, with the cup's cream and
// ice memory (the table of the cup's garnish rules).
bool ShowsOnGlass(int recipe, DecorType d, bool cream, bool ice) {
  switch (d) {
    case DecorType::Star:
      return (recipe == 1 && ice) || (recipe == 2 && cream);
    case DecorType::Bon:
    case DecorType::Cikolata:
      return (recipe == 0 || recipe == 2) && cream;
    case DecorType::Nane:
    case DecorType::Kiraz:
      return recipe == 0 && cream;
    case DecorType::Buz:
      return recipe == 1;
    case DecorType::Krema:
      return recipe == 0 || recipe == 2;
    case DecorType::Semsiye:
      return recipe == 1 || recipe == 2;
    case DecorType::CutFruit:
    case DecorType::Pipe:
      return recipe >= 0 && recipe <= 2;
    default:
      return false;
  }
}

// What passing a gate is worth to one cup: the glass gate makes a plain cup a complete one; the
// garnishes only count where the recipe shows them, cream and ice a little more as they open
// later garnishes.
float GateValue(const CoctailGateInfo& info, const Bardak* cup) {
  switch (info.gateType) {
    case CoctailGateType::Glass:
      return cup && cup->BardakDurumu == 0 ? 3.f : 0.05f;
    case CoctailGateType::Juice:
      return 0.1f;
    case CoctailGateType::Decor: {
      if (!cup || !cup->Recipe0Completed) return 0.05f;
      if (!ShowsOnGlass(cup->BardakNo, info.decorType, cup->kremaAlindi, cup->buzAlindi))
        return 0.f;
      const bool opens = (info.decorType == DecorType::Krema && !cup->kremaAlindi) ||
                         (info.decorType == DecorType::Buz && !cup->buzAlindi);
      return opens ? 0.6f : 0.4f;
    }
    default:
      return 0.f;
  }
}

eng::Collider* ColliderOf(eng::Component* c) {
  return c ? c->game_object()->GetComponent<eng::Collider>() : nullptr;
}

}  // namespace

bool Autoplay::Grip(eng::World& world, float x, float y) {
  if (regrip_wait_ > 0) {
    if (--regrip_wait_ == 0) Press(world, x, y);
    return true;
  }
  if (held_) return false;
  Press(world, x, y);
  return true;
}

void Autoplay::Push(eng::World& world, eng::PointerKind kind, float x, float y) {
  if (sink_)
    sink_(kind, x, y);
  else
    world.input().PushPointer(kind, x, y);
}

void Autoplay::Look(eng::Scene& scene) {
  seen_ = Seen{};
  seen_.runner = scene.FindObjectOfType<PlayerController>();
  seen_.manager = scene.FindObjectOfType<GameManager>();
  seen_.screens = scene.FindObjectOfType<AraUI>();
  for (eng::GameObject* piece : scene.FindAllWithTag("Fruit")) seen_.pieces.emplace_back(piece);
  for (SeedGate* g : scene.FindObjectsOfType<SeedGate>()) seen_.seed_gates.emplace_back(g);
  for (Gate* g : scene.FindObjectsOfType<Gate>()) seen_.gates.emplace_back(g);
  for (Obstacle* o : scene.FindObjectsOfType<Obstacle>()) seen_.hazards.emplace_back(o);
  for (ObsDestroy* o : scene.FindObjectsOfType<ObsDestroy>()) seen_.hazards.emplace_back(o);
}

void Autoplay::LookAtStack(eng::Scene& scene) {
  seen_.stack = eng::Handle<CoffeStackController>(scene.FindObjectOfType<CoffeStackController>());
  seen_.stack_gates.clear();
  seen_.road_cups.clear();
  seen_.thieves.clear();
  seen_.stack_hazards.clear();
  if (!seen_.stack) return;
  for (CoctailGate* g : scene.FindObjectsOfType<CoctailGate>()) seen_.stack_gates.emplace_back(g);
  for (RoadBardak* r : scene.FindObjectsOfType<RoadBardak>()) seen_.road_cups.emplace_back(r);
  for (RoadBardakSpawner* r : scene.FindObjectsOfType<RoadBardakSpawner>())
    seen_.road_cups.emplace_back(r);
  for (GlassThief* t : scene.FindObjectsOfType<GlassThief>()) seen_.thieves.emplace_back(t);
  for (Destroy* d : scene.FindObjectsOfType<Destroy>()) seen_.stack_hazards.emplace_back(d);
  for (ObsDestroy* o : scene.FindObjectsOfType<ObsDestroy>()) seen_.stack_hazards.emplace_back(o);
}

float Autoplay::ChooseStackLane(CoffeStackController& stack) {
  // Where each cup will carry the hand's x of now: link k takes it about kLinkDelay (k - 1) s
  // later, by when it has walked on.
  struct Deposit {
    float z;
    int k;
    const Bardak* cup;
  };
  std::vector<Deposit> deposits;
  const float speed = stack.forwardSpeed;
  for (size_t k = 1; k < stack.Glasses.size(); ++k) {
    eng::Transform* t = stack.Glasses[k].get();
    if (!t) continue;
    deposits.push_back({t->position().z + speed * kLinkDelay * float(k - 1), int(k),
                        t->game_object()->GetComponent<Bardak>()});
  }
  const float max_x = stack.Max;
  const int lanes = int(std::floor(2.f * max_x / kLaneStep + 1e-3f)) + 1;
  std::vector<float> score(size_t(std::max(lanes, 1)), 0.f);
  if (deposits.empty()) return stack.Center->position().x;
  const int cups = int(stack.Glasses.size()) - 1;
  // Something ahead of the head is lined up for early, as if the head were to meet it.
  const float reach = deposits.back().z + speed * 0.4f;

  auto offer = [&](eng::Component* c, float margin, auto value_of) {
    if (!Live(c)) return;
    eng::Collider* col = ColliderOf(c);
    if (!col || !col->enabled()) return;
    const eng::Aabb b = col->bounds();
    const float zc = 0.5f * (b.min.z + b.max.z);
    if (b.max.z < deposits.front().z - 0.5f || b.min.z > reach) return;
    // The cup that meets it: the deposit nearest its depth.
    const Deposit* best = &deposits.back();
    float gap = std::numeric_limits<float>::max();
    for (const Deposit& d : deposits) {
      const float g = std::abs(d.z - zc);
      if (g < gap) gap = g, best = &d;
    }
    const float value = value_of(*best);
    if (value == 0.f) return;
    for (int i = 0; i < lanes; ++i) {
      const float x = -max_x + kLaneStep * float(i);
      if (x + kCupHalfWidth >= b.min.x - margin && x - kCupHalfWidth <= b.max.x + margin)
        score[size_t(i)] += value;
    }
  };
  for (const auto& h : seen_.stack_gates) {
    auto* gate = static_cast<CoctailGate*>(h.get());
    offer(gate, 0.f, [&](const Deposit& d) { return GateValue(gate->GateInfo, d.cup); });
  }
  for (const auto& h : seen_.road_cups) offer(h.get(), 0.f, [](const Deposit&) { return 2.f; });
  for (const auto& h : seen_.thieves)
    offer(h.get(), 0.8f,
          [](const Deposit& d) { return -1.5f - (d.cup ? float(d.cup->BardakDurumu) : 0.f); });
  for (const auto& h : seen_.stack_hazards) {
    eng::Component* c = h.get();
    auto* knock = dynamic_cast<Destroy*>(c);
    offer(c, 0.3f, [&](const Deposit& d) {
      // A knock-off takes this cup and every one ahead of it.
      if (knock && knock->Civ) return -1.f - float(cups - d.k + 1);
      return -1.5f - (d.cup ? float(d.cup->BardakDurumu) : 0.f);
    });
  }

  // The best lane; among equals the one nearest where the bot steers now (no needless swerves).
  const float here = stack_target_;
  int best = 0;
  for (int i = 1; i < lanes; ++i) {
    const float x = -max_x + kLaneStep * float(i);
    const float bx = -max_x + kLaneStep * float(best);
    if (score[size_t(i)] > score[size_t(best)] + 1e-4f ||
        (std::abs(score[size_t(i)] - score[size_t(best)]) <= 1e-4f &&
         std::abs(x - here) < std::abs(bx - here)))
      best = i;
  }
  return -max_x + kLaneStep * float(best);
}

void Autoplay::Drag(eng::World& world, float target, float center_x, float max_x) {
  target = std::clamp(target, -max_x, max_x);
  const float w = float(eng::Screen::width());
  const float swipe =
      std::clamp((target - center_x) * kPixelsPerUnit * kStackSteerGain, -kMaxSwipe, kMaxSwipe);
  if (std::abs(swipe) < 0.5f) return;
  const float next = finger_.x + swipe;
  if (next < kEdge || next > w - kEdge) {
    Release(world);
    regrip_wait_ = 1;
    return;
  }
  finger_.x = next;
  Push(world, eng::PointerKind::kMove, finger_.x, finger_.y);
}

void Autoplay::StepStack(eng::World& world, CoffeStackController& stack) {
  const float w = float(eng::Screen::width()), h = float(eng::Screen::height());
  if (Common::IgnoreImputs) {
    // The smoothie screen is up; a finger already down would not count as the first press.
    if (held_) Release(world);
    return;
  }
  if (stack.gameFinished || !stack.Center) {
    if (held_) Release(world);
    return;
  }
  if (!stack.gameStart) {
    // The press may reach the game a frame or two late (the page turns it into a touch event):
    // hold it a while before trying a fresh one.
    if (!held_) {
      Press(world, 0.5f * w, 0.6f * h);
      start_press_frames_ = 0;
    } else if (++start_press_frames_ > kStartPressFrames) {
      Release(world);
    }
    return;
  }
  if (Grip(world, 0.5f * w, 0.6f * h)) return;
  if (!steering_) return;
  stack_target_ = ChooseStackLane(stack);
  Drag(world, stack_target_, stack.Center->position().x, stack.Max);
}

bool Autoplay::TapButtonIn(eng::World& world, eng::GameObject* panel) {
  if (!panel || !panel->active_in_hierarchy()) return false;
  for (eng::Button* b : panel->GetComponentsInChildren<eng::Button>()) {
    if (!b->is_active_and_enabled() || !b->interactable) continue;
    auto* rect = b->game_object()->GetComponent<eng::RectTransform>();
    if (!rect) continue;
    eng::Rect r = rect->GetScreenRect();
    eng::Vec2 at(r.x + 0.5f * r.width, r.y + 0.5f * r.height);
    if (held_) Release(world);
    Push(world, eng::PointerKind::kDown, at.x, at.y);
    tap_up_ = at;
    tap_up_pending_ = true;
    return true;
  }
  return false;
}

bool Autoplay::FinishTap(eng::World& world) {
  if (!tap_up_pending_) return false;
  Push(world, eng::PointerKind::kUp, tap_up_.x, tap_up_.y);
  tap_up_pending_ = false;
  return true;
}

bool Autoplay::TapAdvertClose(eng::World& world) {
  const std::optional<eng::Vec2> at = advert_.Due(world);
  if (!at) return false;
  if (held_) Release(world);
  Push(world, eng::PointerKind::kDown, at->x, at->y);
  tap_up_ = *at;
  tap_up_pending_ = true;
  return true;
}

bool Autoplay::LeaveLevel(eng::World& world, const eng::Handle<GameManager>& previous) {
  if (FinishTap(world)) return false;
  if (TapAdvertClose(world)) return false;
  eng::Scene* scene = world.scenes().active();
  if (!scene) return false;
  GameManager* now = scene->FindObjectOfType<GameManager>();
  if (now && (!previous || now != previous.get())) return true;
  // The game-over screen's restart; the café transition panel leads on by itself.
  if (auto* over = scene->FindObjectOfType<GameOver>()) {
    eng::Transform* restart = over->transform()->Find("Restart");
    if (restart && restart->game_object()->active_in_hierarchy()) {
      if (++restart_frames_ >= kReactFrames) {
        restart_frames_ = 0;
        TapButtonIn(world, restart->game_object());
      }
    }
  }
  return false;
}

float Autoplay::DodgePieces(float z) {
  // The lane farthest from every piece of the next few metres.
  const float lanes[] = {-3.2f, -1.3f, 1.3f, 3.2f};
  float best_lane = 0.f, best_gap = -1.f;
  for (float lane : lanes) {
    float gap = std::numeric_limits<float>::max();
    for (const auto& piece : seen_.pieces) {
      if (!piece || !piece->active_in_hierarchy()) continue;
      eng::Vec3 p = piece->transform()->position();
      if (p.z < z - 1.f || p.z > z + 8.f) continue;
      gap = std::min(gap, std::abs(p.x - lane));
    }
    if (gap > best_gap) best_gap = gap, best_lane = lane;
  }
  return best_lane;
}

bool Autoplay::TapRestart(eng::World& world) {
  eng::Scene* scene = world.scenes().active();
  auto* screen = scene ? scene->FindObjectOfType<GameOver>() : nullptr;
  if (!screen) return false;
  eng::Transform* restart = screen->transform()->Find("Restart");
  auto* rect = restart ? restart->game_object()->GetComponent<eng::RectTransform>() : nullptr;
  if (!rect) return false;
  eng::Rect r = rect->GetScreenRect();
  eng::Vec2 at(r.x + 0.5f * r.width, r.y + 0.5f * r.height);
  Push(world, eng::PointerKind::kDown, at.x, at.y);
  world.Frame(1.f / 60.f);
  Push(world, eng::PointerKind::kUp, at.x, at.y);
  world.Frame(1.f / 60.f);
  return true;
}

void Autoplay::Press(eng::World& world, float x, float y) {
  finger_ = eng::Vec2(x, y);
  Push(world, eng::PointerKind::kDown, x, y);
  held_ = true;
}

void Autoplay::Release(eng::World& world) {
  Push(world, eng::PointerKind::kUp, finger_.x, finger_.y);
  held_ = false;
}

float Autoplay::ChooseTarget(float z, float x, int chapter) {
  Choice best;
  if (chapter == 0) {
    for (const auto& piece : seen_.pieces) {
      if (!piece || !piece->active_in_hierarchy()) continue;
      float pz = piece->transform()->position().z;
      if (pz < z + 0.5f || pz > z + kLookAheadSeed) continue;
      // A piece for a part still without fruit grows the crowd; another one only swaps a kind.
      const std::string& name = piece->name();
      int part = name.empty() ? 0 : name.back() - '0';
      bool empty_part = part >= 0 && part < 3 && PlayerParts::fruitParts[size_t(part)] < 0;
      Offer(best, pz, piece->transform()->position().x, empty_part ? 3.f : 1.f);
    }
    if (avoid_pickups_) return DodgePieces(z);
    for (const auto& handle : seen_.seed_gates) {
      SeedGate* gate = handle.get();
      if (!Live(gate) || !ColliderLive(gate->game_object())) continue;
      eng::Vec3 p = gate->transform()->position();
      if (p.z < z + 0.5f || p.z > z + kLookAheadSeed) continue;
      bool positive = gate->Info.name == "positive";
      if (positive != avoid_pickups_) {
        Offer(best, p.z, p.x, 2.f + float(gate->Info.value) / 3.f);
      } else {
        // The far side of the road from a lone shrinking gate.
        Offer(best, p.z, p.x > 0.f ? -3.f : 3.f, 0.5f);
      }
    }
  } else {
    float crowd = seen_.runner ? float(seen_.runner->Fruits.size()) : 1.f;
    for (const auto& handle : seen_.gates) {
      Gate* gate = handle.get();
      if (!Live(gate) || !ColliderLive(gate->game_object())) continue;
      eng::Vec3 p = gate->transform()->position();
      if (p.z < z + 1.f || p.z > z + kLookAheadCrowd) continue;
      float gain =
          gate->Info.multipy ? crowd * float(gate->Info.value - 1) : float(gate->Info.value);
      Offer(best, p.z, p.x, gain);
    }
    // A hazard closer than the next gate: steer to the side of the road it leaves free.
    float hazard_z = std::numeric_limits<float>::max(), hazard_x = 0.f;
    auto consider = [&](eng::Component* c) {
      if (!Live(c)) return;
      eng::Vec3 p = c->transform()->position();
      if (p.z < z - 1.f || p.z > z + kHazardAhead || p.z >= hazard_z) return;
      hazard_z = p.z;
      hazard_x = p.x;
    };
    for (const auto& h : seen_.hazards) consider(h.get());
    if (hazard_z < best.z) return hazard_x > 0.f ? -2.6f : 2.6f;
  }
  return best.score > -std::numeric_limits<float>::max() ? best.x : x;
}

void Autoplay::Step(eng::World& world) {
  if (FinishTap(world)) {
    // The tap that ended the level is complete once its finger is up.
    if (next_pressed_) outcome_ = Outcome::kFinished;
    return;
  }
  if (TapAdvertClose(world)) return;
  if (finished()) return;
  eng::Scene* scene = world.scenes().active();
  if (!scene) return;
  const float w = float(eng::Screen::width()), h = float(eng::Screen::height());

  // A new level (first load or a restart) is told by its manager going: a reloaded scene may
  // sit where the old one was, so the scene's address says nothing.
  const bool new_level = !seen_.manager;
  if (new_level || frames_seen_ % kLookEveryFrames == 0) Look(*scene);
  if (!seen_.manager) return;
  if (new_level) {
    if (held_) Release(world);
    started_ = false;
    handed_over_ = false;
    frames_seen_ = 0;
  }
  ++frames_seen_;

  // The outcome first: cups handed over (to the manager, or already taken by the stack
  // chapter's runner), or the game-over screen up.
  PlayerController* runner = seen_.runner.get();
  if (!handed_over_) {
    GameManager* manager = seen_.manager.get();
    const bool seed_gone = manager->PlayerSeedMan && !manager->PlayerSeedMan->active_self();
    int cups = 0;
    for (eng::Transform* t : manager->transform()->children())
      if (t->game_object()->CompareTag("Bardak")) ++cups;
    // The periodic look finds no runner once chapter 2 has switched it off.
    if (cups == 0 && seed_gone && (!runner || runner->chapterIndex >= 1)) {
      // The stack chapter's runner takes the cups the moment the blender hands them over.
      if (auto* stack = scene->FindObjectOfType<CoffeStackController>()) {
        seen_.stack = eng::Handle<CoffeStackController>(stack);
        cups = int(stack->Glasses.size()) - 1;
      }
    }
    if (cups > 0 && seed_gone) {
      cups_ = cups;
      handed_over_ = true;
      if (held_) Release(world);
      if (!whole_level_) {
        outcome_ = Outcome::kHandedOver;
        return;
      }
      LookAtStack(*scene);
      stack_frames_ = 0;
      result_frames_ = 0;
    }
  }
  if (AraUI* screens = seen_.screens.get()) {
    if (screens->GameOverUI && screens->GameOverUI->active_in_hierarchy()) {
      outcome_ = Outcome::kLost;
      if (note_.empty()) note_ = handed_over_ ? "lost in the stack chapter" : "the crowd was lost";
      if (held_) Release(world);
      return;
    }
    if (handed_over_ && screens->FinishUI && screens->FinishUI->active_in_hierarchy()) {
      // The result screen: its next button shows once the count-up is over.
      if (held_) Release(world);
      if (stop_at_result_) {
        outcome_ = Outcome::kFinished;
        return;
      }
      if (!seen_.result) seen_.result = eng::Handle<Finish>(scene->FindObjectOfType<Finish>());
      Finish* result = seen_.result.get();
      eng::GameObject* next = result ? result->NextButon.get() : nullptr;
      if (!next || !next->active_in_hierarchy() || ++result_frames_ < kReactFrames) return;
      // The counts the screen showed, as the runner handed them over.
      plain_cups_ = result->finBars.Bar1;
      complete_cups_ = result->finBars.Bar2;
      next_pressed_ = TapButtonIn(world, next);
      return;
    }
  }
  if (handed_over_) {
    if (!seen_.stack || frames_seen_ % kStackLookEveryFrames == 0) LookAtStack(*scene);
    if (CoffeStackController* stack = seen_.stack.get()) {
      ++stack_frames_;
      if (trace_ && stack_frames_ % 60 == 0 && stack->player && stack->Center) {
        std::printf("autoplay: stack z=%6.1f x=%5.2f cups=%d speed=%.1f%s\n",
                    stack->player->position().z, stack->Center->position().x,
                    int(stack->Glasses.size()) - 1, stack->forwardSpeed,
                    stack->gameFinished ? " finishing" : "");
      }
      StepStack(world, *stack);
    }
    return;
  }

  if (!runner || !runner->Center || !runner->player) return;
  peak_crowd_ = std::max(peak_crowd_, int(runner->Fruits.size()) - 1);

  if (trace_ && frames_seen_ % 60 == 0) {
    std::printf("autoplay: t=%5.1f z=%6.1f x=%5.2f stage=%d crowd=%d size=%d speed=%.1f%s\n",
                frames_seen_ / 60.0, runner->player->position().z, runner->Center->position().x,
                runner->chapterIndex, int(runner->Fruits.size()) - 1, runner->sizeValue,
                runner->forwardSpeed, runner->attack ? " fighting" : "");
  }
  if (!started_) {
    // The start screen's play area covers the screen; a person touches it once the level shows.
    if (frames_seen_ < kStartDelayFrames) return;
    if (!Common::GameIsStarted) {
      Press(world, 0.5f * w, 0.45f * h);
      started_ = true;
    }
    return;
  }
  if (Grip(world, 0.5f * w, 0.45f * h)) return;

  if (!steering_) return;
  const float center_x = runner->Center->position().x;
  const float z = runner->player->position().z;
  float target = ChooseTarget(z, center_x, runner->chapterIndex);
  target = std::clamp(target, -runner->Max, runner->Max);

  float swipe =
      std::clamp((target - center_x) * kPixelsPerUnit * kSteerGain, -kMaxSwipe, kMaxSwipe);
  float next = finger_.x + swipe;
  if (next < kEdge || next > w - kEdge) {
    // Out of thumb room: lift and grip again in the middle (the runner pauses for a frame in the
    // seed stage, as it would for a person).
    Release(world);
    regrip_wait_ = 1;
    return;
  }
  finger_.x = next;
  Push(world, eng::PointerKind::kMove, finger_.x, finger_.y);
}

AutoplayRun PlayLevel(eng::World& world, Autoplay& bot, double max_seconds, float dt) {
  AutoplayRun run;
  const int limit = int(max_seconds / dt);
  while (!bot.finished() && run.frames < limit && !world.quit_requested()) {
    bot.Step(world);
    world.Frame(dt);
    ++run.frames;
  }
  run.outcome = bot.outcome();
  run.cups = bot.cups();
  run.plain = bot.plain_cups();
  run.complete = bot.complete_cups();
  run.peak_crowd = bot.peak_crowd();
  run.seconds = run.frames * double(dt);
  return run;
}

CafeVisitResult PlayCafeVisit(eng::World& world, double max_seconds, float dt) {
  CafeVisitResult r;
  CafeVisit visit;
  const int limit = int(max_seconds / dt);
  int frames = 0;
  // Until the café is left: play pressed, then an interstitial, then the next scene.
  auto in_cafe = [&world] {
    eng::Scene* scene = world.scenes().active();
    return scene && scene->name() == "Beach";
  };
  while ((!visit.finished() || in_cafe()) && frames < limit && !world.quit_requested()) {
    visit.Step(world);
    world.Frame(dt);
    ++frames;
  }
  r.finished = visit.finished() && !in_cafe();
  r.served = visit.served();
  r.sold = visit.sold();
  r.collected = visit.collected();
  r.money = SavedProgress::ReadInt(SavedProgress::kMoney);
  r.queue = SavedProgress::ReadIntList(SavedProgress::kCustomerQueue);
  r.customer_count = SavedProgress::ReadInt(SavedProgress::kCustomerCount);
  r.seconds = frames * double(dt);
  r.note = r.finished         ? visit.note()
           : visit.finished() ? "play pressed, still in the café"
                              : "still in the café";
  return r;
}

namespace {

// Taps the middle of `target` (a button's object): down this frame, up the next, then `after`
// frames more for what the tap opens.
bool TapAndWait(eng::World& world, eng::GameObject* target, int after, float dt) {
  auto* rect = target ? target->GetComponent<eng::RectTransform>() : nullptr;
  if (!rect || !target->active_in_hierarchy()) return false;
  eng::Rect r = rect->GetScreenRect();
  eng::Vec2 at(r.x + 0.5f * r.width, r.y + 0.5f * r.height);
  world.input().PushPointer(eng::PointerKind::kDown, at.x, at.y);
  world.Frame(dt);
  world.input().PushPointer(eng::PointerKind::kUp, at.x, at.y);
  for (int i = 0; i <= after; ++i) world.Frame(dt);
  return true;
}

}  // namespace

Purchase BuyCheapest(eng::World& world, float dt) {
  Purchase p;
  eng::Scene* scene = world.scenes().active();
  Baslangic* start = scene ? scene->FindObjectOfType<Baslangic>(true) : nullptr;
  Shop* shop = scene ? scene->FindObjectOfType<Shop>(true) : nullptr;
  if (!start || !shop || !start->ShopBtn) return p;
  struct Offer {
    Shop::Family family;
    const char* name;
    const char* tab;
    std::vector<eng::Handle<eng::GameObject>>* buttons;
    const char* owned_key;
    std::vector<int> prices;
  };
  const Offer offers[] = {
      {Shop::Family::kCup, "cup", "CupTab", &shop->btn, SavedProgress::kCupHangisi, shop->CupFiyat},
      {Shop::Family::kRecipes, "recipe", "RecipeTab", &shop->btn2, SavedProgress::kRecipesHangisi,
       std::vector<int>(std::begin(Shop::kRecipeFiyat), std::end(Shop::kRecipeFiyat))},
      {Shop::Family::kEmojis, "emoji", "EmojiTab", &shop->btn3, SavedProgress::kEmojisHangisi,
       shop->EmojisFiyat},
  };
  const int money = SavedProgress::ReadInt(SavedProgress::kMoney);
  const Offer* best = nullptr;
  int best_item = -1, best_price = 0;
  for (const Offer& o : offers) {
    const std::vector<int> owned = SavedProgress::ReadIntList(o.owned_key);
    for (int i = 0; i < int(o.prices.size()) && i < int(o.buttons->size()); ++i) {
      const bool has = i < int(owned.size()) && owned[size_t(i)] != 0;
      const int price = o.prices[size_t(i)];
      // Free items are the ones owned from the start; advert items take no money.
      if (has || Shop::AdvertItem(o.family, i) || price <= 0 || price > money) continue;
      if (!best || price < best_price) best = &o, best_item = i, best_price = price;
    }
  }
  if (!best) return p;
  constexpr int kSlideFrames = 40;  // the panel's entrance, with time to spare
  constexpr int kCloseFrames = 70;  // the start screen comes back 1 s after the close
  if (!TapAndWait(world, start->ShopBtn.get(), kSlideFrames, dt)) return p;
  if (!shop->game_object()->active_in_hierarchy()) return p;
  eng::Transform* tab = shop->transform()->Find(std::string("Card/") + best->tab);
  eng::Transform* close = shop->transform()->Find("Card/Close");
  TapAndWait(world, tab ? tab->game_object() : nullptr, 2, dt);
  p.money_before = money;
  TapAndWait(world, (*best->buttons)[size_t(best_item)].get(), 2, dt);
  TapAndWait(world, close ? close->game_object() : nullptr, kCloseFrames, dt);
  p.money_after = SavedProgress::ReadInt(SavedProgress::kMoney);
  const std::vector<int> owned = SavedProgress::ReadIntList(best->owned_key);
  p.bought = best_item < int(owned.size()) && owned[size_t(best_item)] != 0;
  p.family = best->name;
  p.item = best_item;
  p.price = best_price;
  return p;
}

std::vector<LevelResult> PlayLevels(eng::World& world, const LevelsOptions& options) {
  constexpr float kDt = 1.f / 60.f;
  // From the next press to the next level: an interstitial, the café transition panel.
  constexpr double kBetweenLevels = 60.0;
  std::vector<LevelResult> results;
  int loads = 0;
  const uint64_t seed = options.seed;
  std::function<void(eng::Scene&)> after = world.scenes().on_loaded;
  world.scenes().on_loaded = [&loads, seed, after](eng::Scene& scene) {
    eng::Random::Seed(seed + uint64_t(loads++));
    if (after) after(scene);
  };
  struct Restore {
    eng::World& world;
    std::function<void(eng::Scene&)> after;
    ~Restore() { world.scenes().on_loaded = after; }
  } restore{world, after};
  if (!world.scenes().LoadSceneNow("Game Map")) return results;
  int visits = 0;
  for (int level = 1; level <= options.levels && !world.quit_requested(); ++level) {
    LevelResult r;
    r.level = level;
    r.seed = seed + uint64_t(loads - 1);
    // After a result screen the bot spends its pay in the shop before it plays on.
    if (level > 1 && options.shop) r.bought = BuyCheapest(world, kDt);
    Autoplay bot;
    bot.set_whole_level(true);
    bot.set_trace(options.trace);
    bot.set_steering(options.steering);
    r.run = PlayLevel(world, bot, options.level_seconds, kDt);
    r.note = bot.note();
    r.money = eng::Prefs::GetInt("Money");
    r.stored_level = eng::Prefs::GetInt("Level");
    results.push_back(r);
    if (options.on_level) options.on_level(r);
    if (r.run.outcome == Autoplay::Outcome::kPlaying) break;
    if (level == options.levels) {
      // The last level still plays the café visit its next press leads to.
      eng::Scene* scene = world.scenes().active();
      AraUI* screens = scene ? scene->FindObjectOfType<AraUI>() : nullptr;
      const bool cafe_next =
          screens && screens->IslandUI && screens->IslandUI->active_in_hierarchy();
      if (!cafe_next) break;
    }
    eng::Handle<GameManager> previous = bot.level();
    bool arrived = false;
    bool visited = false;
    for (int f = 0; f < int(kBetweenLevels / kDt) && !arrived && !world.quit_requested(); ++f) {
      eng::Scene* now = world.scenes().active();
      if (!visited && now && now->name() == "Beach") {
        visited = true;
        CafeVisitResult v = PlayCafeVisit(world, options.visit_seconds, kDt);
        v.visit = ++visits;
        v.after_level = level;
        if (options.on_visit) options.on_visit(v);
        if (!v.finished) return results;
        f = 0;  // the way back: an interstitial, then "Game Map"
        continue;
      }
      arrived = bot.LeaveLevel(world, previous);
      if (!arrived) world.Frame(kDt);
    }
    if (!arrived) break;
  }
  return results;
}
