// Behaviour attached to a scene object. The engine calls its hooks in the order objects were
// created: Awake (creation), OnEnable, Start (before its first frame hook), FixedUpdate,
// Update, LateUpdate, trigger and collision (enter and exit) hooks, OnDisable, OnDestroy. The per-step hooks
// (FixedUpdate, Update, LateUpdate) reach only components that override them: the first call
// of a default one takes the component off that hook's list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/object.h"
#include "platform/core/sequence.h"

namespace bf {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
 public:
  Component() = default;
  // Copies the settings of a component (not its object or lifecycle state); see CopyComponent.
  Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;
  template <class T>
  T* GetComponent() const;
  bool CompareTag(const std::string& tag) const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() { steps_ &= ~FIXED_STEP; }
  virtual void Update() { steps_ &= ~FRAME_STEP; }
  virtual void LateUpdate() { steps_ &= ~LATE_STEP; }
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  // Two colliders that touched have parted (the collision tells the other side, no contacts).
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Sequences owned by this component; ended when it is disabled or destroyed.
  SequenceHandle StartSequence(Sequence seq);
  void StopSequence(const SequenceHandle& handle);
  void StopAllSequences();

  // Delayed calls by name; ended when the component is destroyed.
  void Invoke(const std::string& name, float delay, std::function<void()> fn);
  void InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

  bool started() const { return started_; }
  bool awoken() const { return awoken_; }
  bool destroyed() const { return destroyed_; }
  // Destroy was asked for; the component goes at the end of the frame.
  bool pendingDestroy() const { return pendingDestroy_; }

 private:
  friend class GameObject;
  friend class World;
  static constexpr unsigned FIXED_STEP = 1, FRAME_STEP = 2, LATE_STEP = 4;
  GameObject* gameObject_ = nullptr;
  unsigned steps_ = FIXED_STEP | FRAME_STEP | LATE_STEP;  // the hooks it may override
  uint64_t attachOrder_ = 0;  // place among the world's components, for the step lists
  size_t worldIndex_ = 0;     // slot in the world's component list
  bool stepping_ = false;     // started, enabled and alive: on the step lists of its hooks
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyed_ = false;
  bool pendingDestroy_ = false;
};

}  // namespace bf

#include "platform/core/game_object.h"
