// The module order of engine/, game/ and app/, as their READMEs' tables state it, held against
// every include line of the tree. A table row names a module and the modules it may use; each of
// those must stand above it, so a tree that keeps to the tables has no cycles. The checker runs on
// small fixtures first, so a broken checker cannot pass the real tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One layer of the tree (engine, game, app) and its table.
struct Layer {
  std::string name;
  std::map<std::string, std::set<std::string>> uses;  // module -> modules it may use
};

struct SourceFile {
  std::string path;  // relative to the tree, forward slashes
  std::string text;
};

// One quoted include line of a file.
struct Include {
  const SourceFile* file;
  int line;
  std::string target;
};

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  const size_t b = s.find_last_not_of(" \t");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// Rows look like: | `module` | what it is | `a`, `b` |   (— for none). Problems go to `errors`.
Layer ParseTable(const std::string& layer, const std::string& readme,
                 std::vector<std::string>& errors) {
  Layer out{layer, {}};
  std::istringstream in(readme);
  std::string line;
  const std::regex name_re("`([A-Za-z0-9_]+)`");
  while (std::getline(in, line)) {
    if (line.rfind("| `", 0) != 0) continue;
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream row(line.substr(1));
    while (std::getline(row, cell, '|')) cells.push_back(Trim(cell));
    if (cells.size() < 3) {
      errors.push_back(layer + "/README.md: a table row needs 3 cells: " + line);
      continue;
    }
    std::smatch m;
    if (!std::regex_match(cells[0], m, name_re)) {
      errors.push_back(layer + "/README.md: no module name in: " + line);
      continue;
    }
    const std::string module = m[1];
    std::set<std::string> uses;
    const std::string& deps = cells.back();
    for (auto it = std::sregex_iterator(deps.begin(), deps.end(), name_re);
         it != std::sregex_iterator(); ++it) {
      const std::string dep = (*it)[1];
      if (!out.uses.count(dep))
        errors.push_back(layer + "/README.md: `" + module + "` may use `" + dep +
                         "`, which does not stand above it in the table");
      uses.insert(dep);
    }
    out.uses[module] = uses;
  }
  if (out.uses.empty()) errors.push_back(layer + "/README.md: no module table found");
  return out;
}

// "engine/ui/canvas.h" -> {"engine", "ui"}; a file directly in the layer is a module of its own
// named by its stem ("game/game_types.cpp" -> "game_types").
std::pair<std::string, std::string> LayerAndModule(const std::string& path) {
  const size_t slash = path.find('/');
  if (slash == std::string::npos) return {"", ""};
  const std::string layer = path.substr(0, slash);
  const std::string rest = path.substr(slash + 1);
  const size_t next = rest.find('/');
  if (next != std::string::npos) return {layer, rest.substr(0, next)};
  return {layer, rest.substr(0, rest.find('.'))};
}

