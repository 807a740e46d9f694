/*
 * Turns a Replay into a compact byte string and back, and stores it on disk. Encode writes header,
 * frame runs, random states and events through a Writer, then appends a hash of the bytes before
 * it; Decode reads the same order through a Reader and compares the hash after parsing. Both keep
 * the same running state over the events (frame, pointer id, x, y and glide step), starting from
 * zero and changed at the same points, so an edit to one side needs its mirror in the other.
 */
#include "engine/replay/replay.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace eng {
namespace {

constexpr char kMagic[4] = {'B', 'B', 'R', 'Y'};
// Far more than any run needs, far less than a hostile file could claim.
constexpr uint64_t kMaxItems = 1u << 22;
constexpr uint64_t kMaxText = 1u << 20;

uint32_t Fnv1a(std::string_view bytes) {
  uint32_t h = 2166136261u;
  for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
  return h;
}

// The browser build's library has no std::bit_cast yet.
template <class To, class From>
To BitCast(From from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

// Folds the sign into the lowest bit so that small negative numbers stay short as varints: 0, -1,
// 1, -2 become 0, 1, 2, 3.
uint64_t ZigZag(int64_t v) { return (uint64_t(v) << 1) ^ uint64_t(v >> 63); }
int64_t UnZigZag(uint64_t v) { return int64_t(v >> 1) ^ -int64_t(v & 1); }
int64_t Fixed(float v) { return std::llround(double(v) * Replay::kPositionScale); }

class Writer {
 public:
  void Byte(uint8_t b) { out.push_back(char(b)); }
  // Seven bits a byte, lowest first, with the top bit set on each byte but the last: 300 is
  // written as 0xAC 0x02.
  void Var(uint64_t v) {
    while (v >= 0x80) {
      Byte(uint8_t(v) | 0x80);
      v >>= 7;
    }
    Byte(uint8_t(v));
  }
  void Signed(int64_t v) { Var(ZigZag(v)); }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) Byte(uint8_t(v >> (8 * i)));
  }
  void U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) Byte(uint8_t(v >> (8 * i)));
  }
  // Floats go as their bits: a replay must read back the very value it recorded.
  void Float(float f) { U32(BitCast<uint32_t>(f)); }
  void Double(double d) { U64(BitCast<uint64_t>(d)); }
  void Text(std::string_view s) {
    Var(s.size());
    out.append(s);
  }
  std::string out;
};

// Every read checks the end: a short file is "cut short", never read past.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool Byte(uint8_t* b) {
    if (pos_ >= in_.size()) return false;
    *b = uint8_t(in_[pos_++]);
    return true;
  }
  bool Var(uint64_t* v) {
    *v = 0;
    // Ten bytes at most, at shifts 0 to 63. A tenth byte that still asks for more makes the read
    // fail.
    for (int shift = 0; shift < 64; shift += 7) {
      uint8_t b;
      if (!Byte(&b)) return false;
      *v |= uint64_t(b & 0x7f) << shift;
      if (!(b & 0x80)) return true;
    }
    return false;
  }
  bool Signed(int64_t* v) {
    uint64_t u;
    if (!Var(&u)) return false;
    *v = UnZigZag(u);
    return true;
  }
  bool U32(uint32_t* v) {
    *v = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t b;
      if (!Byte(&b)) return false;
      *v |= uint32_t(b) << (8 * i);
    }
    return true;
  }
  bool U64(uint64_t* v) {
    *v = 0;
    for (int i = 0; i < 8; ++i) {
      uint8_t b;
      if (!Byte(&b)) return false;
      *v |= uint64_t(b) << (8 * i);
    }
    return true;
  }
  bool Float(float* f) {
    uint32_t u;
    if (!U32(&u)) return false;
    *f = BitCast<float>(u);
    return true;
  }
  bool Double(double* d) {
    uint64_t u;
    if (!U64(&u)) return false;
    *d = BitCast<double>(u);
    return true;
  }
  bool Text(std::string* s) {
    uint64_t n;
    // Compared with the bytes left rather than adding n to pos_, which could overflow; pos_ never
    // passes the end, so the subtraction cannot wrap.
    if (!Var(&n) || n > kMaxText || n > in_.size() - pos_) return false;
    s->assign(in_.substr(pos_, n));
    pos_ += n;
    return true;
  }
  // Too large a count fails like a missing one, so Decode reports both as cut short.
  bool Count(uint64_t* n) { return Var(n) && *n <= kMaxItems; }
  size_t pos() const { return pos_; }

 private:
  std::string_view in_;
  size_t pos_ = 0;
};

