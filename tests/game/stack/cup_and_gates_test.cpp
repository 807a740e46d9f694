// Cups and cocktail gates: juice, glass and garnish states by recipe with the cream and ice
// memory, the gates' set-up draws shared by gate, particles and cups, the wait for the manager's
// answers, gate sounds, and a garnish value the cups have no place for.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/particle_system.h"
#include "engine/resources/resources.h"
#include "game/stack/CoctailGate.h"
#include "tests/game/stack/stack_fixture.h"

namespace {

using eng::Vec3;
using D = DecorType;

// Gate records are built by hand and reach cups in two ways: straight through ChangeRecipe, or by
// moving cups into a CoctailGate's trigger. The results are read from the liquid material, from
// which garnish objects are active, from their meshes and from the sounds the fixture collected. A
// cup has two garnish lists, CupDecors while it is plain and Decors once a glass gate has changed
// it, so many tests send the glass gate first. What a garnish gate does after that depends on the
// cup's recipe and on what came before, which makes the order of the calls matter.
CoctailGateInfo DecorGate(D d, int cut = 0) {
  CoctailGateInfo info;
  info.gateType = CoctailGateType::Decor;
  info.decorType = d;
  info.CutFrIndex = cut;
  return info;
}
// The juice matters to juice gates only; calls for other kinds leave it at the default. The
// garnish and cut index keep the record's own defaults.
CoctailGateInfo Gate(CoctailGateType t, Fruits juice = Fruits::ananas) {
  CoctailGateInfo info;
  info.gateType = t;
  info.juiceType = juice;
  return info;
}

class Cups : public stack_test::StackTest {
 protected:
  // The DecorType value is the index into the list. Every entry is dereferenced, so the list needs
  // kDecorTypeCount filled handles; a test that empties an entry has to look at single garnishes
  // instead.
  std::set<D> Shown(std::vector<eng::Handle<eng::GameObject>>& list) {
    std::set<D> out;
    for (int d = 0; d < kDecorTypeCount; ++d)
      if (list[size_t(d)]->active_self()) out.insert(D(d));
    return out;
  }
};

TEST_F(Cups, StartsInTheChosenDesignWithThePlainCupsLiquid) {
  Bardak* b = Cup();
  auto* plain =
      b->transform()->GetChild(Bardak::kCupChild)->game_object()->GetComponent<eng::MeshRenderer>();
  EXPECT_EQ(plain->material(0)->GetTexture("_MainTex"), design);
  // mt must be the very material the visible renderer draws with, or later colour and fill changes
  // would not be seen on the cup.
  EXPECT_EQ(b->mt, plain->material(1));
}

TEST_F(Cups, JuiceColoursOnlyWhenDifferentAndFillsOnlyWhenEmpty) {
  Bardak* b = Cup();
  const auto mt = b->mt;
  b->ChangeRecipe(Gate(CoctailGateType::Juice, Fruits::elma));
  // The fruit's enum value picks the colour: elma is kind 3 here, and muz further down is kind 7.
  // All three liquid colours change together.
  for (const char* p : {"_Colour", "_TopColor", "_FoamColor"})
    EXPECT_EQ(mt->GetColor(p), stack_test::KindColour(3)) << p;
  Seconds(0.5f);
  // Kept as the reference level: the later gates must leave the fill exactly here.
  const float full = mt->GetFloat("_FillAmount");
  EXPECT_GT(full, 0.4f);
  EXPECT_LT(full, 0.5f);
  EXPECT_EQ(Played(RunnerSound::kJuicePour), 1);

  // A second gate recolours a full cup without filling it again.
  mt->SetColor("_TopColor", eng::Color(0.f));
  b->ChangeRecipe(Gate(CoctailGateType::Juice, Fruits::elma));  // the colour it already has
  // The planted colour survives, which shows that a gate of the same fruit writes no colours at
  // all.
  EXPECT_EQ(mt->GetColor("_TopColor"), eng::Color(0.f));
  b->ChangeRecipe(Gate(CoctailGateType::Juice, Fruits::muz));
  EXPECT_EQ(mt->GetColor("_TopColor"), stack_test::KindColour(7));
  // One frame is enough for a restarted fill to move the amount away from the stored level.
  Frames(1);
  EXPECT_FLOAT_EQ(mt->GetFloat("_FillAmount"), full);
  // One pour for each of the three juice gates, including the one that changed nothing.
  EXPECT_EQ(Played(RunnerSound::kJuicePour), 3);
}

TEST_F(Cups, GlassGateMakesACompleteCupOnceAndPulsesOnce) {
  Bardak* b = Cup();
  eng::Transform* t = b->transform();
  b->ChangeRecipe(Gate(CoctailGateType::Glass));
  EXPECT_EQ(b->BardakDurumu, 1);
  EXPECT_TRUE(b->Recipe0Completed);
  EXPECT_EQ(b->Recipe, 1);
  EXPECT_TRUE(t->GetChild(Bardak::kGlassChild)->game_object()->active_self());
  EXPECT_FALSE(t->GetChild(Bardak::kCupChild)->game_object()->active_self());
  auto* glass = t->GetChild(0)->game_object()->GetComponent<eng::MeshRenderer>();
  // mt moves over to the glass's liquid; if it stayed on the plain cup, later juice would colour a
  // hidden object.
  EXPECT_EQ(b->mt, glass->material(1));
  Frames(4);
  // Four frames in, the pulse is well above its resting size; 0.3 s later the scale must be back
  // at exactly 1, so pulses cannot add up.
  EXPECT_GT(t->local_scale().x, 1.2f);
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(t->local_scale().x, 1.f);

  // Someone switched the plain cup on again: a second glass gate switches back, nothing more.
  t->GetChild(Bardak::kCupChild)->game_object()->SetActive(true);
  b->ChangeRecipe(Gate(CoctailGateType::Glass));
  EXPECT_FALSE(t->GetChild(Bardak::kCupChild)->game_object()->active_self());
  Frames(4);
  // The first pulse was already past 1.2 at this same point, so a scale of 1 means that no second
  // one began.
  EXPECT_FLOAT_EQ(t->local_scale().x, 1.f);
  EXPECT_EQ(b->BardakDurumu, 1);
}

// Each row sends its garnish gates in order to a fresh cup that is already a glass. In the first
// row the first cherry is refused because there is no cream yet, the cream shows and is
// remembered, and the second cherry shows. What unlocks a garnish depends on the recipe: the star
// needs ice in recipe 1 but cream in recipe 2, and mint shows after cream in recipe 0 but not in
// recipe 2.
TEST_F(Cups, GarnishTableByRecipeRemembersCreamAndIce) {
  struct Case {
    // Picks the recipe, and with it which garnishes may show; 3 lies past the last one.
    int bardak_no;
    std::vector<D> gates;
    std::set<D> shown;
  };
  const Case cases[] = {
      {0, {D::Kiraz, D::Krema, D::Kiraz}, {D::Krema, D::Kiraz}},  // cherry only after cream
      {0, {D::Nane, D::Bon, D::Cikolata}, {}},
      {0, {D::Krema, D::Nane, D::Bon, D::Cikolata}, {D::Krema, D::Nane, D::Bon, D::Cikolata}},
      {0, {D::Star, D::Buz, D::Semsiye, D::Pipe, D::CutFruit}, {D::Pipe, D::CutFruit}},
      {1, {D::Star, D::Buz, D::Star}, {D::Buz, D::Star}},  // star only after ice
      {1, {D::Krema, D::Kiraz, D::Bon, D::Semsiye}, {D::Semsiye}},
      {2, {D::Star, D::Bon, D::Cikolata}, {}},
      {2,
       {D::Krema, D::Star, D::Bon, D::Cikolata, D::Nane},
       {D::Krema, D::Star, D::Bon, D::Cikolata}},
      {2, {D::Buz, D::Semsiye, D::Pipe}, {D::Semsiye, D::Pipe}},
      {3, {D::Krema, D::CutFruit}, {}},  // no such recipe: nothing shows
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message()
                 << "BardakNo " << k.bardak_no << ", case of " << k.gates.size() << " gates");
    Bardak* b = Cup(k.bardak_no);
    // Without this the garnishes would go to CupDecors, where the recipe rules are not applied.
    b->ChangeRecipe(Gate(CoctailGateType::Glass));
    for (D d : k.gates) b->ChangeRecipe(DecorGate(d));
    EXPECT_EQ(Shown(b->Decors), k.shown);
    // Once the cup is a glass, the plain cup's own garnishes must stay off, even for gates the
    // recipe refuses.
    EXPECT_TRUE(Shown(b->CupDecors).empty());
  }
}

