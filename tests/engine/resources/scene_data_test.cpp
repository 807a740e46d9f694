// Scene and prefab data: fields by name, references by path, copies, and errors that say where.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/type_registry.h"
#include "engine/world/world.h"

namespace eng {
namespace {

// Feeds JSON text to the scene loader, then checks the objects, component fields and references it
// built, or the single error line it logged and what was left in the scene. Spinner is registered
// by name before the tests run, and its varied fields serve good loads, copies, prefabs and type
// errors alike. Later tests reach the loader through files on disk, scenes registered by name and
// Resources. The type registry and the Resources root outlive a single test, so a test that moves
// the root puts it back. LogCapture objects are created just before the step whose messages are
// counted.
class Spinner : public Component {
 public:
  float speed = 1.f;
  int count = 0;
  std::string label;
  Vec3 axis{0, 1, 0};
  std::vector<int> steps;
  Handle<GameObject> target;
  Handle<Transform> pivot;
  AnimationCurve curve;
  // Not registered as a field, so JSON can't set it: true means OnValidate ran on the loaded
  // component.
  bool validated = false;
  void OnValidate() override { validated = true; }
};

struct SceneData : ::testing::Test {
  // googletest calls this once per suite, and SceneFiles inherits it, so a full run registers
  // Spinner twice in one process. Registration has to bear that.
  static void SetUpTestSuite() {
    RegisterType<Spinner>("Spinner")
        .Field("speed", &Spinner::speed)
        .Field("count", &Spinner::count)
        .Field("label", &Spinner::label)
        .Field("axis", &Spinner::axis)
        .Field("steps", &Spinner::steps)
        .Field("target", &Spinner::target)
        .Field("pivot", &Spinner::pivot)
        .Field("curve", &Spinner::curve);
  }
  // googletest builds a new fixture for each test, so neither the world nor the scene carries
  // objects over. The scene is declared second and is therefore destroyed while the world still
  // exists.
  World world;
  Scene scene{"Test"};
};

// Both references point forward: Root/Child and Other are written after the Spinner that names
// them, so a path can be resolved only once the objects exist. One target lies inside Root and the
// other outside it, which the Instantiate test relies on.
constexpr const char* kGood = R"({
  "name": "Test",
  "objects": [
    {"name": "Root", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"type": "Spinner", "speed": 2.5, "count": 3, "label": "hi",
                     "axis": [1, 0, 0], "steps": [3, 0, 1], "target": "Root/Child",
                     "pivot": "Other", "curve": {"keys": [[0, 0], [1, 2]]}}],
     "children": [{"name": "Child", "active": false}]},
    {"name": "Other", "layer": 5}
  ]
})";

TEST_F(SceneData, FieldsAndReferencesAreRead) {
  ASSERT_TRUE(LoadSceneJson(kGood, "good.json", scene));
  GameObject* root = scene.Find("Root");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->tag(), "Player");
  EXPECT_TRUE(math::Approximately(root->transform()->position(), Vec3(1, 2, 3)));
  // Compared with a tolerance, since an angle stored as a rotation and read back can differ by
  // rounding.
  EXPECT_NEAR(root->transform()->euler_angles().y, 90.f, 1e-3f);
  auto* s = root->GetComponent<Spinner>();
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->speed, 2.5f);
  EXPECT_EQ(s->count, 3);
  EXPECT_EQ(s->label, "hi");
  EXPECT_EQ(s->steps, (std::vector<int>{3, 0, 1}));
  EXPECT_EQ(s->target.get(), scene.Find("Root/Child"));
  // The path names an object, but the field is a Handle<Transform>, so the loader must store that
  // object's transform.
  EXPECT_EQ(s->pivot.get(), scene.Find("Other")->transform());
  // Sampled at the time of the last key, where the value is 2 whatever the shape of the curve
  // between keys.
  EXPECT_FLOAT_EQ(s->curve.Evaluate(1.f), 2.f);
  EXPECT_TRUE(s->validated);
  EXPECT_FALSE(scene.Find("Root/Child")->active_self());
  EXPECT_EQ(scene.Find("Other")->layer(), 5);
}