// Event tags: the type in the low two bits; a pointer's kind, same-finger bit and frame delta,
// or a key's state, above them.
enum Tag : uint8_t { kTagPointer = 0, kTagKey = 1, kTagWheel = 2, kTagScreen = 3 };
// A pointer tag holds frame deltas below this; the value itself says a varint follows.
constexpr uint32_t kInlineDeltas = 7;
// A steering finger sends a move every frame, sideways, at a speed that changes slowly. Such a
// move (same finger, next frame, same y) is a "glide": its tag uses the pointer kind no event
// has and keeps the change of its x step from the last one in the four bits above. Glides whose
// step did not change come as one run.
constexpr uint8_t kGlideKind = 3;
// The tag stores change + 7: -7 is code 0, 0 is code 7 and 6 is code 13, which leaves 14 and 15
// for the two longer forms.
constexpr int kGlideMin = -7, kGlideMax = 6;  // changes held in the tag itself
constexpr uint8_t kGlideRun = 14;             // a varint of the run's length less two follows
constexpr uint8_t kGlideWide = 15;            // a signed varint of the change follows
uint8_t GlideTag(int code) { return uint8_t(kTagPointer | (kGlideKind << 2) | (code << 4)); }

}  // namespace

float QuantisePosition(float v) { return float(double(Fixed(v)) / Replay::kPositionScale); }

uint32_t Replay::frames() const {
  uint32_t n = 0;
  for (const FrameRun& r : frame_times) n += r.frames;
  return n;
}

float Replay::FrameTime(uint32_t frame) const {
  if (frame == 0) return 0.f;
  // Each run passed takes its length off `frame`: with runs of 3 and 2 frames, frame 4 becomes
  // frame 1 of the second run.
  for (const FrameRun& r : frame_times) {
    if (frame <= r.frames) return r.dt;
    frame -= r.frames;
  }
  return 0.f;
}

void Replay::AddFrame(float dt) {
  // Compares bits, not values: == would merge 0 and -0 and lose which one was recorded.
  if (!frame_times.empty() && BitCast<uint32_t>(frame_times.back().dt) == BitCast<uint32_t>(dt))
    ++frame_times.back().frames;
  else
    frame_times.push_back({1, dt});
}

void Replay::Truncate(uint32_t keep) {
  std::vector<FrameRun> runs;
  uint32_t left = keep;
  for (const FrameRun& r : frame_times) {
    if (left == 0) break;
    const uint32_t take = r.frames < left ? r.frames : left;
    runs.push_back({take, r.dt});
    left -= take;
  }
  frame_times = std::move(runs);
  std::erase_if(events, [keep](const Event& e) { return e.frame > keep; });
}

