/*
 * Turns JSON text into game objects, for prefabs (templates that are cloned) and for scenes. Text
 * passes a nesting check, then the parser, then a Loader that builds dormant objects, runs the
 * deferred references and validates the components. Bad data throws a DataError, which the two
 * Load...Json functions catch, log and answer by destroying the roots built so far.
 * Resources::Load puts a per-path cache before this, and a Loader calls back into it for nested
 * prefabs. The tables are process-wide and unlocked, while templates belong to the current
 * context's world.
 */
#include "engine/resources/resources.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/scene/type_registry.h"

namespace eng {
namespace {

constexpr int kMaxObjectDepth = 256;
// Each object level takes two JSON levels (the object, its "children" list), plus room for the
// values of its fields.
constexpr size_t kMaxJsonDepth = 4 * kMaxObjectDepth;
constexpr float kMaxPlacement = 1e6f;

// The tables here are function-local statics, built on first use, so code that runs during static
// initialisation can already register into them.
std::string& Root() {
  static std::string root =
#ifdef BEACHBLEND_ASSET_DIR
      BEACHBLEND_ASSET_DIR;
#else
      "assets";
#endif
  return root;
}

// Handles, not pointers: a template dies with its world while its entry stays, and the handle then
// gives null, which Load takes as a miss.
std::map<std::string, Handle<GameObject>, std::less<>>& Cache() {
  static std::map<std::string, Handle<GameObject>, std::less<>> cache;
  return cache;
}
std::map<std::string, PrefabBuilder, std::less<>>& Builders() {
  static std::map<std::string, PrefabBuilder, std::less<>> builders;
  return builders;
}
// Paths of the prefab files being built right now, outermost to innermost; meeting one again means
// a cycle.
std::set<std::string, std::less<>>& Loading() {
  static std::set<std::string, std::less<>> loading;
  return loading;
}

// Prefab files that failed to build in this world (a new world clears the cache): asking again
// gives null without reading the file or repeating its error.
std::set<std::string, std::less<>>& Broken() {
  static std::set<std::string, std::less<>> broken;
  return broken;
}

bool ReadFile(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  *out = ss.str();
  return true;
}

// Names and values from a file go into messages as they are when short; a long one is quoted and
// cut, so a bad 10 MB token costs one short line.
std::string Shown(std::string_view text) {
  constexpr size_t kShown = 80;
  if (text.size() <= kShown) return std::string(text);
  // The cut at 80 bytes can split a UTF-8 character, on which a strict dump would throw; `replace`
  // substitutes it. Dumping also escapes line breaks, so the message stays on one line. A text of
  // 200 bytes gives its first 80 in quotes, then "... (200 characters)".
  std::string out = Json(std::string(text.substr(0, kShown)))
                        .dump(-1, ' ', false, Json::error_handler_t::replace);
  return out + "... (" + std::to_string(text.size()) + " characters)";
}

// Line and column (from 1) of a byte offset.
std::string Where(const std::string& text, size_t offset) {
  offset = std::min(offset, text.size());
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Checks the nesting before the text is parsed, in one pass and without recursion, so that no
// later step (ours or the library's) can run out of stack on a hostile file. Objects inside lists
// (scene objects and their children) may nest kMaxObjectDepth deep, anything kMaxJsonDepth deep.
// Past either, `why` says where: the object path (from the "name" members seen so far) and the
// line and column.
bool NestingWithin(const std::string& text, std::string* why) {
  struct Frame {
    bool object;
    bool listed;  // an object whose parent is a list
    // The next string at this level is a key, not a value. An opening '{' and every ',' set it,
    // and the key itself clears it.
    bool expect_key = false;
    bool name_next = false;  // the last key was "name"
    std::string name;
  };
  std::vector<Frame> stack;
  int listed_depth = 0;
  // Only objects in lists give a part of the path, so the file's outermost object adds nothing.
  // Those without a name yet show as "GameObject", the default BuildObject uses.
  auto path = [&] {
    std::string out;
    for (const Frame& f : stack)
      if (f.listed) out += (out.empty() ? "" : "/") + (f.name.empty() ? "GameObject" : f.name);
    return out;
  };
  // The object one level too deep is reported once its name is known (or known to be missing).
  size_t too_deep_at = std::string::npos;
  auto too_deep = [&] {
    *why = "object '" + path() + "' at " + Where(text, too_deep_at) +
           ": objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels";
    return false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // An object too deep waits only for a name given as its first member. {"name":"x" gets as far
    // as the string and is reported as x; {"layer":3 is reported at the 3, and {} at its closing
    // brace, both as GameObject.
    if (too_deep_at != std::string::npos && c != '"' && c != ':' && !std::isspace(uint8_t(c)) &&
        !stack.back().name_next)
      return too_deep();
    if (c == '"') {
      std::string s;
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        // A backslash takes the next character with it, so an escaped quote does not end the
        // string. Escapes are not decoded, which is enough to recognise "name" and to show a path.
        if (text[i] == '\\') ++i;
        // Stops collecting at 81 bytes, just enough to tell that the string is too long; 77 of
        // them and "..." then make 80. The size test covers a backslash as the text's last byte,
        // which moves `i` past the end.
        if (s.size() <= 80 && i < text.size()) s.push_back(text[i]);
      }
      if (s.size() > 80) s = s.substr(0, 77) + "...";
      if (stack.empty() || !stack.back().object) continue;
      Frame& top = stack.back();
      if (top.expect_key) {
        top.expect_key = false;
        top.name_next = s == "name";
      } else if (top.name_next) {
        top.name = s;
        top.name_next = false;
        if (too_deep_at != std::string::npos) return too_deep();
      }
    } else if (c == '{' || c == '[') {
      const bool listed = c == '{' && !stack.empty() && !stack.back().object;
      // A list or object stands where the name's string should be, so no later string may be taken
      // for the name.
      if (!stack.empty()) stack.back().name_next = false;
      stack.push_back({c == '{', listed, c == '{', false, {}});
      if (listed) ++listed_depth;
      if (listed_depth > kMaxObjectDepth) too_deep_at = i;
      if (stack.size() > kMaxJsonDepth) {
        *why =
            "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at " + Where(text, i);
        return false;
      }
    } else if (c == '}' || c == ']') {
      // Malformed text is not judged here: a stray closer is skipped and brackets need not match
      // in kind, because the parser runs next and reports such errors.
      if (stack.empty()) continue;
      if (stack.back().listed) --listed_depth;
      stack.pop_back();
    } else if (c == ',') {
      if (!stack.empty() && stack.back().object) {
        stack.back().expect_key = true;
        stack.back().name_next = false;
      }
    }
  }
  // The text ended while an object too deep was still waiting for its name.
  if (too_deep_at != std::string::npos) return too_deep();
  return true;
}

// One error that names where scene data went wrong.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Builds the objects of one file into one scene. Call BuildObject for each top-level object, then
// Finish once, since references between objects are resolved only there. Nothing is woken here.
// After a DataError, roots() still lists what was built, for the caller to destroy.
class Loader : public ReadContext {
 public:
  Loader(std::string file, Scene& scene) : file_(std::move(file)), scene_(scene) {}

