// Sequences: operations that span frames, written as C++20 coroutines owned by a component.
//   Sequence Blink() { while (true) { Toggle(); co_await WaitSeconds{0.5f}; } }
//   StartSequence(Blink());
// A sequence runs at once up to its first wait; the device's scheduler resumes it after the
// frame's Update hooks. Disabling or destroying the owner ends it.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>

namespace bf {

class Object;

struct WaitFrame {};
struct WaitSeconds {
  float seconds;
};
struct WaitSecondsRealtime {
  float seconds;
};
// g++ 12 destroys temporaries of a co_await expression twice when they own resources. So the
// conditions reach the sequence through a per-thread slot (the wait objects stay trivially
// destructible), and a lambda that captures owning values (shared pointers, Refs, strings)
// must be a named local, not written inside the co_await:
//   auto ready = [flag, self] { return self && *flag; };
//   co_await WaitUntil{ready};
// Inline lambdas capturing only `this`, pointers and numbers are fine.
std::function<bool()>& PendingSequenceCondition();

struct WaitUntil {
  template <class F>
  explicit WaitUntil(F&& condition) {
    PendingSequenceCondition() = std::function<bool()>(std::forward<F>(condition));
  }
};
struct WaitWhile {
  template <class F>
  explicit WaitWhile(F&& condition) {
    PendingSequenceCondition() = std::function<bool()>(std::forward<F>(condition));
  }
};
struct WaitFixedStep {};

class Sequence;

// What a suspended sequence is waiting for.
struct SequenceWait {
  enum class Kind { None, Frame, Seconds, Realtime, Until, While, Child, FixedStep };
  Kind kind = Kind::None;
  double until = 0;          // Seconds / Realtime: resume time
  long long afterFrame = 0;  // Frame: resume in a later frame than this one
  std::function<bool()> condition;
  std::shared_ptr<struct SequenceState> child;
};

// Shared between the scheduler and handles held by game code.
struct SequenceState {
  std::coroutine_handle<> handle;
  SequenceWait* wait = nullptr;  // lives in the coroutine's promise
  bool done = false;
  bool stopped = false;
  bool running = false;
  ~SequenceState();
};

using SequenceHandle = std::weak_ptr<SequenceState>;

class Sequence {
 public:
  struct promise_type {
    SequenceWait wait;
    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(const WaitFrame&);
    std::suspend_always await_transform(const WaitSeconds& w);
    std::suspend_always await_transform(const WaitSecondsRealtime& w);
    std::suspend_always await_transform(const WaitUntil& w);
    std::suspend_always await_transform(const WaitWhile& w);
    std::suspend_always await_transform(const WaitFixedStep&);
    // Runs another sequence with the same owner and waits until it ends.
    std::suspend_always await_transform(Sequence child);
    const class Object* owner = nullptr;  // the owning component, set by the scheduler
  };

  Sequence() = default;
  Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Sequence& operator=(Sequence&& o) noexcept;
  Sequence(const Sequence&) = delete;
  ~Sequence();

  // Hands the coroutine frame over to the scheduler.
  std::coroutine_handle<promise_type> Release() {
    auto h = handle_;
    handle_ = {};
    return h;
  }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  explicit Sequence(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

}  // namespace bf
