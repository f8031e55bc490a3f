/*
 * Turns each co_await into a record of what the coroutine waits for, then suspends it; the
 * scheduler reads that record to decide when to resume. The coroutine frame has one owner at a
 * time: the Sequence until Release, then the SequenceState, whose destructor frees it.
 */
#include "platform/core/sequence.h"

#include "platform/core/device.h"
#include "platform/core/log.h"

namespace bf {

std::function<bool()>& PendingSequenceCondition() {
  // One slot per thread, so a wait object must be awaited before another condition is built on
  // that thread.
  thread_local std::function<bool()> pending;
  return pending;
}

SequenceState::~SequenceState() {
  if (handle) handle.destroy();
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
  if (this != &o) {
    // Frees the frame held so far, which would otherwise leak.
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

void Sequence::promise_type::unhandled_exception() {
  Log::Error("sequence ended by an exception");
  // Drops any condition or child still held; the coroutine then reaches its final suspend and
  // counts as done.
  wait = {};
}

std::suspend_always Sequence::promise_type::await_transform(const WaitFrame&) {
  wait = {};
  wait.kind = SequenceWait::Kind::Frame;
  wait.afterFrame = Time::frameCount();
  return {};
}

std::suspend_always Sequence::promise_type::await_transform(const WaitSeconds& w) {
  wait = {};
  wait.kind = SequenceWait::Kind::Seconds;
  wait.until = Time::timeAsDouble() + w.seconds;
  wait.afterFrame = Time::frameCount();
  return {};
}

std::suspend_always Sequence::promise_type::await_transform(const WaitSecondsRealtime& w) {
  wait = {};
  wait.kind = SequenceWait::Kind::Realtime;
  wait.until = Time::realtimeSinceStartup() + w.seconds;
  wait.afterFrame = Time::frameCount();
  return {};
}

std::suspend_always Sequence::promise_type::await_transform(const WaitUntil&) {
  wait = {};
  wait.kind = SequenceWait::Kind::Until;
  wait.condition = std::move(PendingSequenceCondition());
  // A moved-from std::function has an unspecified value, so the slot is emptied explicitly.
  PendingSequenceCondition() = nullptr;
  return {};
}

std::suspend_always Sequence::promise_type::await_transform(const WaitWhile&) {
  wait = {};
  wait.kind = SequenceWait::Kind::While;
  wait.condition = std::move(PendingSequenceCondition());
  PendingSequenceCondition() = nullptr;
  return {};
}

std::suspend_always Sequence::promise_type::await_transform(const WaitFixedStep&) {
  wait = {};
  wait.kind = SequenceWait::Kind::FixedStep;
  return {};
}

std::suspend_always Sequence::promise_type::await_transform(Sequence child) {
  wait = {};
  wait.kind = SequenceWait::Kind::Child;
  // The child runs to its first wait inside Start. If it ends there, this wait does not yet name
  // it, so the parent resumes in a later frame round instead of directly.
  wait.child = Device::Current().scheduler().Start(owner, std::move(child)).lock();
  return {};
}

}  // namespace bf
