/*
 * Drives coroutines from their first run in Start to their end. An awaiter notes in the promise
 * what its routine waits for; ResumeFrameWaits and ResumeEndOfFrame then test the innermost
 * routine of each sequence and resume it when due. Awaited routines form a chain linked by child
 * and parent, owned from the root down. An ended sequence keeps its entry, without a root, until
 * Compact erases it. Waits and passes read the clock and sequencer from Ctx().
 */
#include "engine/time/sequence.h"

#include <algorithm>
#include <exception>

#include "engine/core/boundary.h"
#include "engine/core/context.h"
#include "engine/time/time.h"

namespace eng {

namespace {
// The sequence being resumed, for fault messages.
std::string* g_current_name = nullptr;
}  // namespace

// Destroying a root thus frees every routine linked below it. A child destroyed on its own must be
// unlinked first, or it would be destroyed twice.
Routine::promise_type::~promise_type() {
  if (child) child.destroy();
}

// The coroutine still reaches its final suspend, so done() is true after a fault too; faulted
// tells the two apart.
void Routine::promise_type::unhandled_exception() noexcept {
  faulted = true;
  try {
    LogCurrentFault("sequence " + (g_current_name ? *g_current_name : std::string("?")));
  } catch (...) {  // the label itself could not be made
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::await_suspend(handle_type parent) noexcept {
  // From here the promise links own the child, not the Routine. Returning true leaves the parent
  // suspended; false lets it go on at once, as for an empty routine.
  handle_type child = release();
  if (!child) return false;
  child.promise().parent = parent;
  parent.promise().child = child;
  parent.promise().wait = WaitKind::kChild;
  child.resume();
  // A faulted child stays linked and the parent stays suspended; Resume ends the sequence.
  if (!child.done() || child.promise().faulted) return true;
  parent.promise().child = {};
  parent.promise().wait = WaitKind::kNone;
  child.destroy();
  return false;
}

void NextFrame::await_suspend(Routine::handle_type h) const noexcept {
  h.promise().wait = WaitKind::kNextFrame;
  h.promise().frame = Ctx().clock->frame_count;
}

void EndOfFrame::await_suspend(Routine::handle_type h) const noexcept {
  h.promise().wait = WaitKind::kEndOfFrame;
  // A wait made during pass 5 stores 5 and is due in pass 6, so a loop of these waits runs once
  // per pass.
  h.promise().pass = Ctx().sequencer->eof_pass();
}

void Seconds::await_suspend(Routine::handle_type h) const noexcept {
  const Clock& c = *Ctx().clock;
  h.promise().wait = WaitKind::kSeconds;
  // Kept so that even a wait of zero seconds lasts until a later frame.
  h.promise().frame = c.frame_count;
  h.promise().due = c.time + double(seconds);
}

Sequencer::~Sequencer() { Clear(); }

void Sequencer::Clear() {
  for (auto& e : entries_)
    if (e && e->root && !e->running) {
      e->root.destroy();
      e->root = {};
    }
  entries_.clear();
}

namespace {
Routine::handle_type Innermost(Routine::handle_type h) {
  while (h.promise().wait == WaitKind::kChild && h.promise().child) h = h.promise().child;
  return h;
}
}  // namespace

void Sequencer::Resume(Entry& e) {
  e.running = true;
  // A routine may start another sequence, which nests a second Resume inside this one.
  std::string* outer = g_current_name;
  g_current_name = &e.name;
  ++depth_;
  Routine::handle_type h = Innermost(e.root);
  h.resume();
  // A child that finished hands control back to its parent, one level at a time.
  while (h.done() && h != e.root && !h.promise().faulted) {
    Routine::handle_type parent = h.promise().parent;
    parent.promise().child = {};
    parent.promise().wait = WaitKind::kNone;
    h.destroy();
    h = parent;
    h.resume();
  }
  --depth_;
  g_current_name = outer;
  e.running = false;
  // Searched again, as the resumed routine may have awaited a new child; a faulted one is still
  // linked and ends the sequence here.
  Routine::handle_type inner = Innermost(e.root);
  if (inner.done() && inner.promise().faulted) e.stopped = true;
  if (e.stopped || e.root.done()) Kill(e);
}

// A sequence that stops itself is only marked, since a coroutine must not be destroyed while it
// runs; Resume calls this again afterwards.
void Sequencer::Kill(Entry& e) {
  e.stopped = true;
  if (e.running || !e.root) return;  // freed once its resume returns
  e.root.destroy();
  e.root = {};
}

uint64_t Sequencer::Start(Object* owner, const Object* host, const std::string& name,
                          Routine routine) {
  Routine::handle_type h = routine.release();
  if (!h) return 0;
  auto entry = std::make_unique<Entry>();
  entry->id = next_id_++;
  entry->owner = Handle<Object>(owner);
  entry->owner_raw = owner;
  entry->host = host;
  entry->name = name;
  entry->root = h;
  // The Entry keeps its address when entries_ grows, as it does if the routine starts another
  // sequence.
  Entry* raw = entry.get();
  entries_.push_back(std::move(entry));
  Resume(*raw);  // runs at once up to its first wait
  return raw->id;
}

void Sequencer::Stop(const Object* owner, const std::string& name) {
  for (auto& e : entries_)
    if (e->root && !e->stopped && e->owner_raw == owner && e->name == name) Kill(*e);
}

void Sequencer::Stop(uint64_t id) {
  for (auto& e : entries_)
    if (e->id == id && e->root && !e->stopped) Kill(*e);
}

void Sequencer::StopAll(const Object* owner) {
  for (auto& e : entries_)
    if (e->root && !e->stopped && e->owner_raw == owner) Kill(*e);
}

void Sequencer::StopAllOn(const Object* host) {
  for (auto& e : entries_) {
    if (!e->root || e->stopped) continue;
    // A sequence whose owner is gone is stopped too, whatever its host.
    if (!e->owner || e->host == host) Kill(*e);
  }
}

bool Sequencer::IsRunning(const Object* owner, const std::string& name) const {
  for (const auto& e : entries_)
    if (e->root && !e->stopped && e->owner_raw == owner && e->name == name) return true;
  return false;
}

size_t Sequencer::running_count() const {
  size_t n = 0;
  for (const auto& e : entries_) n += e->root && !e->stopped;
  return n;
}

void Sequencer::ResumePass(bool end_of_frame) {
  const Clock& clock = *Ctx().clock;
  size_t count = entries_.size();  // sequences started during the pass wait for the next one
  for (size_t i = 0; i < count; ++i) {
    Entry& e = *entries_[i];
    if (!e.root || e.stopped || e.running) continue;
    if (!e.owner) {  // owner gone without telling us
      Kill(e);
      continue;
    }
    const auto& p = Innermost(e.root).promise();
    bool due = false;
    switch (p.wait) {
      case WaitKind::kNextFrame:
        due = !end_of_frame && p.frame < clock.frame_count;
        break;
      case WaitKind::kSeconds:
        // After Seconds(0.5f) at time 2.0, frames at 2.49 and 2.52 resume it at 2.52; the next
        // such wait is due at 3.02.
        due = !end_of_frame && p.frame < clock.frame_count && clock.time >= p.due;
        break;
      case WaitKind::kEndOfFrame:
        due = end_of_frame && p.pass < eof_pass_;
        break;
      default:
        break;
    }
    if (due) Resume(e);
  }
  Compact();
}

void Sequencer::ResumeFrameWaits() { ResumePass(false); }

void Sequencer::ResumeEndOfFrame() {
  ++eof_pass_;
  ResumePass(true);
}

void Sequencer::Compact() {
  // Erasing while a Resume is on the stack could shift entries under ResumePass's index.
  if (depth_ > 0) return;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const std::unique_ptr<Entry>& e) { return !e->root; }),
                 entries_.end());
}

}  // namespace eng