TEST_F(SceneData, InstantiateCopiesFieldsAndRemapsReferencesInsideTheCopy) {
  ASSERT_TRUE(LoadSceneJson(kGood, "good.json", scene));
  // Instantiate works on the active scene.
  Scene* active = world.scenes().CreateEmpty();
  ASSERT_TRUE(LoadSceneJson(kGood, "good.json", *active));
  GameObject* root = active->Find("Root");
  // The position passed here replaces the root's own (1, 2, 3), as the last check shows.
  GameObject* copy = Instantiate(root, Vec3(5, 0, 0), Quat(1, 0, 0, 0));
  ASSERT_NE(copy, root);
  auto* s = copy->GetComponent<Spinner>();
  EXPECT_FLOAT_EQ(s->speed, 2.5f);
  EXPECT_EQ(s->target.get(), copy->transform()->GetChild(0)->game_object());  // inside: remapped
  EXPECT_EQ(s->pivot.get(), active->Find("Other")->transform());              // outside: kept
  EXPECT_TRUE(math::Approximately(copy->transform()->position(), Vec3(5, 0, 0)));
}

// The json member is a whole file in the bad data test, but just the layer_matrix value in the
// layer matrix test.
struct BadCase {
  const char* what;
  const char* json;
  const char* expected;  // part of the one error line
};

TEST_F(SceneData, BadDataGivesOneErrorNamingFileObjectAndField) {
  // Columns count from 1. The cut short text has 23 characters, so its error is at column 24, just
  // past the end; on the later line, four spaces and {"name": "A", take 17 columns, so the second
  // comma is at 18. Entry numbers count from 0: in [0,1e308,0] the bad one is entry 1. A position
  // of -2e6 and a scale of 1e7 would fit a float, so their refusal shows bounds tighter than the
  // type's. 4294967296 is 2^32, one more than 32 bits can hold.
  const BadCase cases[] = {
      {"not json", "{ nope", "bad.json: not valid JSON"},
      {"unknown type", R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})",
       "object 'A', field 'Nope': unknown component type Nope"},
      {"unknown field",
       R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Spinner","sped":1}]}]}]})",
       "object 'A/B', field 'Spinner.sped': unknown field"},
      {"wrong value type",
       R"({"objects":[{"name":"A","components":[{"type":"Spinner","count":"three"}]}]})",
       "field 'Spinner.count': expected a number, got a string"},
      {"fraction for int",
       R"({"objects":[{"name":"A","components":[{"type":"Spinner","count":1.5}]}]})",
       "field 'Spinner.count': expected an integer"},
      {"bad list entry",
       R"({"objects":[{"name":"A","components":[{"type":"Spinner","steps":[1,"x"]}]}]})",
       "field 'Spinner.steps': entry 1: expected a number"},
      {"missing reference",
       R"({"objects":[{"name":"A","components":[{"type":"Spinner","target":"A/Nope"}]}]})",
       "field 'Spinner.target': no object at path A/Nope"},
      {"bad vector", R"({"objects":[{"name":"A","position":[1,2]}]})",
       "object 'A', field 'position': expected 3 numbers"},
      {"unknown object key", R"({"objects":[{"name":"A","colour":1}]})",
       "object 'A', field 'colour': unknown key"},
      {"empty file", "", "bad.json: not valid JSON at line 1, column 1"},
      {"cut short", R"({"objects":[{"name":"A")", "bad.json: not valid JSON at line 1, column 24"},
      {"binary", "\x89PNG\r\n\x1a\n", "bad.json: not valid JSON at line 1, column 1"},
      {"error on a later line", "{\n  \"objects\": [\n    {\"name\": \"A\",,}\n  ]\n}",
       "bad.json: not valid JSON at line 3, column 18"},
      {"huge position", R"({"objects":[{"name":"A","position":[0,1e308,0]}]})",
       "object 'A', field 'position': entry 1"},
      {"absurd position", R"({"objects":[{"name":"A","position":[0,0,-2e6]}]})",
       "object 'A', field 'position': entry 2"},
      {"absurd scale", R"({"objects":[{"name":"A","scale":[1e7,1,1]}]})",
       "object 'A', field 'scale': entry 0"},
      {"float field beyond float",
       R"({"objects":[{"name":"A","components":[{"type":"Spinner","speed":1e308}]}]})",
       "field 'Spinner.speed': value 1e+308 is not a finite number"},
      {"int field beyond int",
       R"({"objects":[{"name":"A","components":[{"type":"Spinner","count":4294967296}]}]})",
       "field 'Spinner.count': value 4294967296 does not fit"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture logs;
    Scene s("Bad");
    EXPECT_FALSE(LoadSceneJson(c.json, "bad.json", s));
    // An assertion, not an expectation, because the next line indexes the first entry and needs it
    // to exist.
    ASSERT_EQ(logs.Count(LogLevel::kError), 1);
    EXPECT_NE(logs.entries()[0].text.find(c.expected), std::string::npos) << logs.entries()[0].text;
    EXPECT_TRUE(s.roots().empty());  // nothing of a bad file is kept
  }
}

