// Enums in scene data: a name or an in-range index selects the value; anything else is a field
// error that says what was expected.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/scene/type_registry.h"

namespace eng {
namespace {

// Reads Alignment values from JSON through FieldTraits, and a twenty-name table through
// ReadEnumByName, checking both the value chosen and the text of the FieldError thrown on refusal.
// NoContext fills the reader's context parameter with null lookups and a Defer that runs its
// callback at once, so no scene or assets are needed. ReadAlignment lets an error escape and fail
// the test, while FailureOf expects one and hands back its message for substring checks.
class NoContext : public ReadContext {
 public:
  void Defer(std::function<void()> fn) override { fn(); }
  GameObject* ResolvePath(std::string_view) override { return nullptr; }
  GameObject* LoadPrefab(std::string_view) override { return nullptr; }
  std::shared_ptr<Asset> LoadAsset(std::string_view) override { return nullptr; }
};

Alignment ReadAlignment(const Json& j) {
  NoContext ctx;
  Alignment out = Alignment::kMiddleCenter;
  FieldTraits<Alignment>::Read(out, j, ctx);
  return out;
}

std::string FailureOf(const Json& j) {
  NoContext ctx;
  Alignment out = Alignment::kMiddleCenter;
  try {
    FieldTraits<Alignment>::Read(out, j, ctx);
  } catch (const FieldError& e) {
    EXPECT_EQ(out, Alignment::kMiddleCenter) << "a failed read must leave the field alone";
    return e.what();
  }
  ADD_FAILURE() << "accepted " << j.dump();
  return "";
}

TEST(EnumByName, AlignmentNamesAndIndicesSelectTheSameValue) {
  struct Case {
    const char* name;
    Alignment value;
  };
  const Case cases[] = {
      {"upper_left", Alignment::kUpperLeft},       {"upper_center", Alignment::kUpperCenter},
      {"upper_right", Alignment::kUpperRight},     {"middle_left", Alignment::kMiddleLeft},
      {"middle_center", Alignment::kMiddleCenter}, {"middle_right", Alignment::kMiddleRight},
      {"lower_left", Alignment::kLowerLeft},       {"lower_center", Alignment::kLowerCenter},
      {"lower_right", Alignment::kLowerRight}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadAlignment(Json(c.name)), c.value);
    // nlohmann::json keeps a built int as a signed number but parses a non-negative literal as an
    // unsigned one, so the same index reaches the reader in two number types.
    EXPECT_EQ(ReadAlignment(Json(int(c.value))), c.value);  // signed, as built
    EXPECT_EQ(ReadAlignment(Json::parse(std::to_string(int(c.value)))), c.value);  // as parsed
  }
}

TEST(EnumByName, BadValuesAreFieldErrorsThatSayWhy) {
  struct Case {
    const char* json;
    const char* says;
  };
  // Names match by exact case. 18446744073709551615 is the largest unsigned 64-bit value and would
  // turn into -1 if narrowed to a signed type. 4.0 parses as a floating-point number, so it is
  // refused although its value is whole.
  const Case cases[] = {
      {R"("centre")", "unknown value \"centre\" (one of upper_left, upper_center"},
      {R"("Middle_Center")", "unknown value"},
      {"9", "value 9 is out of range (0 to 8)"},
      {"-1", "value -1 is out of range"},
      {"18446744073709551615", "out of range"},
      {"4.0", "expected a name, got a fraction"},
      {"true", "expected a name"},
      {"null", "expected a name"},
      {R"(["middle_center"])", "expected a name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const std::string what = FailureOf(Json::parse(c.json));
    EXPECT_NE(what.find(c.says), std::string::npos) << what;
  }
}

enum class Many { kFirst };

TEST(EnumByName, LongTablesAreListedInPart) {
  static constexpr std::string_view kNames[] = {"n0",  "n1",  "n2",  "n3",  "n4",  "n5",  "n6",
                                                "n7",  "n8",  "n9",  "n10", "n11", "n12", "n13",
                                                "n14", "n15", "n16", "n17", "n18", "n19"};
  Many out = Many::kFirst;
  // The table sets the limit, not the enumerators: Many declares only kFirst, yet the last name
  // gives 19, which its underlying int can hold.
  ReadEnumByName(out, Json("n19"), kNames);
  EXPECT_EQ(int(out), 19);
  try {
    ReadEnumByName(out, Json("n20"), kNames);
    ADD_FAILURE() << "accepted n20";
  } catch (const FieldError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("n0, n1"), std::string::npos) << what;
    // Twelve names are listed, n0 to n11, which leaves 20 - 12 = 8 to be counted.
    EXPECT_NE(what.find("n11, ... 8 more"), std::string::npos) << what;
    EXPECT_EQ(what.find("n12"), std::string::npos) << what;
  }
}

}  // namespace
}  // namespace eng