TEST_F(Cups, PlainCupGarnishesSetNoFlags) {
  Bardak* b = Cup(0);
  // Drops the sounds made so far, so that the cream counts below start from zero.
  sounds.clear();
  b->ChangeRecipe(DecorGate(D::Krema));
  b->ChangeRecipe(DecorGate(D::Kiraz));
  EXPECT_EQ(Shown(b->CupDecors), (std::set<D>{D::Krema, D::Kiraz}));
  // The cream shows on the plain cup but is not remembered. That is why the cherry sent right
  // after the glass gate is still refused, although this cup was given cream before.
  EXPECT_FALSE(b->kremaAlindi);
  EXPECT_EQ(Played(RunnerSound::kCreamSwoosh), 0);
  b->ChangeRecipe(Gate(CoctailGateType::Glass));
  b->ChangeRecipe(DecorGate(D::Kiraz));
  EXPECT_TRUE(Shown(b->Decors).empty());
  b->ChangeRecipe(DecorGate(D::Krema));
  // Still one in total: the swoosh belongs to the cream put on the glass, not to the earlier one
  // on the plain cup.
  EXPECT_EQ(Played(RunnerSound::kCreamSwoosh), 1);
  b->ChangeRecipe(DecorGate(D::Kiraz));
  EXPECT_EQ(Shown(b->Decors), (std::set<D>{D::Krema, D::Kiraz}));
}

