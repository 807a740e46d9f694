// Registration of the stack chapter's components. Gate records are written in scene data as
// {"gateType": "Decor", "decorType": "Krema", "juiceType": "elma", "CutFrIndex": 0}; each enum by
// its name or its number, and keys left out keep their defaults.
#include "game/stack/stack_types.h"

#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/particle_system.h"
#include "engine/scene/type_registry.h"
#include "game/core/Fruits.h"
#include "game/stack/Bardak.h"
#include "game/stack/CoctailGate.h"
#include "game/stack/CoffeStackController.h"
#include "game/stack/GlassThief.h"
#include "game/stack/RoadBardak.h"
#include "game/stack/StackFinish.h"
#include "game/stack/StackScoreAnim.h"

namespace eng {

template <>
struct FieldTraits<CoctailGateType> {
  static constexpr std::string_view kNames[] = {"None", "Decor", "Juice", "Glass"};
  static void Read(CoctailGateType& out, const Json& j, ReadContext&) {
    ReadEnumByName(out, j, kNames);
  }
  static void Copy(CoctailGateType& dst, const CoctailGateType& src, const CloneContext&) {
    dst = src;
  }
};

// None is -1, so the table is read one step off: names[i] is DecorType(i - 1).
template <>
struct FieldTraits<DecorType> {
  static constexpr std::string_view kNames[] = {"None",     "Star",    "Bon",   "Nane",
                                                "Kiraz",    "Buz",     "Krema", "Cikolata",
                                                "CutFruit", "Semsiye", "Pipe"};
  static_assert(std::size(kNames) == size_t(kDecorTypeCount) + 1);
  static void Read(DecorType& out, const Json& j, ReadContext&) {
    if (j.is_number_integer()) {
      const int64_t v = j.get<int64_t>();
      if (v < -1 || v >= kDecorTypeCount)
        FieldFail("value " + j.dump() + " is out of range (-1 to " +
                  std::to_string(kDecorTypeCount - 1) + ")");
      out = DecorType(int(v));
      return;
    }
    out = DecorType(int(detail::ReadEnumIndex(j, kNames, std::size(kNames))) - 1);
  }
  static void Copy(DecorType& dst, const DecorType& src, const CloneContext&) { dst = src; }
};

namespace stack_detail {

// A fruit kind by its name ("elma") or its number.
void ReadFruit(Fruits& out, const Json& j) {
  static constexpr std::string_view kNames[] = {"ananas", "armut", "cilek", "elma",    "karpuz",
                                                "limon",  "mango", "muz",   "seftali", "seed"};
  static_assert(std::size(kNames) == size_t(kFruitKindCount));
  ReadEnumByName(out, j, kNames);
}

}  // namespace stack_detail

template <>
struct FieldTraits<CoctailGateInfo> {
  static void Read(CoctailGateInfo& out, const Json& j, ReadContext& ctx) {
    if (!j.is_object()) FieldFail(std::string("expected an object, got ") + JsonTypeName(j));
    ReadMember(out.gateType, j, "gateType", ctx);
    ReadMember(out.decorType, j, "decorType", ctx);
    if (j.contains("juiceType")) {
      try {
        stack_detail::ReadFruit(out.juiceType, j["juiceType"]);
      } catch (const FieldError& e) {
        FieldFail(std::string("juiceType: ") + e.what());
      }
    }
    ReadMember(out.CutFrIndex, j, "CutFrIndex", ctx);
  }
  static void Copy(CoctailGateInfo& dst, const CoctailGateInfo& src, const CloneContext&) {
    dst = src;
  }
};

}  // namespace eng

void RegisterStackTypes() {
  eng::RegisterType<CoffeStackController>("CoffeStackController")
      .Field(ENG_MEMBER(Glasses))
      .Field(ENG_MEMBER(Center))
      .Field(ENG_MEMBER(player))
      .Field(ENG_MEMBER(stackParent))
      .Field(ENG_MEMBER(El))
      .Field(ENG_MEMBER(forwardSpeed))
      .Field(ENG_MEMBER(finishSpeed))
      .Field(ENG_MEMBER(Max))
      .Field(ENG_MEMBER(sensitivityMultiplier));
  // The cup model carries the start state, so a copy of a changed cup keeps its recipe state.
  eng::RegisterType<Bardak>("Bardak")
      .Field(ENG_MEMBER(Decors))
      .Field(ENG_MEMBER(CupDecors))
      .Field(ENG_MEMBER(BardakNo))
      .Field(ENG_MEMBER(Recipe))
      .Field(ENG_MEMBER(Recipe0Completed))
      .Field(ENG_MEMBER(BardakDurumu));
  eng::RegisterType<CoctailGate>("CoctailGate")
      .Field(ENG_MEMBER(GateInfo))
      .Field(ENG_MEMBER(JuicePart));
  eng::RegisterType<RoadBardak>("RoadBardak");
  eng::RegisterType<RoadBardakSpawner>("RoadBardakSpawner");
  eng::RegisterType<GlassThief>("GlassThief").Field(ENG_MEMBER(hand));
  eng::RegisterType<StackScoreAnim>("StackScoreAnim");
  eng::RegisterType<StackFinish>("StackFinish");
}