  // Builds one object and, by recursion, its children, and returns it dormant. `parent_path`
  // serves the error messages only, with long names shortened; the object itself gets the full
  // name. Keys that are absent leave the default, or the prefab's value, as it is.
  GameObject* BuildObject(const Json& j, Transform* parent, const std::string& parent_path,
                          int depth = 1) {
    if (!j.is_object()) Fail(parent_path + "/?", "", "an object must be a JSON object");
    std::string name = "GameObject";
    if (j.contains("name")) {
      if (!j["name"].is_string()) Fail(parent_path + "/?", "name", "expected a string");
      name = j["name"].get<std::string>();
    }
    std::string path = parent_path.empty() ? Shown(name) : parent_path + "/" + Shown(name);
    // NestingWithin does not count a prefab file's root, as it is in no list. A root with a chain
    // of 256 descendants below it passes there and stops here, at depth 257.
    if (depth > kMaxObjectDepth)
      Fail(path, "children",
           "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    static const std::set<std::string> kKeys = {"name",       "tag",      "layer", "active",
                                                "position",   "rotation", "scale", "prefab",
                                                "components", "children"};
    // Refused, not ignored, so that a misspelt key cannot silently leave a default in place.
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!kKeys.count(it.key())) Fail(path, Shown(it.key()), "unknown key");