// `levels` objects, each the only child of the one before, named L0, L1, ...
std::string NestedScene(int levels) {
  // NestedScene(2) gives {"objects":[{"name":"L0","children":[{"name":"L1","children":[]}]}]}: the
  // innermost object has an empty list, and one closing pair per level is followed by the pair for
  // the file.
  std::string text = R"({"objects":[)";
  for (int i = 0; i < levels; ++i)
    text += R"({"name":"L)" + std::to_string(i) + R"(","children":[)";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text + "]}";
}

TEST_F(SceneData, DeepNestingIsAnErrorNamingTheObjectPathNotACrash) {
  {
    LogCapture logs;
    // 256 levels, L0 to L255, is the deepest nesting accepted.
    EXPECT_TRUE(LoadSceneJson(NestedScene(256), "deep.json", scene));
    EXPECT_EQ(logs.Count(LogLevel::kError), 0);
  }
  // 257 is one past the limit. The larger depths check that the limit stops the reader before
  // recursion could use up the stack.
  for (int levels : {257, 10000, 30000}) {
    SCOPED_TRACE(levels);
    LogCapture logs;
    Scene s("Deep");
    EXPECT_FALSE(LoadSceneJson(NestedScene(levels), "deep.json", s));
    ASSERT_EQ(logs.Count(LogLevel::kError), 1);
    const std::string& line = logs.entries()[0].text;
    EXPECT_TRUE(line.starts_with("deep.json: object 'L0/L1/L2/")) << line.substr(0, 200);
    // The path ends at L256 even for 30000 levels, so the error names the first object over the
    // limit, not the deepest one.
    EXPECT_NE(line.find("/L255/L256' at line 1, column "), std::string::npos)
        << line.substr(0, 200);
    EXPECT_NE(line.find("nest deeper than 256 levels"), std::string::npos);
    EXPECT_TRUE(s.roots().empty());
  }
  // Lists nested in a field value are held to a bound of their own.
  std::string deep_value = R"({"objects":[{"name":"A","components":[{"type":"Spinner","steps":)";
  // The brackets balance and the tail closes component, list, object, list and file, so depth is
  // the sole reason to refuse this text.
  deep_value += std::string(20000, '[') + std::string(20000, ']') + "}]}]}";
  LogCapture logs;
  EXPECT_FALSE(LoadSceneJson(deep_value, "deep.json", scene));
  EXPECT_EQ(logs.Count(LogLevel::kError, "deep.json: nested deeper than 1024 levels"), 1);
}

