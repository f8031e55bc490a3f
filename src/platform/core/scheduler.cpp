/*
 * Keeps two lists, coroutines with their wait state and delayed calls with their due time, and
 * works through each when asked. Start runs a sequence at once; later rounds test each wait and
 * resume those that are over. Stopping and cancelling only set flags, and entries are erased at
 * the end of a round, so game code may start, stop or cancel while a list is being walked. Entries
 * with an owner are dropped once its life token is gone or false.
 */
#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/time.h"

namespace bf {

Scheduler::~Scheduler() {
  for (auto& r : running_) r.state->stopped = true;
  running_.clear();
}

bool Scheduler::OwnerGone(const std::weak_ptr<bool>& alive) {
  auto t = alive.lock();
  return !t || !*t;
}

SequenceHandle Scheduler::Start(const Object* owner, Sequence seq) {
  // An empty Sequence gives an empty handle, which a parent waiting on it treats as finished.
  if (!seq.valid()) return {};
  auto handle = seq.Release();
  auto state = std::make_shared<SequenceState>();
  state->handle = handle;
  state->wait = &handle.promise().wait;
  // Must be set before the first resume, because child sequences awaited in the body inherit this
  // owner.
  handle.promise().owner = owner;
  running_.push_back({state, owner, owner ? std::weak_ptr<bool>(owner->LifeToken()) : std::weak_ptr<bool>()});
  Running copy = running_.back();  // running_ may grow while the sequence runs
  Resume(copy);
  // The handle is weak and the list keeps the state alive. A sequence that ended at once stays
  // listed until the next round, so the handle can still be locked here.
  return state;
}

void Scheduler::Stop(const SequenceHandle& handle) {
  if (auto s = handle.lock()) s->stopped = true;
}

// Matches by owner address and only flags; the coroutine frames are released later, so a sequence
// may stop its own owner's sequences while it runs.
void Scheduler::StopAll(const Object* owner) {
  for (auto& r : running_)
    if (r.owner == owner) r.state->stopped = true;
}

size_t Scheduler::RunningCount() const {
  return std::count_if(running_.begin(), running_.end(),
                       [](const Running& r) { return !r.state->stopped && !r.state->done; });
}

bool Scheduler::Ready(const SequenceWait& w, bool fixedPhase) const {
  using K = SequenceWait::Kind;
  // In the fixed phase only FixedStep waits are over, and in the frame phase they never are, so
  // the two rounds do not resume each other's sequences.
  if (fixedPhase) return w.kind == K::FixedStep;
  switch (w.kind) {
    case K::None:
      return true;
    case K::Frame:
      return Time::frameCount() > w.afterFrame;
    case K::Seconds:
      // The frame test makes even a zero-second wait last until a later frame.
      return Time::timeAsDouble() >= w.until && Time::frameCount() > w.afterFrame;
    case K::Realtime:
      return Time::realtimeSinceStartup() >= w.until && Time::frameCount() > w.afterFrame;
    case K::Until:
      // An empty condition never becomes true here, while for While it counts as already over.
      return w.condition && w.condition();
    case K::While:
      return !w.condition || !w.condition();
    case K::Child:
      return !w.child || w.child->done || w.child->stopped;
    case K::FixedStep:
      return false;
  }
  return true;
}

void Scheduler::Resume(Running& r) {
  auto& s = *r.state;
  // The running flag blocks re-entry, as resuming a coroutine that is not suspended is undefined.
  if (s.done || s.stopped || s.running) return;
  s.running = true;
  s.handle.resume();
  s.running = false;
  if (!s.handle.done()) return;
  s.done = true;
  // A parent waiting for this sequence goes on in the same frame.
  for (size_t i = 0; i < running_.size(); ++i) {
    if (running_[i].state->wait && running_[i].state->wait->child.get() == r.state.get()) {
      // Copied because resuming the parent may grow running_ and move its elements; the copy also
      // holds the state alive.
      Running parent = running_[i];
      Resume(parent);
    }
  }
}

void Scheduler::Resume(bool fixedPhase) {
  // Sequences started while resuming ran already; they wait for the next round.
  size_t count = running_.size();
  for (size_t i = 0; i < count; ++i) {
    const Running& waiting = running_[i];
    if (waiting.state->done || waiting.state->stopped) continue;
    if (waiting.owner && OwnerGone(waiting.ownerAlive)) {
      waiting.state->stopped = true;
      continue;
    }
    if (!Ready(*waiting.state->wait, fixedPhase)) continue;
    Running r = waiting;  // a copy: the sequence may start others, and running_ may grow
    Resume(r);
  }
  // Erasing only after the loop keeps the indices valid; dropping the last reference to a state
  // destroys its coroutine frame.
  std::erase_if(running_, [](const Running& r) { return r.state->done || r.state->stopped; });
}

void Scheduler::ResumeFrame() { Resume(false); }
void Scheduler::ResumeFixedStep() { Resume(true); }

void Scheduler::Invoke(const Object* owner, const std::string& name, float delay, std::function<void()> fn,
                       float repeatRate) {
  // A negative delay counts as zero, so the call is due at the next FireDueCalls.
  calls_.push_back({owner, owner ? std::weak_ptr<bool>(owner->LifeToken()) : std::weak_ptr<bool>(), name,
                    Time::timeAsDouble() + std::max(0.0f, delay), repeatRate, std::move(fn)});
}

void Scheduler::CancelInvoke(const Object* owner, const std::string& name) {
  for (auto& c : calls_)
    if (c.owner == owner && c.name == name) c.cancelled = true;
}

void Scheduler::CancelAllInvokes(const Object* owner) {
  for (auto& c : calls_)
    if (c.owner == owner) c.cancelled = true;
}

bool Scheduler::IsInvoking(const Object* owner, const std::string& name) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return !c.cancelled && c.owner == owner && c.name == name; });
}

void Scheduler::FireDueCalls() {
  double now = Time::timeAsDouble();
  // Calls added by the callbacks below lie beyond this count and wait for the next pass.
  size_t count = calls_.size();
  for (size_t i = 0; i < count; ++i) {
    if (calls_[i].cancelled || calls_[i].due > now) continue;
    if (calls_[i].owner && OwnerGone(calls_[i].ownerAlive)) {
      calls_[i].cancelled = true;
      continue;
    }
    auto fn = calls_[i].fn;  // the call may schedule more calls
    if (calls_[i].repeatRate > 0.0f) {
      // Advances from the due time, not from now, so lateness does not add up. Each pass fires a
      // call once at most: due 1.0 at rate 0.1 and time 1.35 moves to 1.1, and later passes catch
      // up.
      calls_[i].due += calls_[i].repeatRate;
    } else {
      // Marked before the call runs, so IsInvoking is already false inside it unless it schedules
      // itself again.
      calls_[i].cancelled = true;
    }
    fn();
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

}  // namespace bf
