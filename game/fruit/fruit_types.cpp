// Registration of the fruit runner's components, with the scene-data form of the gate records:
// {"name": "positive", "value": 0} and {"multipy": false, "name": "elma", "value": 0, "fruit": 0};
// keys left out keep their defaults.
#include "game/fruit/fruit_types.h"

#include <nlohmann/json.hpp>

#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/resources/asset.h"
#include "engine/scene/type_registry.h"
#include "game/core/GateInfo.h"
#include "game/fruit/CountGateCont.h"
#include "game/fruit/Gate.h"
#include "game/fruit/GateController.h"
#include "game/fruit/SGateController.h"
#include "game/fruit/SeedGate.h"

namespace eng {

namespace fruit_detail {
inline void ExpectObject(const Json& j) {
  if (!j.is_object()) FieldFail(std::string("expected an object, got ") + JsonTypeName(j));
}
}  // namespace fruit_detail

template <>
struct FieldTraits<SeedGateInfo> {
  static void Read(SeedGateInfo& out, const Json& j, ReadContext& ctx) {
    fruit_detail::ExpectObject(j);
    ReadMember(out.name, j, "name", ctx);
    ReadMember(out.value, j, "value", ctx);
  }
  static void Copy(SeedGateInfo& dst, const SeedGateInfo& src, const CloneContext&) { dst = src; }
};

template <>
struct FieldTraits<CountGateInfo> {
  static void Read(CountGateInfo& out, const Json& j, ReadContext& ctx) {
    fruit_detail::ExpectObject(j);
    ReadMember(out.multipy, j, "multipy", ctx);
    ReadMember(out.name, j, "name", ctx);
    ReadMember(out.value, j, "value", ctx);
    ReadMember(out.fruit, j, "fruit", ctx);
  }
  static void Copy(CountGateInfo& dst, const CountGateInfo& src, const CloneContext&) { dst = src; }
};

}  // namespace eng

void RegisterFruitTypes() {
  eng::RegisterType<SeedGate>("SeedGate").Field(ENG_MEMBER(GateNo)).Field(ENG_MEMBER(Info));
  eng::RegisterType<Gate>("Gate")
      .Field(ENG_MEMBER(GateNo))
      .Field(ENG_MEMBER(Info))
      .Field(ENG_MEMBER(rend))
      .Field(ENG_MEMBER(Textures));
  // Check is run-time state, still registered: seed-group scene data may write "Check": 0.
  eng::RegisterType<SGateController>("SGateController")
      .Field(ENG_MEMBER(gates))
      .Field(ENG_MEMBER(Check))
      .Field(ENG_MEMBER(Vectors));
  eng::RegisterType<GateController>("GateController")
      .Field(ENG_MEMBER(gates))
      .Field(ENG_MEMBER(Vectors));
  eng::RegisterType<CountGateCont>("CountGateCont");
}