TEST_F(SceneData, LongBadTokensAreQuotedAndCut) {
  const std::string token(2'000'000, 'x');
  // The long token stands in turn as a component type, an object key and a component field, three
  // places where the error quotes text from the file.
  const std::string cases[] = {
      R"({"objects":[{"name":"A","components":[{"type":")" + token + R"("}]}]})",
      R"({"objects":[{"name":"A",")" + token + R"(":1}]})",
      R"({"objects":[{"name":"A","components":[{"type":"Spinner",")" + token + R"(":1}]}]})",
  };
  for (const std::string& text : cases) {
    LogCapture logs;
    Scene s("Long");
    EXPECT_FALSE(LoadSceneJson(text, "long.json", s));
    ASSERT_EQ(logs.Count(LogLevel::kError), 1);
    const std::string& line = logs.entries()[0].text;
    // Leaves room for the file, object and field around the quoted part, while a line holding the
    // whole token would be far over it.
    EXPECT_LT(line.size(), 400u);
    // The quote keeps the first 80 characters and gives the full length, so a cut name can't be
    // taken for the real one.
    EXPECT_NE(line.find('"' + std::string(80, 'x') + "\"... (2000000 characters)"),
              std::string::npos)
        << line;
  }
}

// A folder of scene files, as assets/scenes is, under a root of its own.
struct SceneFiles : SceneData {
  // The process id keeps test processes that run at the same time out of each other's folder.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("beachblend-scene-files-" + std::to_string(getpid()));
  // Initialised when the fixture is built, before SetUp moves the root, so it holds the root to go
  // back to.
  std::string old_root = Resources::root();
  void SetUp() override {
    // Clears what an earlier process with the same id may have left, since a stray scene file
    // would be registered too and upset the error counts.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    Resources::SetRoot(dir.string());
  }
  void TearDown() override {
    Resources::SetRoot(old_root);
    std::filesystem::remove_all(dir);
  }
  std::string Write(const std::string& file, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the path is returned. Binary mode keeps line ends as written.
    std::ofstream(dir / "scenes" / file, std::ios::binary) << text;
    // Tests build the expected error text from this path, so it must match how the loader spells
    // it.
    return (dir / "scenes" / file).string();
  }
};

TEST_F(SceneFiles, ASceneFileThatDoesNotParseIsReportedAsSuchNotAsAMissingScene) {
  const std::string broken = Write("game_map.json", "{\"name\": \"Game Map\",\n \"objects\": [");
  // One capture spans both steps, so the counts add up: one error from registering, a second from
  // the load.
  LogCapture logs;
  RegisterSceneFiles(world.scenes());
  EXPECT_EQ(logs.Count(LogLevel::kError, broken + ": not valid JSON at line 2"), 1);
  // The broken file registers no scene, so the name is unknown here. The error must also list the
  // unreadable file, or the reader would look for a scene that was never written.
  EXPECT_FALSE(world.scenes().LoadSceneNow("Game Map"));
  EXPECT_EQ(logs.Count(LogLevel::kError), 2);
  EXPECT_EQ(logs.Count(LogLevel::kError,
                       "no scene named Game Map; these scene files could not "
                       "be read: " +
                           broken + " (not valid JSON at line 2"),
            1);
}

// Expecting a.json to win needs files to be taken in a fixed order; directory iteration in
// std::filesystem promises none.
TEST_F(SceneFiles, TwoFilesClaimingOneSceneIsAnErrorNamingBoth) {
  const std::string first = Write("a.json", R"({"name":"Beach","objects":[{"name":"First"}]})");
  const std::string second = Write("b.json", R"({"name":"Beach","objects":[{"name":"Second"}]})");
  LogCapture logs;
  RegisterSceneFiles(world.scenes());
  ASSERT_EQ(logs.Count(LogLevel::kError), 1);
  EXPECT_EQ(logs.Count(LogLevel::kError, second + ": scene Beach is already in " + first), 1);
  ASSERT_TRUE(world.scenes().LoadSceneNow("Beach"));
  EXPECT_NE(world.scenes().active()->Find("First"), nullptr);
}

TEST_F(SceneData, FailedSceneLoadKeepsTheCurrentScene) {
  world.scenes().Register("Good",
                          [](Scene& s) { return LoadSceneJson(kGood, "good.json", s, false); });
  world.scenes().Register("Broken",
                          [](Scene& s) { return LoadSceneJson("{", "broken.json", s, false); });
  ASSERT_TRUE(world.scenes().LoadSceneNow("Good"));
  LogCapture logs;
  LoadScene("Broken");
  // LoadScene only asks for the change; the load is tried inside the next frame, so without this
  // call the checks below would prove nothing.
  world.Frame(1.f / 60);
  ASSERT_NE(world.active_scene(), nullptr);
  EXPECT_EQ(world.active_scene()->name(), "Good");
  EXPECT_NE(world.active_scene()->Find("Root"), nullptr);
  // An unknown name is reported at the call itself: no frame runs before the log is checked.
  LoadScene("Beach");
  EXPECT_TRUE(logs.Contains("no scene named Beach"));
}

