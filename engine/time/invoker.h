// Timed calls by name, per owner (a component). Due calls run in the timed-call pass of the frame,
// in due order (ties in order of scheduling). A call scheduled during the pass waits for the next
// pass.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.h"

namespace eng {

class Invoker {
 public:
  void Add(Object* owner, const std::string& name, double due, std::function<void()> fn);
  void Cancel(const Object* owner, const std::string& name);
  void CancelAll(const Object* owner);
  bool IsPending(const Object* owner, const std::string& name) const;
  bool IsPending(const Object* owner) const;
  void RunDue(double now);
  size_t pending_count() const;
  void Clear() { calls_.clear(); }

 private:
  struct TimedCall {
    Handle<Object> owner;
    std::string name;
    double due;
    uint64_t order;
    std::function<void()> fn;
    bool cancelled = false;
  };
  bool Live(const TimedCall& c) const { return !c.cancelled && bool(c.owner); }
  std::vector<TimedCall> calls_;
  uint64_t next_order_ = 0;
};

}  // namespace eng