    GameObject* go;
    if (j.contains("prefab")) {
      if (!j["prefab"].is_string()) Fail(path, "prefab", "expected a resource path");
      std::string prefab_path = j["prefab"].get<std::string>();
      // This may load another file with a Loader of its own. If that fails, this file fails too,
      // so one broken prefab takes down everything that uses it.
      GameObject* tmpl = LoadPrefab(prefab_path);
      if (!tmpl) Fail(path, "prefab", "no prefab named " + prefab_path);
      // The copy stays dormant so that the keys below can override it before any of it wakes.
      // Components and children listed here are added to those the prefab brought.
      go = CloneTree(tmpl, scene_, parent, /*wake=*/false);
      go->set_name(name);
    } else {
      go = scene_.CreateObject(name, parent, /*dormant=*/true);
    }
    // Noted before any field is read, so that a failure further down still leaves the root in the
    // list to be destroyed. Children go with their root.
    if (!parent) roots_.push_back(go);
    try {
      if (j.contains("tag")) {
        // Set before each read: the catch below has no other way to know which field failed.
        current_field_ = "tag";
        std::string tag;
        FieldTraits<std::string>::Read(tag, j["tag"], *this);
        go->set_tag(tag);
      }
      if (j.contains("layer")) {
        current_field_ = "layer";
        int layer = 0;
        FieldTraits<int>::Read(layer, j["layer"], *this);
        if (layer < 0 || layer > 31) FieldFail("a layer is 0 to 31");
        go->set_layer(layer);
      }
      if (j.contains("active")) {
        current_field_ = "active";
        bool active = true;
        FieldTraits<bool>::Read(active, j["active"], *this);
        go->SetActive(active);
      }
      Transform* t = go->transform();
      if (j.contains("position")) {
        current_field_ = "position";
        Vec3 p;
        FieldTraits<Vec3>::Read(p, j["position"], *this);
        CheckPlacement(p);
        t->set_local_position(p);
      }
      if (j.contains("rotation")) {
        current_field_ = "rotation";
        Quat q;
        FieldTraits<Quat>::Read(q, j["rotation"], *this);
        t->set_local_rotation(q);
      }
      if (j.contains("scale")) {
        current_field_ = "scale";
        Vec3 s;
        FieldTraits<Vec3>::Read(s, j["scale"], *this);
        CheckPlacement(s);
        t->set_local_scale(s);
      }
    } catch (const FieldError& e) {
      Fail(path, current_field_, e.what());
    }
    if (j.contains("components")) {
      const Json& list = j["components"];
      if (!list.is_array()) Fail(path, "components", "expected a list");
      for (const Json& cj : list) BuildComponent(cj, go, path);
    }
    if (j.contains("children")) {
      const Json& list = j["children"];
      if (!list.is_array()) Fail(path, "children", "expected a list");
      for (const Json& child : list) BuildObject(child, go->transform(), path, depth + 1);
    }
    return go;
  }

  // Nothing in a level is placed or sized past a million units; such a number is a typo or
  // damage, and would poison the physics and the camera.
  static void CheckPlacement(const Vec3& v) {
    // The test is a negated <= because NaN fails every comparison and must be refused too; exactly
    // 1e6 still passes.
    for (int i = 0; i < 3; ++i)
      if (!(std::fabs(v[i]) <= kMaxPlacement))
        FieldFail("entry " + std::to_string(i) + ": " + std::to_string(v[i]) + " is beyond " +
                  "+-1e6");
  }