TEST_F(SceneData, PrefabsFromResourcesAreTemplatesThatNeverWake) {
  Resources::RegisterPrefab("Test/Spin", [](Scene& templates) {
    GameObject* go = templates.CreateObject("Spin");
    go->AddComponent<Spinner>()->speed = 7.f;
    return go;
  });
  Scene* active = world.scenes().CreateEmpty();
  GameObject* tmpl = Resources::Load("Test/Spin");
  ASSERT_NE(tmpl, nullptr);
  // Nothing here switched the object off, so its being inactive comes from where templates are
  // kept. The copy below becomes active under a parent in the active scene.
  EXPECT_FALSE(tmpl->active_in_hierarchy());
  GameObject* a = Instantiate(tmpl, active->CreateObject("Parent")->transform());
  EXPECT_TRUE(a->active_in_hierarchy());
  EXPECT_FLOAT_EQ(a->GetComponent<Spinner>()->speed, 7.f);
  LogCapture logs;
  EXPECT_EQ(Resources::Load("Roads/Nope"), nullptr);  // absent: empty, the caller decides
  EXPECT_EQ(logs.Count(LogLevel::kError), 0);
}

TEST_F(SceneData, BrokenPrefabFileIsReportedOncePerWorld) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "beachblend-broken-prefab";
  fs::create_directories(dir / "Resources" / "Test");
  // Load("Test/Broken") maps to Resources/Test/Broken.json under the root. A prefab file holds one
  // "object" where a scene file has an "objects" list.
  std::ofstream(dir / "Resources" / "Test" / "Broken.json")
      << R"({"object": {"name": "B", "components": [{"type": "Spinner", "speed": "fast"}]}})";
  const std::string old_root = Resources::root();
  Resources::SetRoot(dir.string());
  LogCapture logs;
  // Every call returns null, yet one error is logged in total, so the failure is remembered after
  // the first try and a prefab asked for repeatedly can't flood the log.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Resources::Load("Test/Broken"), nullptr);
  EXPECT_EQ(logs.Count(LogLevel::kError), 1);
  Resources::SetRoot(old_root);
  fs::remove_all(dir);
}

// Has a field called type, the same word as the key that normally names a component's type in
// JSON.
class Kinded : public Component {
 public:
  std::string type;
  int size = 0;
};

TEST_F(SceneData, ComponentWithATypeFieldIsNamedByComponent) {
  RegisterType<Kinded>("Kinded").Field("type", &Kinded::type).Field("size", &Kinded::size);
  // With "component" naming the type, "type" is left free to be read as an ordinary field, here
  // "Drill".
  ASSERT_TRUE(LoadSceneJson(R"({"name": "Test", "objects": [{"name": "A", "components": [
      {"component": "Kinded", "type": "Drill", "size": 2}]}]})",
                            "kinded.json", scene));
  auto* k = scene.Find("A")->GetComponent<Kinded>();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->type, "Drill");
  EXPECT_EQ(k->size, 2);
}

// Named by their members: a base's member and a private-style member with a trailing underscore.
class Reacher : public Component {
 public:
  float reach_ = 1.f;
};
class LongReacher : public Reacher {
 public:
  int arms = 2;
};

