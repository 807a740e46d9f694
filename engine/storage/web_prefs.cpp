// WebPrefs: value encoding and the fallback rules; the localStorage binding in the browser build.
#include "engine/storage/web_prefs.h"

#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {
namespace {

// Keeps prefs in a store that holds only text, giving each value a tag for its kind. Writes
// collect in pending_, which reads consult before the store, until Commit passes them on. A commit
// of several values first stores them all as one batch record, then one by one, then removes the
// record; the constructor finishes a record left by an interrupted commit. When there is no store,
// or it refuses a write during a commit, the data lives in fallback_ and the public methods go
// there instead. In the browser build the store is localStorage, reached through small JavaScript
// functions that return 0 on failure.
constexpr char kHex[] = "0123456789abcdef";

// Decodes each sequence and checks the code point it yields. For the bytes C3 A9, cp starts as 3
// and becomes 3 * 64 + 0x29 = 0xE9, which is at least 0x80 and passes. C0 80 yields 0, an overlong
// form, and fails.
bool IsUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t extra;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The last continuation byte would be at i + extra, so a sequence cut off by the end of the
    // text is refused before it is read.
    if (i + extra >= s.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF do not survive a trip through
    // JavaScript's UTF-16 strings.
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

// Takes lower-case digits only, the ones Encode writes; an upper-case digit makes the whole value
// unreadable.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The prefix sets prefs apart from other entries in the same store; ListAll and DeleteAll select
// by it.
std::string StoreKey(std::string_view key) {
  std::string k(WebPrefs::kKeyPrefix);
  k.append(key);
  return k;
}

}  // namespace

WebPrefs::WebPrefs(std::unique_ptr<TextStore> store, std::string_view why_missing)
    : store_(std::move(store)) {
  // From here on exactly one of store_ and fallback_ is set. Methods test fallback_ first and may
  // then use store_ unchecked.
  if (!store_) {
    fallback_ = std::make_unique<MemoryPrefs>();
    Log::Error("prefs: no browser storage (" +
               std::string(why_missing.empty() ? "unavailable" : why_missing) +
               "); progress is kept only until the page closes");
    return;
  }
  CompleteInterruptedBatch();
}

void WebPrefs::CompleteInterruptedBatch() {
  std::optional<std::string> batch = store_->Get(std::string(kBatchKey));
  if (!batch) return;
  // A parse failure gives a discarded value, which is not an object, so a broken record applies
  // nothing and is still removed below.
  nlohmann::json j = nlohmann::json::parse(*batch, nullptr, /*allow_exceptions=*/false);
  int applied = 0;
  if (j.is_object()) {
    for (const auto& [key, text] : j.items()) {
      // Decode serves only as a check here; the text is stored in its encoded form, as Commit
      // would have done.
      if (!text.is_string() || !Decode(text.get<std::string>())) continue;
      if (store_->Set(StoreKey(key), text.get<std::string>())) ++applied;
    }
  }
  // Comes after the writes: if the page closes during the loop, the record is still there and the
  // next start repeats it. Writing the same values twice does no harm.
  store_->Remove(std::string(kBatchKey));
  Log::Warning("prefs: completed a save the page was closed in the middle of (" +
               std::to_string(applied) + " values)");
}

// The integer 42 becomes "i:42", the text abc becomes "s:abc", and the bytes FF 00 become
// "x:ff00". Decode must accept whatever this writes.
std::string WebPrefs::Encode(const PrefValue& value) {
  if (const int* i = std::get_if<int>(&value)) return "i:" + std::to_string(*i);
  const std::string& s = std::get<std::string>(value);
  // NUL cannot cross into JavaScript as a C string, so such text goes as bytes too.
  if (IsUtf8(s) && s.find('\0') == std::string::npos) return "s:" + s;
  std::string out = "x:";
  out.reserve(2 + s.size() * 2);
  for (char ch : s) {
    // A plain char may be negative, which would index outside kHex.
    const auto c = static_cast<unsigned char>(ch);
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 15]);
  }
  return out;
}

