// A sandbox object that players grab, carry, turn, throw and delete. While held it is
// kinematic under the holder's carry point; released it falls, stacks and tumbles on the
// owner's physics, and the other devices follow the owner's stream. A device that does not own
// the object calms it two seconds after a collision ends, so that its copy settles as the
// owner's did.
#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "sandbox/inventory_item.h"

namespace bf {

class Rigidbody;
class Transform;

class ISelectable {
 public:
  virtual ~ISelectable() = default;
  virtual void Select() = 0;
  virtual void Select(int senderViewId) = 0;
  virtual void Deselect() = 0;
  virtual void Deselect(int senderViewId) = 0;
};

class InventoryObject : public InventoryItem, public ISelectable {
 public:
  static constexpr float FADE_DELAY = 2.0f;

  bool shouldDeselectAfterCreation = false;
  bool isPhysicsObject = true;
  Ref<Rigidbody> rb;
  std::string itemIcon;
  bool isSelectable = true;
  bool raycastGroundForSpawnPoint = false;
  // Moves by its own means (a zombie walks): its body, if any, is left as it is.
  bool ownPhysics = false;
  Ref<GameObject> tempHitPoint;  // the carry point while held

  virtual bool isSelected() const { return isSelected_; }
  virtual void SetSelected(bool value) { isSelected_ = value; }
  virtual std::string icon() const { return itemIcon; }
  // The size of its collider's bounds, or (1, 1, 1) without a collider.
  Vector3 Size() const;
  bool IsVehicle() const;

  void Select() override;
  void Select(int senderViewId) override;
  void Deselect() override;
  void Deselect(int senderViewId) override;
  // Released with a velocity: a body that falls with gravity.
  void Thow(Vector3 vel);
  void FadeVelocity();

  void Awake() override;
  void OnDestroy() override;
  void OnCollisionExit(const Collision& collision) override;

  // This device's inventory objects, awake and not yet destroyed, in the order they woke.
  static const std::vector<InventoryObject*>& Live();

 protected:
  virtual void OnCreated();
  bool IsMine() const;
  // The owner's copy falls with gravity, the others are moved by the owner's stream.
  void FollowOwnership();

 private:
  Sequence FadeVelocityCRT();
  SequenceHandle fadeVelCrt_;
  bool isSelected_ = false;
};

}  // namespace bf
