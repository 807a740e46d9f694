// What the browser checks read of the game (tests/web/journey.mjs, cafe.mjs and labs.mjs): calling
// Module._beachblend_probe() leaves a JSON description in window.beachblend.probed. Screen points
// are drawing-buffer pixels from the bottom-left; the page turns them into CSS pixels.
#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/screen.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/services/ad_overlay.h"
#include "engine/world/world.h"
#include "game/cafe/Masa.h"
#include "game/cafe/Menu.h"
#include "game/cafe/character_mov.h"
#include "game/cafe/yer_belli_eden.h"
#include "game/core/SavedProgress.h"
#include "game/demo/Labs.h"

namespace {

// clang-format off
EM_JS(void, beachblend_page_probed, (const char* json), {
  window.beachblend.probed = JSON.parse(UTF8ToString(json));
});
// clang-format on

using Json = nlohmann::json;

Json Vec(const eng::Vec3& v) { return Json::array({v.x, v.y, v.z}); }

// Where a world point shows on screen through the camera that draws the view, or null.
Json ScreenPoint(const eng::Vec3& world) {
  const eng::Camera* cam = eng::Camera::main();
  for (eng::Camera* c : eng::Camera::enabled_cameras())
    if (!cam || !cam->is_active_and_enabled()) cam = c;
  if (!cam) return nullptr;
  const eng::Vec3 p = cam->WorldToScreenPoint(world);
  if (p.z <= 0.f) return nullptr;
  return Json::array({p.x, p.y});
}

Json Object(const eng::Transform* t) {
  const eng::Quat q = t->rotation();
  return {{"position", Vec(t->position())},
          {"local", Vec(t->local_position())},
          {"rotation", Json::array({q.w, q.x, q.y, q.z})},
          {"screen", ScreenPoint(t->position())}};
}

void Cafe(eng::Scene& scene, Json& out) {
  if (character_mov* b = character_mov::instance) {
    out["barista"] = Object(b->transform());
    out["tray"] = int(b->SeldGlasses.size());
  }
  if (auto* pickup = scene.FindObjectOfType<yer_belli_eden>())
    out["pickup"] = Object(pickup->transform());
  Json tables = Json::array();
  for (Masa* m : scene.FindObjectsOfType<Masa>()) {
    Json t = Object(m->transform());
    t["wanted"] = m->IstenilenCount;
    t["delivered"] = m->MasadakiGlasses;
    t["paid"] = m->ParaGeldi;
    tables.push_back(t);
  }
  out["tables"] = tables;
  if (Menu* menu = scene.FindObjectOfType<Menu>()) {
    out["storeOpen"] = menu->MenuUI && menu->MenuUI->active_in_hierarchy();
    out["stock"] = Menu::DefBardakSayisi;
  }
}

void Lab(eng::Scene& scene, Json& out) {
  Json counters = Json::object();
  for (LabCounter* c : scene.FindObjectsOfType<LabCounter>())
    counters[c->game_object()->name()] = c->count;
  out["counters"] = counters;
  Json objects = Json::object();
  for (const char* name : {"Swerve Cube", "Marker", "Drag Knob", "Spin Knob", "Ball", "Rect"}) {
    if (eng::GameObject* go = scene.Find(name)) {
      Json o = Object(go->transform());
      if (auto* rb = go->GetComponent<eng::Rigidbody>()) o["kinematic"] = rb->is_kinematic();
      objects[name] = o;
    }
  }
  out["objects"] = objects;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void beachblend_probe() {
  Json out = Json::object();
  eng::World* world = eng::World::CurrentOrNull();
  eng::Scene* scene = world ? world->active_scene() : nullptr;
  if (scene) {
    out["scene"] = scene->name();
    out["money"] = SavedProgress::ReadInt(SavedProgress::kMoney);
    out["level"] = SavedProgress::ReadInt(SavedProgress::kLevel);
    // A full-screen advert waits for a tap on its close button, as a player gives it.
    const eng::AdOverlay& ad = world->ad_overlay();
    if (ad.close_visible()) {
      const eng::Vec2 c = ad.close_rect().center();
      out["advertClose"] = {{"screen", Json::array({c.x, c.y})}};
    }
    out["buffer"] = Json::array({eng::Screen::width(), eng::Screen::height()});
    Cafe(*scene, out);
    Lab(*scene, out);
  }
  beachblend_page_probed(out.dump().c_str());
}
