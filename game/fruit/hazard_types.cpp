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
      .Field("BodyParts", &PlayerParts::BodyParts)
      .Field("headPartsss", &PlayerParts::headPartsss)
      .Field("torsoPartsss", &PlayerParts::torsoPartsss)
      .Field("legPartsss", &PlayerParts::legPartsss);
  eng::RegisterType<PartSpawner>("PartSpawner")
      .Field("Check", &PartSpawner::Check)
      .Field("Vectors", &PartSpawner::Vectors)
      .Field("PartCount", &PartSpawner::PartCount);
  eng::RegisterType<Obstacle>("Obstacle")
      .Field("anim", &Obstacle::anim)
      .Field("ObsBase", &Obstacle::ObsBase)
      .Field("type", &Obstacle::type)
      .Field("ObstacleType", &Obstacle::type)
      .Field("vec", &Obstacle::vec)
      .Field("PosVec", &Obstacle::PosVec)
      .Field("sleepDuration", &Obstacle::sleepDuration)
      .Field("sleep", &Obstacle::sleep);
  eng::RegisterType<ObsDestroy>("ObsDestroy")
      .Field("sleepTime", &ObsDestroy::sleepTime)
      .Field("sleep", &ObsDestroy::sleep);
  eng::RegisterType<ObstacleSelector>("ObstacleSelector")
      .Field("Obstacles", &ObstacleSelector::Obstacles)
      .Field("tr", &ObstacleSelector::tr);
  eng::RegisterType<Drill>("Drill").Field("DrilleMeshes", &Drill::DrilleMeshes);
  eng::RegisterType<Ramp>("Ramp").Field("ease", &Ramp::ease);
  eng::RegisterType<ThieftBase>("ThieftBase").Field("anim", &ThieftBase::anim);
  eng::RegisterType<Raod>("Raod");
}
