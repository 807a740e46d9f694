/*
 * Keeps timed calls in one list and runs the due ones through CallHook. Cancelling a call, running
 * it or losing its owner only makes the entry not live; RunDue erases such entries at the end of
 * its pass. Entries stay sorted by order number, since Add appends and the erase keeps their
 * sequence, and RunDue's search depends on that.
 */
#include "engine/time/invoker.h"

#include <algorithm>

#include "engine/core/boundary.h"

namespace eng {

void Invoker::Add(Object* owner, const std::string& name, double due, std::function<void()> fn) {
  calls_.push_back({Handle<Object>(owner), name, due, next_order_++, std::move(fn)});
}

void Invoker::Cancel(const Object* owner, const std::string& name) {
  // Only marks entries, so a running call may cancel others without moving calls_ under RunDue.
  for (auto& c : calls_)
    if (c.owner.get() == owner && c.name == name) c.cancelled = true;
}

void Invoker::CancelAll(const Object* owner) {
  for (auto& c : calls_)
    if (c.owner.get() == owner) c.cancelled = true;
}

bool Invoker::IsPending(const Object* owner, const std::string& name) const {
  for (const auto& c : calls_)
    if (Live(c) && c.owner.get() == owner && c.name == name) return true;
  return false;
}

bool Invoker::IsPending(const Object* owner) const {
  for (const auto& c : calls_)
    if (Live(c) && c.owner.get() == owner) return true;
  return false;
}

size_t Invoker::pending_count() const {
  size_t n = 0;
  for (const auto& c : calls_) n += Live(c);
  return n;
}

void Invoker::RunDue(double now) {
  uint64_t pass_limit = next_order_;  // calls made during this pass wait for the next one
  std::vector<size_t> due;
  for (size_t i = 0; i < calls_.size(); ++i)
    if (Live(calls_[i]) && calls_[i].due <= now && calls_[i].order < pass_limit) due.push_back(i);
  std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
    if (calls_[a].due != calls_[b].due) return calls_[a].due < calls_[b].due;
    return calls_[a].order < calls_[b].order;
  });
  // Indices can go stale while calls run, order numbers do not. With order 5 due at 2.0 and order
  // 7 due at 1.5, this holds 7, 5.
  std::vector<uint64_t> orders;
  for (size_t i : due) orders.push_back(calls_[i].order);
  for (uint64_t order : orders) {
    // calls_ may grow (and move) inside a call: find the entry again by its order.
    auto it = std::lower_bound(calls_.begin(), calls_.end(), order,
                               [](const TimedCall& c, uint64_t o) { return c.order < o; });
    // An earlier call of this pass may have cancelled this one or destroyed its owner.
    if (it == calls_.end() || it->order != order || !Live(*it)) continue;
    it->cancelled = true;  // ran (or about to): no longer pending
    // Moved out first, because calls_ may reallocate while fn runs.
    std::function<void()> fn = std::move(it->fn);
    Object* owner = it->owner.get();
    std::string name = it->name;
    CallHook(owner, ("timed call " + name).c_str(), fn);
  }
  calls_.erase(
      std::remove_if(calls_.begin(), calls_.end(), [&](const TimedCall& c) { return !Live(c); }),
      calls_.end());
}

}  // namespace eng