// The reverse of Encode. Gives nullopt for anything without a known tag or with a malformed body;
// "s:" alone is a valid empty string.
std::optional<PrefValue> WebPrefs::Decode(std::string_view text) {
  if (text.size() < 2 || text[1] != ':') return std::nullopt;
  const std::string_view body = text.substr(2);
  switch (text[0]) {
    case 'i': {
      int v = 0;
      auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
      // from_chars stops at the first character it cannot use, so "12x" would read as 12 without
      // the check on end. A number beyond int, such as 2147483648, sets ec.
      if (ec != std::errc() || end != body.data() + body.size() || body.empty())
        return std::nullopt;
      return PrefValue(v);
    }
    case 's':
      return PrefValue(std::string(body));
    case 'x': {
      if (body.size() % 2) return std::nullopt;
      std::string bytes;
      bytes.reserve(body.size() / 2);
      for (size_t i = 0; i < body.size(); i += 2) {
        const int hi = HexValue(body[i]), lo = HexValue(body[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // The digits "2f" give 2 * 16 + 15 = 47.
        bytes.push_back(char(hi * 16 + lo));
      }
      return PrefValue(std::move(bytes));
    }
    default:
      return std::nullopt;
  }
}

// Needs a live store_, so callers check fallback_ first. A pending value hides the stored one,
// which is how a write is visible before its commit.
std::optional<PrefValue> WebPrefs::Read(std::string_view key) {
  if (auto it = pending_.find(key); it != pending_.end()) return it->second;
  std::optional<std::string> text = store_->Get(StoreKey(key));
  if (!text) return std::nullopt;
  std::optional<PrefValue> value = Decode(*text);
  // insert reports whether the key was new, so each unreadable key is warned about once and not on
  // every read.
  if (!value && warned_.insert(std::string(key)).second)
    Log::Warning("prefs: the stored value of '" + std::string(key) +
                 "' is not readable; it counts as absent");
  return value;
}

void WebPrefs::Apply(PrefsBackend& to, const std::string& key, const PrefValue& value) {
  if (const int* i = std::get_if<int>(&value))
    to.SetInt(key, *i);
  else
    to.SetString(key, std::get<std::string>(value));
}

void WebPrefs::FallBackToMemory(std::string_view why) {
  auto memory = std::make_unique<MemoryPrefs>();
  // ListAll must run before fallback_ is set and store_ is dropped, as it would otherwise list the
  // empty fallback. Commit has already emptied pending_ by now and applies its own values
  // afterwards.
  for (auto& [key, value] : ListAll()) {
    if (const int* i = std::get_if<int>(&value))
      memory->SetInt(key, *i);
    else
      memory->SetString(key, std::get<std::string>(value));
  }
  fallback_ = std::move(memory);
  store_.reset();
  Log::Error("prefs: " + std::string(why) +
             "; from now on progress is kept only until the page closes");
}

std::optional<int> WebPrefs::GetInt(std::string_view key) {
  if (fallback_) return fallback_->GetInt(key);
  std::optional<PrefValue> v = Read(key);
  // Both an absent key and a value of the other kind end as nullopt, which lets Prefs supply the
  // caller's default.
  if (const int* i = v ? std::get_if<int>(&*v) : nullptr) return *i;
  return std::nullopt;
}

std::optional<std::string> WebPrefs::GetString(std::string_view key) {
  if (fallback_) return fallback_->GetString(key);
  std::optional<PrefValue> v = Read(key);
  if (std::string* s = v ? std::get_if<std::string>(&*v) : nullptr) return std::move(*s);
  return std::nullopt;
}

void WebPrefs::SetInt(std::string_view key, int value) {
  if (fallback_) return fallback_->SetInt(key, value);
  // Nothing reaches the store before Commit, so a key set three times in between is stored once,
  // with its last value.
  pending_.insert_or_assign(std::string(key), PrefValue(value));
}

void WebPrefs::SetString(std::string_view key, std::string_view value) {
  if (fallback_) return fallback_->SetString(key, value);
  pending_.insert_or_assign(std::string(key), PrefValue(std::string(value)));
}

// Returns true on every path: a refusal is settled by moving to memory, so there is nothing to
// retry.
bool WebPrefs::Commit(std::string*) {
  if (fallback_ || pending_.empty()) return true;
  // Taken out of pending_ first, so that the ListAll inside FallBackToMemory sees only what the
  // store holds. The clear is needed because a moved-from map has no specified content.
  auto pending = std::move(pending_);
  pending_.clear();
  // A single value is one write to the store and cannot be left half done, so it needs no record.
  const bool batched = pending.size() > 1;
  if (batched) {
    nlohmann::json batch = nlohmann::json::object();
    for (const auto& [key, value] : pending) batch[key] = Encode(value);
    // The record must be stored before any single value changes. Closing the page earlier loses
    // the whole save; closing it later lets the constructor complete it.
    if (!store_->Set(std::string(kBatchKey), batch.dump())) {
      FallBackToMemory("the browser refused to store a save of " + std::to_string(pending.size()) +
                       " values");
      // Applied after the copy of the old store, so the new values replace the old ones.
      for (const auto& [key, value] : pending) Apply(*fallback_, key, value);
      return true;  // nothing left to try: memory holds it for the run
    }
  }
  for (auto it = pending.begin(); it != pending.end(); ++it) {
    if (store_->Set(StoreKey(it->first), Encode(it->second))) continue;
    // What is not yet written goes to memory with the rest of the store.
    FallBackToMemory("the browser refused to store '" + it->first + "'");
    // Continues from the refused entry. If the second of three is refused, the first was already
    // copied from the store and the second and third are added here.
    for (; it != pending.end(); ++it) Apply(*fallback_, it->first, it->second);
    return true;
  }
  // Removed only once all values are in place; any earlier, an interruption could leave part of
  // the save.
  if (batched) store_->Remove(std::string(kBatchKey));
  return true;
}

bool WebPrefs::HasKey(std::string_view key) {
  if (fallback_) return fallback_->HasKey(key);
  if (pending_.find(key) != pending_.end()) return true;
  // Goes through Read and not a bare lookup, so an unreadable value counts as absent here too.
  return Read(key).has_value();
}

void WebPrefs::DeleteAll() {
  if (fallback_) return fallback_->DeleteAll();
  pending_.clear();
  // Keys returns its own list, so removing entries does not disturb the loop. Removal acts on the
  // store at once, without waiting for Commit.
  for (const std::string& k : store_->Keys())
    if (k.starts_with(kKeyPrefix)) store_->Remove(k);
}

std::vector<std::pair<std::string, PrefValue>> WebPrefs::ListAll() {
  if (fallback_) return fallback_->ListAll();
  std::vector<std::pair<std::string, PrefValue>> out;
  for (const std::string& k : store_->Keys()) {
    if (!k.starts_with(kKeyPrefix)) continue;
    std::string key = k.substr(kKeyPrefix.size());
    // Pending keys are added below with their newer value; without this skip they would appear
    // twice.
    if (pending_.find(key) != pending_.end()) continue;
    if (std::optional<PrefValue> v = Read(key)) out.emplace_back(std::move(key), std::move(*v));
  }
  for (const auto& [key, value] : pending_) out.emplace_back(key, value);
  return out;
}

#ifdef __EMSCRIPTEN__

// Every call guards against the exceptions localStorage throws when storage is disabled or full.
// Strings cross as UTF-8; keys and values written by Encode are always valid UTF-8.
// clang-format off
EM_JS(int, beachblend_storage_usable, (), {
  try {
    var k = 'beachblend:\u0001probe';
    // A trial write, because localStorage may be readable and still refuse setItem when it is
    // full.
    window.localStorage.setItem(k, '1');
    window.localStorage.removeItem(k);
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(char*, beachblend_storage_get, (const char* key), {
  try {
    var v = window.localStorage.getItem(UTF8ToString(key));
    if (v === null) return 0;
    // lengthBytesUTF8 does not count the terminating NUL, hence the extra byte.
    var n = lengthBytesUTF8(v) + 1;
    var p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, beachblend_storage_set, (const char* key, const char* value), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, beachblend_storage_remove, (const char* key), {
  try {
    window.localStorage.removeItem(UTF8ToString(key));
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(char*, beachblend_storage_keys, (), {
  try {
    var keys = [];
    for (var i = 0; i < window.localStorage.length; ++i) keys.push(window.localStorage.key(i));
    // JSON carries the whole list in one C string; it escapes quotes and control characters, so no
    // key can break the list apart.
    var text = JSON.stringify(keys);
    var n = lengthBytesUTF8(text) + 1;
    var p = _malloc(n);
    stringToUTF8(text, p, n);
    return p;
  } catch (e) {
    return 0;
  }
});
// clang-format on

namespace {

// Takes a string the page allocated with _malloc.
std::optional<std::string> TakeJsString(char* p) {
  // Null stands for both a missing entry and a caught exception, so callers see either as absent.
  if (!p) return std::nullopt;
  std::string s(p);
  // Ownership passes to this function; the copy above must be made before the buffer is freed.
  std::free(p);
  return s;
}

class LocalStorage final : public TextStore {
 public:
  std::optional<std::string> Get(const std::string& key) override {
    return TakeJsString(beachblend_storage_get(key.c_str()));
  }
  bool Set(const std::string& key, const std::string& value) override {
    return beachblend_storage_set(key.c_str(), value.c_str()) != 0;
  }
  bool Remove(const std::string& key) override {
    return beachblend_storage_remove(key.c_str()) != 0;
  }
  std::vector<std::string> Keys() override {
    std::vector<std::string> out;
    std::optional<std::string> text = TakeJsString(beachblend_storage_keys());
    if (!text) return out;
    // Parsed without exceptions; a bad answer is not an array and yields an empty list.
    nlohmann::json keys = nlohmann::json::parse(*text, nullptr, false);
    if (!keys.is_array()) return out;
    for (const auto& k : keys)
      if (k.is_string()) out.push_back(k.get<std::string>());
    return out;
  }
};

}  // namespace

// Null means no usable store, with the reason in why if the caller wants it. WebPrefs accepts that
// null and keeps its data in memory.
std::unique_ptr<TextStore> OpenLocalStorage(std::string* why) {
  if (!beachblend_storage_usable()) {
    if (why) *why = "localStorage is disabled or full";
    return nullptr;
  }
  return std::make_unique<LocalStorage>();
}

#else

// Outside the browser this keeps the same contract, so callers need no platform check.
std::unique_ptr<TextStore> OpenLocalStorage(std::string* why) {
  if (why) *why = "not running in a browser";
  return nullptr;
}

#endif

}  // namespace eng