std::string Replay::Encode() const {
  Writer w;
  w.out.append(kMagic, 4);
  w.Byte(kFormat);
  w.Text(game_version);
  w.Var(seed);
  w.Text(scene);
  w.Text(start_prefs);
  w.Byte(uint8_t((ads_none_ready ? 1 : 0) | (ads_auto_close ? 2 : 0) | (posing ? 4 : 0) |
                 (load_in_frame ? 8 : 0)));
  w.Var(uint64_t(screen_width));
  w.Var(uint64_t(screen_height));
  w.Float(pixel_ratio);
  w.Double(start_time);
  w.Var(uint64_t(start_frame));
  w.Double(fixed_accumulator);
  w.Float(fixed_delta_time);
  w.Text(game_state);
  w.Var(frame_times.size());
  for (const FrameRun& r : frame_times) {
    w.Var(r.frames);
    w.Float(r.dt);
  }
  w.Var(random_states.size());
  for (uint64_t s : random_states) w.U64(s);
  w.Var(events.size());
  uint32_t frame = 0;
  int64_t px = 0, py = 0;
  int64_t step = 0;  // the last glide's x step
  int id = 0;
  uint64_t run = 0;  // glides with an unchanged step, not yet written
  // Writes the waiting run. One glide costs a single tag (code 7, no change); two or more cost a
  // tag and the length less 2, so a run of 5 stores 3.
  const auto flush_run = [&] {
    if (run == 1) {
      w.Byte(GlideTag(0 - kGlideMin));
    } else if (run > 1) {
      w.Byte(GlideTag(kGlideRun));
      w.Var(run - 2);
    }
    run = 0;
  };
  for (const Event& e : events) {
    // The subtraction is unsigned, so events must be in frame order; one earlier than its
    // predecessor would wrap to a huge delta.
    const uint32_t delta = e.frame - frame;
    frame = e.frame;
    if (e.type == Event::Type::kPointer) {
      // Each position is rounded by itself before the difference is taken, so rounding errors do
      // not add up along a drag.
      const int64_t x = Fixed(e.x), y = Fixed(e.y);
      // After a touch at x = 160 sixteenths, moves to 168, 176 and 184 in the next three frames
      // have changes 8, 0 and 0: one wide glide, then a run of two.
      if (e.pointer_kind == PointerKind::kMove && e.pointer_id == id && delta == 1 && y == py) {
        const int64_t change = (x - px) - step;
        step = x - px;
        px = x;
        if (change == 0) {
          ++run;
          continue;
        }
        flush_run();
        if (change >= kGlideMin && change <= kGlideMax) {
          w.Byte(GlideTag(int(change) - kGlideMin));
        } else {
          w.Byte(GlideTag(kGlideWide));
          w.Signed(change);
        }
        continue;
      }
    }
    // Any other event ends the glide: the run goes out first to keep the event order, and the step
    // returns to 0 just as Decode resets it.
    flush_run();
    step = 0;
    switch (e.type) {
      case Event::Type::kPointer: {
        const bool same_id = e.pointer_id == id;
        // The top three bits hold 0 to 6 directly; 7 means the rest follows, so a delta of 9 is 7
        // in the tag and a varint of 2.
        const uint32_t inline_delta = delta < kInlineDeltas ? delta : kInlineDeltas;
        // The kind takes bits 2 and 3, so a new PointerKind with value 3 would read back as a
        // glide.
        w.Byte(uint8_t(kTagPointer | (uint8_t(e.pointer_kind) << 2) | (same_id ? 16 : 0) |
                       (inline_delta << 5)));
        if (inline_delta == kInlineDeltas) w.Var(delta - kInlineDeltas);
        if (!same_id) w.Signed(e.pointer_id);
        id = e.pointer_id;
        const int64_t x = Fixed(e.x), y = Fixed(e.y);
        // Steering moves sideways only: a still y costs one bit.
        w.Var((ZigZag(x - px) << 1) | (y != py ? 1 : 0));
        if (y != py) w.Signed(y - py);
        px = x, py = y;
        break;
      }
      case Event::Type::kKey:
        w.Byte(uint8_t(kTagKey | (e.key_down ? 4 : 0)));
        w.Var(delta);
        w.Byte(uint8_t(e.key));
        break;
      case Event::Type::kWheel:
        w.Byte(kTagWheel);
        w.Var(delta);
        w.Signed(Fixed(e.y));
        break;
      case Event::Type::kScreen:
        w.Byte(kTagScreen);
        w.Var(delta);
        w.Var(uint64_t(e.x));
        w.Var(uint64_t(e.y));
        w.Float(e.pixel_ratio);
        break;
    }
  }
  // A run still open after the last event would otherwise be lost, while the event count already
  // includes it.
  flush_run();
  // The argument is computed before U32 appends, so the hash covers everything from the magic on
  // but not itself.
  w.U32(Fnv1a(w.out));
  return w.out;
}