// The quoted includes of every file, in file and line order.
std::vector<Include> QuotedIncludes(const std::vector<SourceFile>& files) {
  const std::regex include_re(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<Include> out;
  for (const SourceFile& f : files) {
    std::istringstream in(f.text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      std::smatch m;
      if (std::regex_search(line, m, include_re)) out.push_back({&f, number, m[1]});
    }
  }
  return out;
}

// Every include of a layer's file that the tables forbid, as "file:line: why".
std::vector<std::string> CheckIncludes(const std::vector<Layer>& layers,
                                       const std::vector<Include>& includes) {
  std::map<std::string, size_t> rank;  // a layer may include its own and those before it
  for (size_t i = 0; i < layers.size(); ++i) rank[layers[i].name] = i;
  std::vector<std::string> out;
  std::set<const SourceFile*> reported_unknown;
  for (const Include& inc : includes) {
    const auto [layer, module] = LayerAndModule(inc.file->path);
    if (!rank.count(layer)) continue;
    const Layer& table = layers[rank[layer]];
    const std::string& target = inc.target;
    const std::string where = inc.file->path + ":" + std::to_string(inc.line) + ": ";
    const auto [to_layer, to_module] = LayerAndModule(target);
    if (!rank.count(to_layer)) {
      // Quoted includes name a file of the tree by its full path; anything else is a stray.
      out.push_back(where + "\"" + target + "\" is not a file of engine/, game/ or app/");
      continue;
    }
    if (rank[to_layer] > rank[layer]) {
      out.push_back(where + layer + "/ may not include " + to_layer + "/ (\"" + target + "\")");
      continue;
    }
    if (to_layer != layer || to_module == module) continue;
    if (!table.uses.count(module)) {
      if (reported_unknown.insert(inc.file).second)
        out.push_back(where + "module `" + module + "` is not in " + layer + "/README.md");
      continue;
    }
    if (!table.uses.at(module).count(to_module))
      out.push_back(where + "`" + layer + "/" + module + "` may not use `" + to_module + "` (\"" +
                    target + "\"); see " + layer + "/README.md");
  }
  return out;
}

// Module cycles among the includes that exist, whatever the tables say, as "a -> b -> a".
std::vector<std::string> FindCycles(const std::vector<Include>& includes) {
  std::map<std::string, std::set<std::string>> edges;
  for (const Include& inc : includes) {
    const auto [layer, module] = LayerAndModule(inc.file->path);
    const auto [to_layer, to_module] = LayerAndModule(inc.target);
    const std::string from = layer + "/" + module, to = to_layer + "/" + to_module;
    if (from != to) edges[from].insert(to);
  }
  std::vector<std::string> cycles;
  std::map<std::string, int> state;  // 1 on the path, 2 done
  std::vector<std::string> path;
  std::function<void(const std::string&)> visit = [&](const std::string& node) {
    state[node] = 1;
    path.push_back(node);
    for (const std::string& next : edges[node]) {
      if (state[next] == 1) {
        std::string cycle;
        for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it)
          cycle += *it + " -> ";
        cycles.push_back(cycle + next);
      } else if (state[next] == 0) {
        visit(next);
      }
    }
    path.pop_back();
    state[node] = 2;
  };
  for (const auto& [node, targets] : edges)
    if (state[node] == 0) visit(node);
  return cycles;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

const std::vector<std::string> kLayers = {"engine", "game", "app"};

TEST(IncludeOrder, CheckerCatchesForbiddenIncludesAndCycles) {
  std::vector<std::string> errors;
  const Layer engine = ParseTable(
      "engine", "| `core` | x | — |\n| `scene` | x | `core` |\n| `ui` | x | `core`, `scene` |\n",
      errors);
  const Layer game = ParseTable("game", "| `core` | x | — |\n", errors);
  const Layer app = ParseTable("app", "| `common` | x | — |\n", errors);
  ASSERT_TRUE(errors.empty()) << Joined(errors);

  const std::vector<SourceFile> files = {
      {"engine/scene/a.cpp", "#include \"engine/core/x.h\"\n#include \"engine/scene/y.h\"\n"},
      {"engine/scene/b.cpp", "// fine\n#include <vector>\n  #  include \"engine/ui/z.h\"\n"},
      {"engine/ui/z.h", "#include \"engine/core/x.h\"\n#include \"game/core/Common.h\"\n"},
      {"engine/ui/w.cpp", "#include \"engine/scene/a.h\"\n"},  // uses scene, allowed
      {"game/core/c.cpp", "#include \"engine/core/x.h\"\n#include \"app/common/cli.h\"\n"},
      {"engine/extra/q.cpp", "#include \"engine/core/x.h\"\n"},  // not in the table
      {"engine/core/x.h", "#include \"tests/support/recorder.h\"\n"},
  };
  const std::vector<Include> includes = QuotedIncludes(files);
  const std::vector<std::string> found = CheckIncludes({engine, game, app}, includes);
  const std::vector<std::string> expected = {
      "engine/scene/b.cpp:3: `engine/scene` may not use `ui` (\"engine/ui/z.h\"); see "
      "engine/README.md",
      "engine/ui/z.h:2: engine/ may not include game/ (\"game/core/Common.h\")",
      "game/core/c.cpp:2: game/ may not include app/ (\"app/common/cli.h\")",
      "engine/extra/q.cpp:1: module `extra` is not in engine/README.md",
      "engine/core/x.h:1: \"tests/support/recorder.h\" is not a file of engine/, game/ or app/",
  };
  EXPECT_EQ(found, expected) << Joined(found);

  const std::vector<std::string> cycles = FindCycles(includes);
  ASSERT_EQ(cycles.size(), 1u) << Joined(cycles);
  EXPECT_EQ(cycles[0], "engine/scene -> engine/ui -> engine/scene");
}

TEST(IncludeOrder, TableRowsMayOnlyUseModulesAboveThem) {
  std::vector<std::string> errors;
  ParseTable("engine", "| `core` | x | `time` |\n| `time` | x | `core` |\n", errors);
  ASSERT_EQ(errors.size(), 1u) << Joined(errors);
  EXPECT_NE(errors[0].find("`core` may use `time`"), std::string::npos) << errors[0];
}

TEST(IncludeOrder, TreeKeepsTheStatedModuleOrder) {
  const fs::path root = BEACHBLEND_SOURCE_DIR;
  std::vector<std::string> errors;
  std::vector<Layer> layers;
  for (const std::string& layer : kLayers)
    layers.push_back(ParseTable(layer, ReadFile(root / layer / "README.md"), errors));
  ASSERT_TRUE(errors.empty()) << Joined(errors);

  std::vector<SourceFile> files;
  for (const std::string& layer : kLayers)
    for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".hpp")) continue;
      files.push_back({fs::relative(entry.path(), root).generic_string(), ReadFile(entry.path())});
    }
  std::sort(files.begin(), files.end(),
            [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
  ASSERT_GT(files.size(), 100u) << "the tree was not found under " << root;

  const std::vector<Include> includes = QuotedIncludes(files);
  const std::vector<std::string> found = CheckIncludes(layers, includes);
  EXPECT_TRUE(found.empty()) << Joined(found);
  const std::vector<std::string> cycles = FindCycles(includes);
  EXPECT_TRUE(cycles.empty()) << Joined(cycles);
}

}  // namespace
