#include "platform/core/sequence.h"

#include "platform/core/device.h"
#include "platform/core/log.h"

namespace bf {

SequenceState::~SequenceState() {
  if (handle) handle.destroy();
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
  if (this != &o) {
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
  wait = {};
}

std::suspend_always Sequence::promise_type::await_transform(WaitFrame) {
  wait = {};
  wait.kind = SequenceWait::Kind::Frame;
  wait.afterFrame = Time::frameCount();
  return {};
}

std::suspend_always Sequence::promise_type::await_transform(WaitSeconds w) {
  wait = {};
  wait.kind = SequenceWait::Kind::Seconds;
  wait.until = Time::timeAsDouble() + w.seconds;
  wait.afterFrame = Time::frameCount();
  return {};
}

std::suspend_always Sequence::promise_type::await_transform(WaitSecondsRealtime w) {
  wait = {};
  wait.kind = SequenceWait::Kind::Realtime;
  wait.until = Time::realtimeSinceStartup() + w.seconds;
  wait.afterFrame = Time::frameCount();
  return {};
}

std::suspend_always Sequence::promise_type::await_transform(WaitUntil w) {
  wait = {};
  wait.kind = SequenceWait::Kind::Until;
  wait.condition = std::move(w.condition);
  return {};
}

std::suspend_always Sequence::promise_type::await_transform(WaitWhile w) {
  wait = {};
  wait.kind = SequenceWait::Kind::While;
  wait.condition = std::move(w.condition);
  return {};
}

std::suspend_always Sequence::promise_type::await_transform(WaitFixedStep) {
  wait = {};
  wait.kind = SequenceWait::Kind::FixedStep;
  return {};
}

std::suspend_always Sequence::promise_type::await_transform(Sequence child) {
  wait = {};
  wait.kind = SequenceWait::Kind::Child;
  wait.child = Device::Current().scheduler().Start(owner, std::move(child)).lock();
  return {};
}

}  // namespace bf