TEST_F(Cups, MeshGarnishesTakeTheirShapeAndAnEmptyEntryDoesNothing) {
  // The umbrella and straw shapes are drawn at random; a fixed seed makes a failure repeatable.
  eng::Random::Seed(5);
  Bardak* b = Cup(2);
  b->ChangeRecipe(DecorGate(D::CutFruit, 2));
  // A slice is not drawn by the cup: the gate's CutFrIndex picks it, 2 here and 1 for the glass
  // below.
  EXPECT_EQ(Of(b->CupDecors, D::CutFruit)->GetComponent<eng::MeshFilter>()->mesh, slices[2]);
  b->ChangeRecipe(Gate(CoctailGateType::Glass));
  b->ChangeRecipe(DecorGate(D::CutFruit, 1));
  b->ChangeRecipe(DecorGate(D::Semsiye));
  b->ChangeRecipe(DecorGate(D::Pipe));
  EXPECT_EQ(Of(b->Decors, D::CutFruit)->GetComponent<eng::MeshFilter>()->mesh, slices[1]);
  const auto umbrella = Of(b->Decors, D::Semsiye)->GetComponent<eng::MeshFilter>()->mesh;
  const auto straw = Of(b->Decors, D::Pipe)->GetComponent<eng::MeshFilter>()->mesh;
  // The draw may give any of the three shapes, so the test checks membership and does not rely on
  // what the seed yields.
  EXPECT_TRUE(umbrella == umbrellas[0] || umbrella == umbrellas[1] || umbrella == umbrellas[2]);
  EXPECT_TRUE(straw == straws[0] || straw == straws[1] || straw == straws[2]);

  // An empty garnish entry: nothing is shown and nothing pulses.
  b->Decors[size_t(D::Star)] = {};
  // Recipe 2 refuses a star without cream. Sending cream first makes the star pass that rule and
  // reach the emptied entry.
  b->ChangeRecipe(DecorGate(D::Krema));
  // Read before a frame has run, then compared after the cream's own pulse has had 0.3 s to end,
  // so only a pulse set off by the star could make a difference.
  const Vec3 before = Of(b->Decors, D::Krema)->transform()->local_scale();
  Seconds(0.3f);
  b->ChangeRecipe(DecorGate(D::Star));
  Frames(3);
  EXPECT_EQ(Of(b->Decors, D::Krema)->transform()->local_scale(), before);
}

