// The fuzz targets on every test run: each file of the committed corpus, then a fixed number of
// seeded mutations of them. An input that ever broke a target is kept in the corpus under
// crash-*, so it is tried again on every run. Longer runs: the README's fuzzing section.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/mutator.h"
#include "tests/fuzz/targets.h"

namespace {

namespace fs = std::filesystem;

// Each row ties a target function to its corpus folder, mutation count, size limit and dictionary.
// The test loads that folder as byte strings, feeds them in unchanged, then feeds mutants made
// from pairs of them. It checks no result of a run, so a target has to show a failure itself, for
// instance by crashing.
struct Target {
  const char* name;  // also the corpus folder
  void (*run)(const uint8_t*, size_t);
  int mutations;
  size_t max_size;
  std::vector<std::string> dictionary;
  // gtest finds this by argument lookup and prints the name instead of the struct's raw bytes.
  friend void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }
};

std::vector<std::string> Corpus(const std::string& name) {
  std::vector<fs::path> files;
  for (const auto& e :
       fs::directory_iterator(fs::path(BEACHBLEND_SOURCE_DIR) / "tests/fuzz/corpus" / name))
    files.push_back(e.path());
  // Directory order is unspecified, and the test picks entries by index, so without the sort one
  // seed could mutate different files on different machines.
  std::sort(files.begin(), files.end());
  std::vector<std::string> out;
  for (const fs::path& p : files) {
    // Binary mode keeps newline translation from changing the bytes.
    std::ifstream in(p, std::ios::binary);
    out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return out;
}

void Feed(const Target& t, const std::string& input) {
  // The size travels with the pointer, so zero bytes inside an input don't cut it short.
  t.run(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

struct FuzzTarget : ::testing::TestWithParam<Target> {};

TEST_P(FuzzTarget, SurvivesItsCorpusAndSeededMutations) {
  const Target& t = GetParam();
  const std::vector<std::string> corpus = Corpus(t.name);
  // With no entries there is no valid index to draw below.
  ASSERT_FALSE(corpus.empty());
  for (const std::string& input : corpus) Feed(t, input);
  // The seed is fixed per name, from 0x5eed0000 to 999 above it, but std::hash may differ between
  // standard libraries.
  fuzz::Mutator mutator(0x5eed0000u + std::hash<std::string>{}(t.name) % 1000, t.dictionary);
  for (int i = 0; i < t.mutations; ++i) {
    // Both draws may land on the same entry.
    const std::string& base = corpus[mutator.Below(corpus.size())];
    const std::string& other = corpus[mutator.Below(corpus.size())];
    Feed(t, mutator.Mutate(base, other, t.max_size));
  }
}

// Names become test name suffixes, so they must be unique and use only letters, digits and
// underscores. Dictionary strings holding zero bytes need their explicit length: without the 4,
// "\0\0\0\0" would become an empty string.
INSTANTIATE_TEST_SUITE_P(
    Targets, FuzzTarget,
    ::testing::Values(
        Target{"scene_json",
               fuzz::SceneJson,
               1000,
               1 << 14,
               {"{", "}", "[", "]", "\"name\":", "\"children\":[", "\"components\":[",
                "\"type\":\"GameManager\"", "\"prefab\":\"Roads/SeedMR.0\"",
                "\"position\":", "[1e308,0,0]", "-2147483649", "4294967296", "1e-400",
                "\"objects\":[", "null", "\"\\u0000\"", "\"tag\":\"Player\""}},
        Target{"int_list",
               fuzz::IntList,
               2000,
               1 << 12,
               {"{\"list\":[", "]}", ",", "-1", "2147483647", "-2147483648", "2147483648", "1.5",
                "1e9", "null", "true", "\"", "[[", "{}", "i:", "s:", "x:"}},
        Target{"input_script",
               fuzz::InputScript,
               4000,
               1 << 12,
               {"down", "move", "up", "tap", "hold", "key", "wheel", "1e308", "nan", "inf", "-0",
                "0x10", "#", "\n", " "}},
        Target{"prefs_open",
               fuzz::PrefsOpen,
               150,
               1 << 16,
               {"SQLite format 3", std::string("\0\0\0\0", 4), std::string("\xff\xff\xff\xff", 4),
                std::string("\x10\x00", 2), std::string("\x00\x01", 2)}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