TEST_F(SceneData, MemberFieldsAreNamedAfterTheirMembers) {
  // The field name is the member's name without its trailing underscore, so reach_ is read from
  // "reach". It is also inherited: in C++ a pointer to it has the base's type, float Reacher::*,
  // which registration for LongReacher must accept.
  RegisterType<LongReacher>("LongReacher").Field(ENG_MEMBER(reach_)).Field(ENG_MEMBER(arms));
  const TypeInfo* info = TypeRegistry::Find("LongReacher");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->FindField("reach_"), nullptr);
  ASSERT_TRUE(LoadSceneJson(R"({"name": "Test", "objects": [{"name": "A", "components": [
      {"type": "LongReacher", "reach": 4.5, "arms": 6}]}]})",
                            "reach.json", scene));
  auto* r = scene.Find("A")->GetComponent<LongReacher>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->reach_, 4.5f);
  EXPECT_EQ(r->arms, 6);
  // The loaded values 4.5 and 6 differ from the defaults 1 and 2, so a clone that was merely
  // constructed would fail. The casts rely on the clone having the type of its source.
  auto copy = TypeRegistry::Clone(*r, CloneContext{});
  EXPECT_EQ(static_cast<LongReacher&>(*copy).reach_, 4.5f);
  EXPECT_EQ(static_cast<LongReacher&>(*copy).arms, 6);
}

TEST_F(SceneData, LayerMatrixComesFromSettingsAndDefaultsToEverythingMeeting) {
  ASSERT_TRUE(LoadSceneJson(kGood, "good.json", scene));
  // kGood has no settings, so this checks the default.
  EXPECT_TRUE(scene.layer_matrix().all_meet());
  Scene apart("Apart");
  // Each pair lists two layers that don't meet; [8, 8] keeps layer 8 from meeting itself.
  ASSERT_TRUE(
      LoadSceneJson(R"({"name": "Apart", "settings": {"layer_matrix": {"apart": [[8, 8], [2, 5]]}},
      "objects": [{"name": "A"}]})",
                    "apart.json", apart));
  const LayerMatrix& m = apart.layer_matrix();
  EXPECT_FALSE(m.Meets(8, 8));
  EXPECT_FALSE(m.Meets(2, 5));
  // The file gives [2, 5] alone, so the pair must count in both directions.
  EXPECT_FALSE(m.Meets(5, 2));
  EXPECT_TRUE(m.Meets(8, 0));
  EXPECT_TRUE(m.Meets(5, 5));
  // Bit n of the mask stands for meeting layer n. Layer 8 is apart from itself alone, so just bit
  // 8 is clear: 0xFFFFFEFF.
  EXPECT_EQ(m.Mask(8), ~(1u << 8));
}

TEST_F(SceneData, BadLayerMatrixIsReportedAndCostsOnlyItself) {
  // Layers run from 0 to 31, so 32 is the first number out of range. Entries count from 0, which
  // makes [3] entry 1.
  const BadCase cases[] = {
      {"not an object", R"("apart")", "expected an object"},
      {"unknown key", R"({"apart": [], "meet": []})", "unknown key 'meet'"},
      {"not a list", R"({"apart": 8})", "'apart' must be a list"},
      {"not a pair", R"({"apart": [[8, 8], [3]]})", "'apart' entry 1"},
      {"layer out of range", R"({"apart": [[8, 32]]})", "'apart' entry 0"},
      {"not a layer number", R"({"apart": [[8, "crowd"]]})", "'apart' entry 0"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture logs;
    Scene s("Bad");
    const std::string json = std::string(R"({"name": "Bad", "settings": {"layer_matrix": )") +
                             c.json + R"(}, "objects": [{"name": "A", "layer": 8}]})";
    // Unlike a bad object or field, a bad matrix logs its error and the load still succeeds.
    ASSERT_TRUE(LoadSceneJson(json, "bad.json", s));
    ASSERT_EQ(logs.Count(LogLevel::kError), 1);
    const std::string& text = logs.entries()[0].text;
    EXPECT_NE(text.find("bad.json"), std::string::npos) << text;
    EXPECT_NE(text.find("layer_matrix"), std::string::npos) << text;
    EXPECT_NE(text.find(c.expected), std::string::npos) << text;
    ASSERT_NE(s.Find("A"), nullptr);  // the rest of the file is kept
    EXPECT_EQ(s.Find("A")->layer(), 8);
    // The matrix is taken whole or not at all: in the "not a pair" case a valid [8, 8] comes
    // before the bad entry, and it is dropped too.
    EXPECT_TRUE(s.layer_matrix().all_meet());
  }
}

}  // namespace
}  // namespace eng
