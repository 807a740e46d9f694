// Registration of the body pickups, obstacles, ramps and road markers. Obstacle kinds are written
// by name in scene data ("Pendulum", "Sümük") or by their number. A component's "type" key in
// scene data names the component type, so Obstacle's kind is written there under the alias
// "ObstacleType"; the field "type" is registered too, for copies and lookups by name.
#include "game/fruit/hazard_types.h"

#include <iterator>

#include "engine/anim/animator.h"
#include "engine/render/renderer.h"
#include "engine/resources/asset.h"
#include "engine/scene/type_registry.h"
#include "engine/tween/ease.h"
#include "game/fruit/Drill.h"
#include "game/fruit/ObsDestroy.h"
#include "game/fruit/Obstacle.h"
#include "game/fruit/ObstacleSelector.h"
#include "game/fruit/PartSpawner.h"
#include "game/fruit/PlayerParts.h"
#include "game/fruit/Ramp.h"
#include "game/fruit/Raod.h"
#include "game/fruit/ThieftBase.h"

namespace eng {

template <>
struct FieldTraits<ObstacleType> {
  static constexpr std::string_view kNames[] = {"Static", "Drill",  "Pendulum",
                                                "Squash", "Cotter", "Sümük"};
  static_assert(std::size(kNames) == size_t(kObstacleTypeCount));
  static void Read(ObstacleType& out, const Json& j, ReadContext&) {
    ReadEnumByName(out, j, kNames);
  }
  static void Copy(ObstacleType& dst, const ObstacleType& src, const CloneContext&) { dst = src; }
};

}  // namespace eng

void RegisterHazardTypes() {
  eng::RegisterType<PlayerParts>("PlayerParts")
      .Field(ENG_MEMBER(BodyParts))
      .Field(ENG_MEMBER(headPartsss))
      .Field(ENG_MEMBER(torsoPartsss))
      .Field(ENG_MEMBER(legPartsss));
  eng::RegisterType<PartSpawner>("PartSpawner")
      .Field(ENG_MEMBER(Vectors))
      .Field(ENG_MEMBER(PartCount));
  eng::RegisterType<Obstacle>("Obstacle")
      .Field(ENG_MEMBER(ObsBase))
      .Field(ENG_MEMBER(type))
      .Field("ObstacleType", &Obstacle::type)  // explicit: the alias, as "type" names the component
      .Field(ENG_MEMBER(vec))
      .Field(ENG_MEMBER(PosVec))
      .Field(ENG_MEMBER(sleepDuration));
  eng::RegisterType<ObsDestroy>("ObsDestroy").Field(ENG_MEMBER(sleepTime));
  eng::RegisterType<ObstacleSelector>("ObstacleSelector")
      .Field(ENG_MEMBER(Obstacles))
      .Field(ENG_MEMBER(tr));
  eng::RegisterType<Drill>("Drill").Field(ENG_MEMBER(DrilleMeshes));
  eng::RegisterType<Ramp>("Ramp").Field(ENG_MEMBER(ease));
  eng::RegisterType<ThieftBase>("ThieftBase");
  eng::RegisterType<Raod>("Raod");
}
