// A small seeded mutator for the in-tree fuzz runs: the moves libFuzzer's default mutator makes
// most (flip, overwrite, insert, erase, duplicate, splice, dictionary words), reproducible from the
// seed so a failing input can be made again.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace fuzz {

class Mutator {
 public:
  Mutator(uint64_t seed, std::vector<std::string> dictionary)
      : rng_(seed), dictionary_(std::move(dictionary)) {}

  // A mutation of `input`, sometimes spliced with `other`; at most `max_size` bytes.
  std::string Mutate(std::string input, const std::string& other, size_t max_size) {
    const int moves = 1 + int(Below(4));
    for (int m = 0; m < moves; ++m) {
      switch (Below(8)) {
        case 0:  // flip a bit
          if (!input.empty()) input[Below(input.size())] ^= char(1u << Below(8));
          break;
        case 1: {  // overwrite a byte with a value parsers trip on
          static const char kBytes[] = {'\0', '"', '\\', '{',  '}', '[',    ']',    ',',
                                        ':',  '-', '9',  '\n', ' ', '\x7f', '\xff', '\xc3'};
          if (!input.empty()) input[Below(input.size())] = kBytes[Below(sizeof kBytes)];
          break;
        }
        case 2: {  // erase a run
          if (input.empty()) break;
          const size_t at = Below(input.size());
          input.erase(at, 1 + Below(std::min<size_t>(16, input.size() - at)));
          break;
        }
        case 3: {  // duplicate a run
          if (input.empty()) break;
          const size_t at = Below(input.size());
          const size_t n = 1 + Below(std::min<size_t>(64, input.size() - at));
          input.insert(Below(input.size() + 1), input.substr(at, n));
          break;
        }
        case 4:
        case 5:  // a dictionary word
          if (!dictionary_.empty())
            input.insert(Below(input.size() + 1), dictionary_[Below(dictionary_.size())]);
          break;
        case 6: {  // splice: this one's head, the other's tail
          if (other.empty()) break;
          input = input.substr(0, Below(input.size() + 1)) + other.substr(Below(other.size()));
          break;
        }
        case 7: {  // random bytes
          const size_t n = 1 + Below(8);
          std::string bytes;
          for (size_t i = 0; i < n; ++i) bytes.push_back(char(Below(256)));
          input.insert(Below(input.size() + 1), bytes);
          break;
        }
      }
    }
    if (input.size() > max_size) input.resize(max_size);
    return input;
  }

  size_t Below(size_t n) { return n ? size_t(rng_() % n) : 0; }

 private:
  std::mt19937_64 rng_;
  std::vector<std::string> dictionary_;
};

}  // namespace fuzz
