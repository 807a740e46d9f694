#include "game/game_types.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/replay/replay_session.h"
#include "game/art/anim/anim_clips.h"
#include "game/art/art.h"
#include "game/cafe/cafe_types.h"
#include "game/cafe/store_types.h"
#include "game/core/GameManager.h"
#include "game/demo/DemoEvents.h"
#include "game/demo/Labs.h"
#include "game/demo/LerpManager.h"
#include "game/demo/Showroom.h"
#include "game/fruit/PlayerParts.h"
#include "game/fruit/blender_types.h"
#include "game/fruit/fruit_types.h"
#include "game/fruit/hazard_types.h"
#include "game/fruit/runner_types.h"
#include "game/input/input_types.h"
#include "game/menus/menus_types.h"
#include "game/services/services_types.h"
#include "game/stack/stack_types.h"

namespace {

// What a scene inherits from the scenes before it beyond the stored progress: the fruit the
// player's body carries into the next level (never reset between levels). A replay that starts
// at a scene load carries it in its header.
std::string CarriedState() {
  return nlohmann::json{{"fruitParts", PlayerParts::fruitParts}}.dump();
}

void RestoreCarriedState(const std::string& text) {
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  std::vector<int> parts{-1, -1, -1};
  if (j.is_object() && j.contains("fruitParts") && j["fruitParts"].is_array()) {
    parts.clear();
    for (const nlohmann::json& v : j["fruitParts"])
      parts.push_back(v.is_number_integer() ? v.get<int>() : -1);
  }
  PlayerParts::fruitParts = parts;
}

void RegisterTypesOnce() {
  eng::ReplaySession::capture_game_state = CarriedState;
  eng::ReplaySession::restore_game_state = RestoreCarriedState;
  RegisterAnimClips();
  RegisterDemoTypes();
  RegisterCoreTypes();
  RegisterMenusTypes();
  RegisterFruitTypes();
  RegisterRunnerTypes();
  RegisterHazardTypes();
  RegisterBlenderTypes();
  RegisterStackTypes();
  RegisterCafeTypes();
  RegisterServicesTypes();
  RegisterStoreTypes();
  RegisterInputTypes();
  RegisterLerpTypes();
  RegisterLabTypes();
}

}  // namespace

void RegisterGameTypes() {
  static const bool registered = (RegisterTypesOnce(), true);
  (void)registered;
  // What registers assets goes through every call, so that what a cleared asset registry lost
  // (tests and benchmarks clear it) comes back: the art keeps what is still registered, and
  // the showroom's few types and two assets cost next to nothing.
  RegisterArt();
  RegisterShowroomTypes();
  RegisterLabArt();
}
