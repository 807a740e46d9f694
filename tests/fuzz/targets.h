// Fuzz targets: each takes any bytes and must neither crash nor trip a sanitizer, whatever they
// hold. They run two ways: briefly on every test run (fuzz_test.cpp: the committed corpus, then a
// fixed number of seeded mutations of it), and for as long as wanted under libFuzzer
// (libfuzzer_main.cc, built with -DBEACHBLEND_FUZZ=ON by clang; see the README).
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

// A scene file and a prefab file read by the loader, with every game type registered.
void SceneJson(const uint8_t* data, size_t size);
// A stored value read back as each of the game's keys, and as the browser store's text.
void IntList(const uint8_t* data, size_t size);
// An input script parsed; what it gives must be finite and in time order.
void InputScript(const uint8_t* data, size_t size);
// A prefs file opened, read, written and committed.
void PrefsOpen(const uint8_t* data, size_t size);

}  // namespace fuzz