std::optional<Replay> Replay::Decode(std::string_view bytes, std::string_view expected_version,
                                     std::string* error) {
  auto fail = [error](std::string why) -> std::optional<Replay> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (bytes.size() < 5 || std::memcmp(bytes.data(), kMagic, 4) != 0)
    return fail("not a replay of this game");
  if (uint8_t(bytes[4]) != kFormat)
    return fail("a replay of format " + std::to_string(uint8_t(bytes[4])) +
                ", this game reads format " + std::to_string(kFormat));
  Reader r(bytes.substr(5));
  Replay out;
  const auto cut = [&] { return fail("the replay is cut short"); };
  if (!r.Text(&out.game_version)) return cut();
  // The version is checked before the rest: another version's file may differ in any way.
  if (!expected_version.empty() && out.game_version != expected_version)
    return fail("recorded by another version of the game (" + out.game_version + ", this is " +
                std::string(expected_version) + ")");
  uint64_t n, v1, v2;
  uint8_t flags;
  if (!r.Var(&out.seed) || !r.Text(&out.scene) || !r.Text(&out.start_prefs) || !r.Byte(&flags) ||
      !r.Var(&v1) || !r.Var(&v2) || !r.Float(&out.pixel_ratio))
    return cut();
  out.ads_none_ready = flags & 1;
  out.ads_auto_close = flags & 2;
  out.posing = flags & 4;
  out.load_in_frame = flags & 8;
  if (v1 == 0 || v2 == 0 || v1 > 65536 || v2 > 65536) return fail("the replay is damaged");
  out.screen_width = int(v1), out.screen_height = int(v2);
  uint64_t frame;
  if (!r.Double(&out.start_time) || !r.Var(&frame) || !r.Double(&out.fixed_accumulator) ||
      !r.Float(&out.fixed_delta_time) || !r.Text(&out.game_state))
    return cut();
  out.start_frame = int64_t(frame);
  // The negated comparison refuses a NaN step as well as zero and negative ones.
  if (!std::isfinite(out.start_time) || out.start_time < 0.0 || frame > (uint64_t(1) << 40) ||
      !std::isfinite(out.fixed_accumulator) || out.fixed_accumulator < 0.0 ||
      !(out.fixed_delta_time > 0.f) || !std::isfinite(out.fixed_delta_time))
    return fail("the replay is damaged");
  if (!r.Count(&n)) return cut();
  uint64_t total_frames = 0;
  for (uint64_t i = 0; i < n; ++i) {
    FrameRun run;
    uint64_t frames;
    if (!r.Var(&frames) || !r.Float(&run.dt)) return cut();
    // A run is at least one frame, and the sum is capped at 67,108,864 frames (kMaxItems * 16).
    // Events are checked against this sum below.
    total_frames += frames;
    if (frames == 0 || total_frames > kMaxItems * 16 || !std::isfinite(run.dt) || run.dt < 0.f)
      return fail("the replay is damaged");
    run.frames = uint32_t(frames);
    out.frame_times.push_back(run);
  }
  if (!r.Count(&n)) return cut();
  for (uint64_t i = 0; i < n; ++i) {
    uint64_t s;
    if (!r.U64(&s)) return cut();
    out.random_states.push_back(s);
  }
  if (!r.Count(&n)) return cut();
  uint64_t event_frame = 0;
  int64_t px = 0, py = 0;
  int64_t step = 0;
  int id = 0;
  for (uint64_t i = 0; i < n; ++i) {
    uint8_t tag;
    uint64_t delta;
    if (!r.Byte(&tag)) return cut();
    Event e;
    if ((tag & 3) == kTagPointer && ((tag >> 2) & 3) == kGlideKind) {
      const uint8_t code = tag >> 4;
      uint64_t count = 1;
      int64_t change = 0;
      if (code == kGlideRun) {
        if (!r.Var(&count)) return cut();
        count += 2;
      } else if (code == kGlideWide) {
        if (!r.Signed(&change)) return cut();
      } else {
        change = int64_t(code) + kGlideMin;
      }
      // Testing against the events left first stops a few bytes from claiming a long run. Each
      // glide lies one frame after the last event, so the run also needs `count` more frames.
      if (count > n - i || event_frame + count > total_frames) return fail("the replay is damaged");
      step += change;
      e.type = Event::Type::kPointer;
      e.pointer_kind = PointerKind::kMove;
      e.pointer_id = id;
      e.y = float(double(py) / kPositionScale);
      for (uint64_t k = 0; k < count; ++k) {
        px += step;
        e.frame = uint32_t(++event_frame);
        e.x = float(double(px) / kPositionScale);
        out.events.push_back(e);
      }
      // The loop's own ++i counts the last glide.
      i += count - 1;
      continue;
    }
    // Mirrors Encode: a glide after any other event measures its change from step 0.
    step = 0;
    if ((tag & 3) == kTagPointer) {
      delta = tag >> 5;
      uint64_t more = 0;
      if (delta == kInlineDeltas && !r.Var(&more)) return cut();
      delta += more;
    } else if (!r.Var(&delta)) {
      return cut();
    }
    event_frame += delta;
    // Frames start at 1, so the first event needs a delta of at least 1; later ones may share a
    // frame with delta 0.
    if (event_frame == 0 || event_frame > total_frames) return fail("the replay is damaged");
    e.frame = uint32_t(event_frame);
    switch (tag & 3) {
      case kTagPointer: {
        e.type = Event::Type::kPointer;
        e.pointer_kind = PointerKind((tag >> 2) & 3);
        if (!(tag & 16)) {
          int64_t v;
          if (!r.Signed(&v)) return cut();
          id = int(v);
        }
        e.pointer_id = id;
        uint64_t xs;
        int64_t dy = 0;
        if (!r.Var(&xs) || ((xs & 1) && !r.Signed(&dy))) return cut();
        px += UnZigZag(xs >> 1), py += dy;
        e.x = float(double(px) / kPositionScale);
        e.y = float(double(py) / kPositionScale);
        break;
      }
      case kTagKey: {
        uint8_t key;
        if (!r.Byte(&key)) return cut();
        if (key >= uint8_t(Key::kCount)) return fail("the replay is damaged");
        e.type = Event::Type::kKey;
        e.key_down = tag & 4;
        e.key = Key(key);
        break;
      }
      case kTagWheel: {
        int64_t w;
        if (!r.Signed(&w)) return cut();
        e.type = Event::Type::kWheel;
        e.y = float(double(w) / kPositionScale);
        break;
      }
      case kTagScreen:
        if (!r.Var(&v1) || !r.Var(&v2) || !r.Float(&e.pixel_ratio)) return cut();
        if (v1 == 0 || v2 == 0 || v1 > 65536 || v2 > 65536) return fail("the replay is damaged");
        e.type = Event::Type::kScreen;
        e.x = float(v1), e.y = float(v2);
        break;
    }
    out.events.push_back(e);
  }
  // The 5 puts back the magic and format bytes the reader skipped. The size is tested before the
  // tail is read, so that read cannot fail.
  const size_t body = 5 + r.pos();
  if (bytes.size() < body + 4) return cut();
  Reader tail(bytes.substr(body));
  uint32_t checksum;
  tail.U32(&checksum);
  // Comes after the parse, so an altered length or tag may already have been refused above with
  // another message.
  if (checksum != Fnv1a(bytes.substr(0, body))) return fail("the replay is damaged");
  if (bytes.size() != body + 4) return fail("the replay is damaged (bytes after its end)");
  return out;
}

bool WriteReplayFile(const std::string& path, const Replay& replay, std::string* error) {
  const std::string bytes = replay.Encode();
  // Written beside the target and renamed over it, so a failed write leaves the old file as it
  // was.
  const std::string part = path + ".part";
  bool ok;
  {
    // The inner scope closes the stream before the rename; some systems refuse to rename an open
    // file.
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    ok = out && out.write(bytes.data(), std::streamsize(bytes.size())) && out.flush();
  }
  std::error_code ec;
  if (ok) std::filesystem::rename(part, path, ec);
  if (ok && !ec) return true;
  std::filesystem::remove(part, ec);
  if (error) *error = "cannot write the replay " + path;
  return false;
}

std::optional<Replay> ReadReplayFile(const std::string& path, std::string_view expected_version,
                                     std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read the replay " + path;
    return std::nullopt;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // Decode's reason is caught here so that the path can go in front of it.
  std::string why;
  std::optional<Replay> r = Replay::Decode(bytes.str(), expected_version, &why);
  if (!r && error) *error = path + ": " + why;
  return r;
}

}  // namespace eng
