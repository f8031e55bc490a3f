// Per-device scheduler of sequences and of delayed calls by name.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/sequence.h"

namespace bf {

class Scheduler {
 public:
  ~Scheduler();
  // Runs the sequence up to its first wait and keeps it until it ends or its owner goes.
  SequenceHandle Start(const Object* owner, Sequence seq);
  void Stop(const SequenceHandle& handle);
  void StopAll(const Object* owner);
  size_t RunningCount() const;

  // Delayed calls by name. A negative `repeatRate` means once.
  void Invoke(const Object* owner, const std::string& name, float delay, std::function<void()> fn,
              float repeatRate = -1.0f);
  void CancelInvoke(const Object* owner, const std::string& name);
  void CancelAllInvokes(const Object* owner);
  bool IsInvoking(const Object* owner, const std::string& name) const;

  // Resumes every sequence whose wait is over (after the frame's Update hooks).
  void ResumeFrame();
  // Resumes sequences waiting for the fixed step.
  void ResumeFixedStep();
  // Fires due delayed calls.
  void FireDueCalls();

 private:
  struct Running {
    std::shared_ptr<SequenceState> state;
    const Object* owner;
    std::weak_ptr<bool> ownerAlive;
  };
  struct Call {
    const Object* owner;
    std::weak_ptr<bool> ownerAlive;
    std::string name;
    double due;
    float repeatRate;
    std::function<void()> fn;
    bool cancelled = false;
  };
  static bool OwnerGone(const std::weak_ptr<bool>& alive);
  bool Ready(const SequenceWait& w, bool fixedPhase) const;
  void Resume(Running& r);
  void Resume(bool fixedPhase);
  std::vector<Running> running_;
  std::vector<Call> calls_;
};

}  // namespace bf