  void BuildComponent(const Json& cj, GameObject* go, const std::string& path) {
    // "component" names the type when the component has a field called "type" of its own.
    const char* name_key = cj.is_object() && cj.contains("component") ? "component" : "type";
    if (!cj.is_object() || !cj.contains(name_key) || !cj[name_key].is_string())
      Fail(path, "components", "each component needs a \"type\" name");
    std::string type = cj[name_key].get<std::string>();
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info) Fail(path, Shown(type), "unknown component type " + Shown(type));
    // The component is filled while it belongs to no object, and joins `go` only once every field
    // has been read. If a field fails, the unique_ptr frees it.
    std::unique_ptr<Component> c = info->create();
    Component* raw = c.get();
    for (auto it = cj.begin(); it != cj.end(); ++it) {
      const std::string& key = it.key();
      if (key == name_key) continue;
      // Fields that call Defer have this name and path copied along, so both must be current
      // before `read` runs.
      current_field_ = type + "." + Shown(key);
      current_path_ = path;
      try {
        // Handled here for every component type, so a type's own field of this name would never be
        // reached.
        if (key == "enabled") {
          bool enabled = true;
          FieldTraits<bool>::Read(enabled, it.value(), *this);
          raw->set_enabled(enabled);
          continue;
        }
        const FieldInfo* field = info->FindField(key);
        if (!field) FieldFail("unknown field");
        field->read(*raw, it.value(), *this);
      } catch (const FieldError& e) {
        Fail(path, current_field_, e.what());
      }
    }
    go->AddComponent(std::move(c));
    // `go` owns the component now; the raw pointer is kept for OnValidate in Finish.
    made_.push_back(raw);
  }

  // For work that needs the whole file built, such as a reference to an object further down. The
  // path and field are stored with it because the current ones will have moved on by the time it
  // runs.
  void Defer(std::function<void()> fn) override {
    deferred_.push_back({std::move(fn), current_path_, current_field_});
  }

  // Looks only among the roots of this file. "A/B/C" is split into the root name "A" and "B/C",
  // which is searched below it. When several roots share the name, the next is tried if the rest
  // of the path is not found under the first.
  GameObject* ResolvePath(std::string_view path) override {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (GameObject* r : roots_) {
      if (r->name() != head) continue;
      if (slash == std::string_view::npos) return r;
      if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->game_object();
    }
    return nullptr;
  }

  GameObject* LoadPrefab(std::string_view path) override { return Resources::Load(path); }

  std::shared_ptr<Asset> LoadAsset(std::string_view path) override {
    return AssetRegistry::Find(path);
  }

  // References come first, in the order they were read, so OnValidate sees them filled in. A
  // deferred function must not call Defer itself: growing the list would invalidate this loop.
  void Finish() {
    for (auto& d : deferred_) {
      try {
        d.fn();
      } catch (const FieldError& e) {
        Fail(d.path, d.field, e.what());
      }
    }
    for (Component* c : made_) CallHook(c, "OnValidate", [&] { c->OnValidate(); });
  }

  // Gives messages such as: a.json: object 'A/B', field 'layer': a layer is 0 to 31. An empty
  // field leaves its part out.
  [[noreturn]] void Fail(const std::string& path, const std::string& field,
                         const std::string& what) {
    std::string msg = file_ + ": object '" + path + "'";
    if (!field.empty()) msg += ", field '" + field + "'";
    msg += ": " + what;
    throw DataError(msg);
  }

  const std::vector<GameObject*>& roots() const { return roots_; }

 private:
  struct Deferred {
    std::function<void()> fn;
    std::string path;
    std::string field;
  };
  std::string file_;
  Scene& scene_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> made_;
  std::vector<Deferred> deferred_;
  std::string current_path_;
  std::string current_field_;
};

// Empty when the text is JSON of a sane depth (in `out`), else why not, with the place.
std::string ParseJsonWhy(const std::string& text, Json* out) {
  std::string deep;
  if (!NestingWithin(text, &deep)) return deep;
  try {
    *out = Json::parse(text);
    return "";
  } catch (const Json::parse_error& e) {
    // The library's own text repeats the byte offset and may quote the file's bytes at length.
    std::string what = e.what();
    // Keeps what follows the last ": ", which drops the library's own prefix and position.
    if (size_t colon = what.rfind(": "); colon != std::string::npos) what = what.substr(colon + 2);
    // The library counts bytes from 1 and Where takes an offset from 0, hence the minus one; a
    // byte of 0 is kept from wrapping round.
    return "not valid JSON at " + Where(text, e.byte ? e.byte - 1 : 0) + ": " +
           (what.size() > 160 ? what.substr(0, 160) + "..." : what);
  }
}

bool ParseJson(const std::string& text, const std::string& file, Json* out) {
  std::string why = ParseJsonWhy(text, out);
  if (why.empty()) return true;
  Log::Error(file + ": " + why);
  return false;
}

