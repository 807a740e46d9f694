// Flag-reading pieces shared by the command-line programs (game window, headless runner,
// screenshot tool). Each program keeps its own flags and messages; these only do the parsing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cli {

// The whole of `text` as a base-10 integer within [lo, hi]: no "+", spaces or trailing junk.
bool ParseInt(const std::string& text, long long lo, long long hi, long long* out);

// "WIDTHxHEIGHT", split at the first of `separators`, each side an integer within [lo, hi].
bool ParseSize(const std::string& text, long long lo, long long hi, const char* separators, int* w,
               int* h);

// The value after flag args[*i]: advances *i past it, or sets "FLAG needs a value" when the flag
// is the last argument.
bool TakeValue(const std::vector<std::string>& args, size_t* i, std::string* value,
               std::string* error);

// The flags every program shares, with one wording for their errors: "--seed N" (a
// non-negative whole number) and "--scene NAME" (not empty).
bool TakeSeed(const std::vector<std::string>& args, size_t* i, uint64_t* seed, std::string* error);
bool TakeScene(const std::vector<std::string>& args, size_t* i, std::string* scene,
               std::string* error);

}  // namespace cli