// CocktailGates, met through their trigger volumes by cups that move into them.
class CocktailGates : public stack_test::StackTest {
 protected:
  // A gate under a parent whose child 1 holds the cut-fruit particles; made switched off so
  // that the record is in before it sets itself up.
  CoctailGate* MakeGate(CoctailGateInfo info, const char* name = "Gate") {
    eng::GameObject* parent = scene->CreateObject(std::string(name) + "Root");
    parent->SetActive(false);
    eng::GameObject* go = scene->CreateObject(name, parent->transform());
    go->transform()->set_position(Vec3(0.f, 0.f, 10.f));
    go->AddComponent<eng::MeshFilter>();
    auto* r = go->AddComponent<eng::MeshRenderer>();
    // The gate writes its juice colour into the slot kJuiceMaterial, so the renderer needs its
    // materials before the gate sets itself up.
    for (int i = 0; i < 3; ++i) r->shared_materials.push_back(std::make_shared<eng::Material>());
    auto* box = go->AddComponent<eng::BoxCollider>();
    box->set_is_trigger(true);
    // Eight units wide, so that two cups side by side both touch it in one pass.
    box->set_size(Vec3(8.f, 2.f, 0.5f));
    // Made after the gate object, which makes it child 1 of the root; the cut-fruit test finds it
    // by that index.
    eng::GameObject* pieces = scene->CreateObject("Pieces", parent->transform());
    pieces->AddComponent<eng::ParticleSystem>()->play_on_awake = false;
    auto* splash =
        scene->CreateObject("Splash", go->transform())->AddComponent<eng::ParticleSystem>();
    splash->play_on_awake = false;
    auto* gate = go->AddComponent<CoctailGate>();
    gate->GateInfo = info;
    gate->JuicePart = eng::Handle<eng::ParticleSystem>(splash);
    parent->SetActive(true);
    return gate;
  }
  // Moves each cup through the gate at z = 10.
  void Pass(const std::vector<Bardak*>& cups) {
    // Each cup keeps its x, so cups passed together stay apart. They are moved in rather than
    // created inside, and the frames after it let the contact be delivered.
    for (Bardak* b : cups) b->transform()->set_position(Vec3(b->transform()->position().x, 0, 10));
    Frames(3);
  }
};

TEST_F(CocktailGates, JuiceGateSharesOneFruitColourWithItsSplashAndTheCups) {
  for (uint64_t seed : {1u, 2u, 3u}) {
    eng::Random::Seed(seed);
    CoctailGate* gate = MakeGate(Gate(CoctailGateType::Juice));
    const int kind = int(gate->GateInfo.juiceType);
    // Fruits::seed is the end of the range, not a juice the draw may give.
    EXPECT_LT(kind, int(Fruits::seed));
    const eng::Color c = stack_test::KindColour(kind);
    auto* r = gate->game_object()->GetComponent<eng::MeshRenderer>();
    // Gate body, splash and cup must all show the one drawn fruit; a second draw in any of them
    // would give colours that disagree for some seeds.
    EXPECT_EQ(r->material(CoctailGate::kJuiceMaterial)->GetColor("_Colour"), c);
    EXPECT_EQ(gate->JuicePart->start_color, c);
    Bardak* b = Cup(0, Vec3(0, 0, 0));
    Pass({b});
    EXPECT_EQ(b->mt->GetColor("_Colour"), c);
    // The root goes, not just the gate, so that the pieces go with it. Left in place, the old gate
    // would also touch the next round's cup at z = 10 and recolour it.
    eng::Destroy(gate->transform()->parent()->game_object());
    eng::Destroy(b->game_object());
    Frames(1);
  }
  // Juice gates do not chime, over all three passes.
  EXPECT_EQ(Played(RunnerSound::kDecorationChimeUp) + Played(RunnerSound::kDecorationChimeDown), 0);
}

TEST_F(CocktailGates, CutFruitGateWaitsForTheManagerThenSharesOneSliceShape) {
  eng::Random::Seed(11);
  CoctailGate* gate = MakeGate(DecorGate(D::CutFruit));
  auto* body = gate->game_object()->GetComponent<eng::MeshFilter>();
  auto* pieces =
      gate->transform()->parent()->GetChild(1)->game_object()->GetComponent<eng::ParticleSystem>();
  Frames(3);
  EXPECT_EQ(body->mesh, nullptr);  // no answers yet: still waiting
  // The answer is registered after the gate has begun to wait, so the gate has to keep asking from
  // frame to frame. at() throws on a shape outside the list instead of reading past it.
  hub.Answer(Common::OnGetCutFrGate, [this](int i) { return gate_bodies.at(size_t(i)); });
  Frames(2);
  // One index ties the three together: the gate body comes from gate_bodies, while the flying
  // pieces and the cup's garnish come from slices at the same place.
  const int shape = gate->GateInfo.CutFrIndex;
  EXPECT_EQ(body->mesh, gate_bodies[size_t(shape)]);
  EXPECT_EQ(pieces->render_mesh, slices[size_t(shape)]);
  Bardak* b = Cup(1, Vec3(1, 0, 0));
  // The cup has to be a glass before it passes, or the slice would land in CupDecors.
  b->ChangeRecipe(Gate(CoctailGateType::Glass));
  Pass({b});
  EXPECT_EQ(Of(b->Decors, D::CutFruit)->GetComponent<eng::MeshFilter>()->mesh,
            slices[size_t(shape)]);
}

