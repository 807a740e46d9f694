// Sequences: C++20 coroutines that wait for the next frame, the end of the frame, or a number of
// seconds. A component member returning Routine is started with StartCoroutine(name, Member()).
//
//   Routine Blink() {
//     for (;;) { Toggle(); co_await Seconds(0.5f); }
//   }
//
// A routine may co_await another Routine; it resumes when that one ends. A fault inside a routine
// is logged once and ends the whole sequence: the routines awaiting it do not go on. Waits resume
// on the first frame at or after their due point, never twice in one frame, with no catch-up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/coro.h"
#include "engine/core/handle.h"

namespace eng {

enum class WaitKind { kNone, kNextFrame, kEndOfFrame, kSeconds, kChild };

class Routine {
 public:
  struct promise_type;
  using handle_type = coro::coroutine_handle<promise_type>;

  struct promise_type {
    WaitKind wait = WaitKind::kNone;
    double due = 0.0;
    int64_t frame = 0;
    uint64_t pass = 0;
    handle_type child;
    handle_type parent;
    bool faulted = false;  // ended by a fault, not by its end
    ~promise_type();
    Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    // A finished routine stops; whoever resumed it hands control back to its parent. No
    // symmetric transfer: that needs tail calls, which not every WebAssembly engine has.
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };

  Routine() = default;
  explicit Routine(handle_type h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  ~Routine();

  handle_type release() {
    auto h = handle_;
    handle_ = {};
    return h;
  }
  bool valid() const { return bool(handle_); }

  // Awaiting a routine runs it at once, inside the caller's sequence; when it ends without
  // waiting, the caller goes on at once.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(handle_type parent) noexcept;
  void await_resume() noexcept {}

 private:
  handle_type handle_;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::handle_type h) const noexcept;
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::handle_type h) const noexcept;
  void await_resume() const noexcept {}
};

struct Seconds {
  explicit Seconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::handle_type h) const noexcept;
  void await_resume() const noexcept {}
};

class Sequencer {
 public:
  ~Sequencer();
  // `host` is the object whose deactivation stops the sequence (the owner's game object).
  uint64_t Start(Object* owner, const Object* host, const std::string& name, Routine routine);
  void Stop(const Object* owner, const std::string& name);
  void Stop(uint64_t id);
  void StopAll(const Object* owner);
  void StopAllOn(const Object* host);
  // Next-frame and seconds waits (after Update).
  void ResumeFrameWaits();
  // End-of-frame waits (after rendering).
  void ResumeEndOfFrame();
  size_t running_count() const;
  bool IsRunning(const Object* owner, const std::string& name) const;
  uint64_t eof_pass() const { return eof_pass_; }
  void Clear();

 private:
  struct Entry {
    uint64_t id;
    Handle<Object> owner;
    const Object* owner_raw;
    const Object* host;
    std::string name;
    Routine::handle_type root;
    bool stopped = false;
    bool running = false;
  };
  void Resume(Entry& e);
  void Kill(Entry& e);
  void Compact();
  void ResumePass(bool end_of_frame);
  std::vector<std::unique_ptr<Entry>> entries_;
  uint64_t next_id_ = 1;
  uint64_t eof_pass_ = 0;
  int depth_ = 0;
};

}  // namespace eng