// The scene's settings.layer_matrix: {"apart": [[a, b], ...]} lists the pairs of layers that do
// not meet; every other pair meets. Returns false with `error` set when the value is malformed.
bool ReadLayerMatrix(const Json& j, LayerMatrix* out, std::string* error) {
  // Filled aside and copied out only at the end, so an error halfway leaves `out` untouched.
  LayerMatrix matrix;
  if (!j.is_object()) {
    *error = std::string("expected an object, got ") + JsonTypeName(j);
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() != "apart") {
      *error = "unknown key '" + Shown(it.key()) + "'";
      return false;
    }
  }
  if (j.contains("apart")) {
    const Json& apart = j["apart"];
    if (!apart.is_array()) {
      *error = "'apart' must be a list of [layer, layer] pairs";
      return false;
    }
    for (size_t i = 0; i < apart.size(); ++i) {
      const Json& pair = apart[i];
      // The range is checked in 64 bits, before the narrowing to int below; otherwise 4294967296
      // would pass as layer 0.
      auto layer = [](const Json& v) {
        return v.is_number_integer() && v.get<int64_t>() >= 0 &&
               v.get<int64_t>() < LayerMatrix::kLayers;
      };
      if (!pair.is_array() || pair.size() != 2 || !layer(pair[0]) || !layer(pair[1])) {
        *error = "'apart' entry " + std::to_string(i) + ": expected [layer, layer], layers 0 to 31";
        return false;
      }
      matrix.SetMeets(pair[0].get<int>(), pair[1].get<int>(), false);
    }
  }
  *out = matrix;
  return true;
}

// Removes what a failed load built, without any hooks (nothing was woken).
void DiscardRoots(Scene& scene, const std::vector<GameObject*>& roots) {
  // The flush follows at once, so the failed objects are gone before the caller sees the failure.
  for (GameObject* r : roots) scene.Destroy(r);
  scene.FlushDestroyed();
}

}  // namespace

// Affects later reads only: prefabs already cached from the old root stay until ClearCache.
void Resources::SetRoot(std::string assets_dir) { Root() = std::move(assets_dir); }
const std::string& Resources::root() { return Root(); }

void Resources::RegisterPrefab(const std::string& path, PrefabBuilder builder) {
  Builders()[path] = std::move(builder);
  // Drops the template built the earlier way, so the next Load uses the new builder.
  Cache().erase(path);
}

Resources::PrefabBuilders Resources::registered_prefabs() { return Builders(); }

void Resources::RestorePrefabs(PrefabBuilders builders) {
  Builders() = std::move(builders);
  // Cached templates may come from builders that are no longer in the table.
  ClearCache();
}

void Resources::ClearCache() {
  Cache().clear();
  Broken().clear();
}

// Returns the shared template itself, not a copy, so a change to it shows in every later clone.
// The order is: live cache entry, known failure, cycle, registered builder, then file. A builder
// therefore wins over a file of the same path. Null means no context, no such file or a failed
// build.
GameObject* Resources::Load(std::string_view path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) {
    if (GameObject* go = it->second.get()) return go;
    cache.erase(it);  // built in an earlier world
  }
  Context* w = CurrentContext();
  if (!w) return nullptr;
  Scene& templates = w->scenes->templates();
  std::string key(path);
  if (Broken().count(key)) return nullptr;
  // If A holds B and B holds A, loading A enters both paths here, and the inner request for A
  // stops at this test. B then fails for want of A, and A for want of B, so both end up in Broken.
  if (Loading().count(key)) {
    Log::Error("prefab " + key + " contains itself");
    return nullptr;
  }
  GameObject* go = nullptr;
  if (auto b = Builders().find(path); b != Builders().end()) {
    go = b->second(templates);
  } else {
    std::string file = Root() + "/Resources/" + key + ".json";
    std::string text;
    // A file that cannot be opened is not an error here and is not noted as broken, so the next
    // call tries the disk again.
    if (!ReadFile(file, &text)) return nullptr;
    Loading().insert(key);
    go = LoadPrefabJson(text, file, templates);
    // LoadPrefabJson turns a DataError into null, so this line is reached after bad data as well.
    Loading().erase(key);
    if (!go) Broken().insert(key);
  }
  if (go) cache[key] = Handle<GameObject>(go);
  return go;
}