TEST_F(CocktailGates, GateSoundsByKind) {
  struct Case {
    CoctailGateInfo info;
    // Totals for two cups, so 2 means one sound for each cup that touches the gate.
    int chimes;
    int glass_sounds;
  };
  const Case cases[] = {
      {DecorGate(D::Kiraz), 2, 0},
      {DecorGate(D::Krema), 0, 0},  // the cup sounds for cream
      {Gate(CoctailGateType::Glass), 0, 2},
      {Gate(CoctailGateType::Juice), 0, 0},
      {Gate(CoctailGateType::None), 2, 0},  // changes nothing, still chimes
  };
  float x = -30.f;
  for (const Case& k : cases) {
    SCOPED_TRACE(int(k.info.gateType) * 100 + int(k.info.decorType));
    CoctailGate* gate = MakeGate(k.info);
    // Moving the root keeps the gate's own z of 10. The gates of earlier rounds stay in the scene,
    // but they stand 15 units apart and reach only 4 to each side, so each pair of cups meets just
    // its own gate.
    gate->transform()->parent()->set_position(Vec3(x, 0, 0));
    sounds.clear();
    Bardak* a = Cup(0, Vec3(x - 1.f, 0, 0));
    Bardak* b = Cup(0, Vec3(x + 1.f, 0, 0));
    Pass({a, b});
    // Up and down chimes are added together because either one may sound for a cup.
    EXPECT_EQ(Played(RunnerSound::kDecorationChimeUp) + Played(RunnerSound::kDecorationChimeDown),
              k.chimes);
    EXPECT_EQ(Played(RunnerSound::kGlassGate), k.glass_sounds);
    x += 15.f;
  }
}

TEST_F(CocktailGates, DecorationGateWithoutAGarnishEntryChangesNothingAndSaysSoOnce) {
  eng::LogCapture logs;
  CoctailGate* gate = MakeGate(DecorGate(D::None), "NoGarnishGate");
  Bardak* plain = Cup(0, Vec3(-1, 0, 0));
  Bardak* glass = Cup(0, Vec3(1, 0, 0));
  glass->ChangeRecipe(Gate(CoctailGateType::Glass));
  // Lets the pulse from the glass gate die away; otherwise the scale check below could blame this
  // gate for it.
  Seconds(0.5f);
  Pass({plain, glass});
  // One error in all and one that names the gate, so it is the same message. Two cups touching the
  // gate must not log it twice.
  EXPECT_EQ(logs.Count(eng::LogLevel::kError), 1);
  EXPECT_EQ(logs.Count(eng::LogLevel::kError, "NoGarnishGate"), 1);
  for (Bardak* b : {plain, glass}) {
    for (auto* list : {&b->Decors, &b->CupDecors})
      for (auto& g : *list) EXPECT_FALSE(g->active_self());
    EXPECT_FLOAT_EQ(b->transform()->local_scale().x, 1.f);
  }
  // The contact step went on: both cups chimed.
  EXPECT_EQ(Played(RunnerSound::kDecorationChimeUp) + Played(RunnerSound::kDecorationChimeDown), 2);
  (void)gate;
}

TEST_F(CocktailGates, GateRecordsReadByNameInSceneData) {
  // Enum fields are given by their names here, while the cut index is a plain number.
  constexpr const char* kPrefab = R"({"object": {"name": "G", "components": [
      {"type": "CoctailGate",
       "GateInfo": {"gateType": "Decor", "decorType": "Krema", "juiceType": "elma",
                    "CutFrIndex": 2}}]}})";
  eng::GameObject* t = eng::LoadPrefabJson(kPrefab, "gate.json", world.scenes().templates());
  ASSERT_NE(t, nullptr);
  const CoctailGateInfo& info = t->GetComponent<CoctailGate>()->GateInfo;
  EXPECT_EQ(info.gateType, CoctailGateType::Decor);
  EXPECT_EQ(info.decorType, D::Krema);
  EXPECT_EQ(info.juiceType, Fruits::elma);
  EXPECT_EQ(info.CutFrIndex, 2);
  // The gate type is given as a number this time. "None" must read as D::None, the value for which
  // the cups have no garnish entry.
  constexpr const char* kNone = R"({"object": {"name": "N", "components": [
      {"type": "CoctailGate", "GateInfo": {"gateType": 1, "decorType": "None"}}]}})";
  eng::GameObject* n = eng::LoadPrefabJson(kNone, "none.json", world.scenes().templates());
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->GetComponent<CoctailGate>()->GateInfo.decorType, D::None);
}

}  // namespace
