// Autoplay: what the bot looks at and how it moves the finger.
#include "game/autoplay/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/world.h"
#include "game/core/Common.h"
#include "game/core/GameManager.h"
#include "game/fruit/Gate.h"
#include "game/fruit/ObsDestroy.h"
#include "game/fruit/Obstacle.h"
#include "game/fruit/PlayerController.h"
#include "game/fruit/PlayerParts.h"
#include "game/fruit/SeedGate.h"
#include "game/menus/AraUI.h"
#include "game/menus/GameOver.h"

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

}  // namespace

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
  world.input().PushPointer(eng::PointerKind::kDown, at.x, at.y);
  world.Frame(1.f / 60.f);
  world.input().PushPointer(eng::PointerKind::kUp, at.x, at.y);
  world.Frame(1.f / 60.f);
  return true;
}

void Autoplay::Press(eng::World& world, float x, float y) {
  finger_ = eng::Vec2(x, y);
  world.input().PushPointer(eng::PointerKind::kDown, x, y);
  held_ = true;
}

void Autoplay::Release(eng::World& world) {
  world.input().PushPointer(eng::PointerKind::kUp, finger_.x, finger_.y);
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
    frames_seen_ = 0;
  }
  ++frames_seen_;

  // The outcome first: cups handed to the manager, or the game-over screen up.
  if (GameManager* manager = seen_.manager.get()) {
    int cups = 0;
    for (eng::Transform* t : manager->transform()->children())
      if (t->game_object()->CompareTag("Bardak")) ++cups;
    if (cups > 0 && manager->PlayerSeedMan && !manager->PlayerSeedMan->active_self()) {
      cups_ = cups;
      outcome_ = Outcome::kHandedOver;
      if (held_) Release(world);
      return;
    }
  }
  if (AraUI* screens = seen_.screens.get()) {
    if (screens->GameOverUI && screens->GameOverUI->active_in_hierarchy()) {
      outcome_ = Outcome::kLost;
      if (note_.empty()) note_ = "the crowd was lost";
      if (held_) Release(world);
      return;
    }
  }

  PlayerController* runner = seen_.runner.get();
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
  if (regrip_wait_ > 0) {
    if (--regrip_wait_ == 0) Press(world, 0.5f * w, 0.45f * h);
    return;
  }
  if (!held_) {
    Press(world, 0.5f * w, 0.45f * h);
    return;
  }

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
  world.input().PushPointer(eng::PointerKind::kMove, finger_.x, finger_.y);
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
  run.peak_crowd = bot.peak_crowd();
  run.seconds = run.frames * double(dt);
  return run;
}
