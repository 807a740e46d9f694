// libFuzzer's entry for one target, chosen at build time (BEACHBLEND_FUZZ_TARGET). Built only with
// -DBEACHBLEND_FUZZ=ON by clang; see the README's fuzzing section.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::BEACHBLEND_FUZZ_TARGET(data, size);
  return 0;
}
