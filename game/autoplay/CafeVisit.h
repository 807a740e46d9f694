// CafeVisit: the bot's visit to the beach café ("Beach"), played through the same pointer a
// person uses. It presses where the floating joystick should appear and drags toward where the
// barista should go: into the counter's pick-up area until the tray holds what the next tables
// want, then into each table whose order the stock can fill, and back into each paying table to
// collect its money. Then it taps the store button, sells cups from the shelves and presses play.
//
//   CafeVisit visit;
//   while (!visit.finished()) { visit.Step(world); world.Frame(dt); }
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/input/input.h"
#include "game/autoplay/AdvertCloser.h"

class Masa;
class character_mov;
class yer_belli_eden;

namespace eng {
class Button;
class Component;
class Scene;
class World;
}  // namespace eng

class CafeVisit {
 public:
  enum class Phase { kArrive, kFill, kServe, kWaitMoney, kCollect, kToStore, kSell, kLeave, kDone };

  // Looks at the café and queues this frame's pointer events. Call once before every
  // World::Frame while "Beach" is the active scene.
  void Step(eng::World& world);

  // Play pressed (its finger lifted too).
  bool finished() const { return phase_ == Phase::kDone && !tap_up_pending_; }
  Phase phase() const { return phase_; }
  int served() const { return served_; }        // cups delivered to tables
  int sold() const { return sold_; }            // cups sold from the shelves
  int collected() const { return collected_; }  // money collected at tables
  const std::string& note() const { return note_; }

  // Cups the bot keeps back from the tables to sell in the store, and the most it sells.
  void set_sell(int cups) { sell_ = cups; }
  using PointerSink = std::function<void(eng::PointerKind kind, float x, float y)>;
  void set_pointer_sink(PointerSink sink) { sink_ = std::move(sink); }

 private:
  struct Table {
    eng::Handle<Masa> masa;
    bool planned = false;   // the bot means to fill its order
    bool finished = false;  // order complete (or given up)
    bool collected = false;
  };
  void Look(eng::Scene& scene);
  void Plan();
  // Drags the joystick so the barista walks toward `target` (world x, z); true once inside the
  // trigger volume of `area`'s collider.
  bool WalkInto(eng::World& world, eng::Component* area);
  void LiftFinger(eng::World& world);
  bool TapBound(eng::World& world, eng::Scene& scene, const char* method);
  void Push(eng::World& world, eng::PointerKind kind, float x, float y);
  void Enter(Phase next);
  int TrayCups() const;
  Table* NextToServe();

  Phase phase_ = Phase::kArrive;
  int frames_ = 0;        // frames in the café
  int phase_frames_ = 0;  // frames in this phase
  int served_ = 0;
  int sold_ = 0;
  int collected_ = 0;
  int stock_ = 0;  // cups on the shelves now, as the bot counts them
  int sell_ = 2;
  std::string note_;
  PointerSink sink_;
  eng::Handle<character_mov> barista_;
  eng::Handle<yer_belli_eden> counter_;
  std::vector<Table> tables_;
  Table* serving_ = nullptr;
  // The finger on the joystick.
  bool held_ = false;
  eng::Vec2 origin_{0.f};
  eng::Vec2 finger_{0.f};
  // Getting unstuck: the barista's position a second ago and a sidestep under way.
  eng::Vec3 last_pos_{0.f};
  int stuck_frames_ = 0;
  int sidestep_frames_ = 0;
  float sidestep_sign_ = 1.f;
  bool tap_up_pending_ = false;
  eng::Handle<eng::Button> tapped_;  // the button of the last tap
  bool selling_ = false;             // a shelf cup was tapped and is not yet seen sold
  std::vector<eng::Handle<eng::Button>> missed_;
  eng::Vec2 tap_at_{0.f};
  AdvertCloser advert_;
  int wait_frames_ = 0;  // frames since the tray last grew or a table last took a cup
  int last_tray_ = 0;
};