GameObject* LoadPrefabJson(const std::string& text, const std::string& file, Scene& templates) {
  Json j;
  if (!ParseJson(text, file, &j)) return nullptr;
  // The prefab may be wrapped in an "object" member or be the whole document.
  const Json& obj = j.is_object() && j.contains("object") ? j["object"] : j;
  Loader loader(file, templates);
  try {
    GameObject* root = loader.BuildObject(obj, nullptr, "");
    // Inside the try, because a reference that does not resolve also throws, and the template must
    // then be discarded like any other failure.
    loader.Finish();
    return root;
  } catch (const DataError& e) {
    Log::Error(e.what());
    DiscardRoots(templates, loader.roots());
    return nullptr;
  }
}

// All or nothing for the objects: one bad entry destroys every root this call built and returns
// false. With `wake` false they are left dormant for the caller to wake.
bool LoadSceneJson(const std::string& text, const std::string& file, Scene& scene, bool wake) {
  Json j;
  if (!ParseJson(text, file, &j)) return false;
  Loader loader(file, scene);
  try {
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
      loader.Fail("", "objects", "a scene needs an \"objects\" list");
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "name" && it.key() != "objects" && it.key() != "settings")
        loader.Fail("", Shown(it.key()), "unknown key");
    for (const Json& obj : j["objects"]) loader.BuildObject(obj, nullptr, "");
    loader.Finish();
  } catch (const DataError& e) {
    Log::Error(e.what());
    DiscardRoots(scene, loader.roots());
    return false;
  }
  // A bad matrix costs only itself: the scene loads with every layer meeting every layer.
  if (j.contains("settings") && j["settings"].is_object() &&
      j["settings"].contains("layer_matrix")) {
    LayerMatrix matrix;
    std::string error;
    if (ReadLayerMatrix(j["settings"]["layer_matrix"], &matrix, &error))
      scene.set_layer_matrix(matrix);
    else
      Log::Error(file + ": settings, field 'layer_matrix': " + error +
                 "; every layer meets every layer");
  }
  // Last of all, so that no object wakes before its siblings exist, references are set and the
  // layer matrix is in place.
  if (wake)
    for (GameObject* r : loader.roots()) scene.Wake(r);
  return true;
}

bool LoadSceneFile(const std::string& file, Scene& scene, bool wake) {
  std::string text;
  if (!ReadFile(file, &text)) {
    Log::Error(file + ": cannot read the file");
    return false;
  }
  return LoadSceneJson(text, file, scene, wake);
}

// Parses each scene file once just to learn its name, then registers a function that reads the
// file again at load time. Later edits to the objects are therefore picked up, but a changed name
// is not.
void RegisterSceneFiles(SceneManager& scenes) {
  namespace fs = std::filesystem;
  // With an error code, a missing directory gives an empty walk instead of an exception, and no
  // scenes are registered.
  std::error_code ec;
  fs::path dir = fs::path(Root()) / "scenes";
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  // Directory order is unspecified; sorting decides which of two files with the same scene name is
  // kept, the same on every machine.
  std::sort(files.begin(), files.end());
  std::map<std::string, std::string> claimed;  // scene name -> the file that has it
  for (const fs::path& p : files) {
    const std::string file = p.string();
    std::string text;
    if (!ReadFile(file, &text)) {
      Log::Error(file + ": cannot read the file");
      scenes.NoteBrokenFile(file, "cannot read the file");
      continue;
    }
    Json j;
    if (std::string why = ParseJsonWhy(text, &j); !why.empty()) {
      // Its scene's name is unknown, so a later "no scene named" points back here.
      Log::Error(file + ": " + why + "; its scene cannot be loaded");
      scenes.NoteBrokenFile(file, why);
      continue;
    }
    // Without a "name" string the file name serves: level_1.json becomes scene level_1.
    std::string name = p.stem().string();
    if (j.is_object() && j.contains("name") && j["name"].is_string())
      name = j["name"].get<std::string>();
    if (auto [it, fresh] = claimed.emplace(name, file); !fresh) {
      Log::Error(file + ": scene " + Shown(name) + " is already in " + it->second +
                 "; keeping that one and leaving this file out");
      continue;
    }
    // The path is captured by value because it must outlive this loop. Passing false leaves the
    // objects dormant when the function returns.
    scenes.Register(name, [file](Scene& scene) { return LoadSceneFile(file, scene, false); });
  }
}

}  // namespace eng
