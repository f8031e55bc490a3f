// The sandbox hands of a character, on every device: the object it holds, the carry point in
// front of its muzzle and the aim line to it. On the owner's device it spawns objects from the
// inventory, grabs objects in the world, carries, turns, throws and deletes them and tells the
// others; on the master client it also keeps the room within the map's limits.
#pragma once

#include <set>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/net/net_types.h"

namespace bf {

class CharacterMotor;
class InventoryConnectionLine;
class InventoryObject;
class NetworkView;
class Transform;
struct InventoryObjectTemplate;

class PlayerInventaryManager : public Component {
 public:
  static constexpr float SPAWN_DISTANCE = 3.0f;
  static constexpr float GRAB_DISTANCE = 20.0f;
  static constexpr float GROUND_RAY = 250.0f;
  static constexpr float CARRY_FOLLOW = 7.9f;
  static constexpr float TURN_DEGREES_PER_PIXEL = 0.505f;
  static constexpr float DISTANCE_SPEED = 1.5f;
  static constexpr float MIN_CARRY_DISTANCE = 1.5f, MAX_CARRY_DISTANCE = 20.0f;
  static constexpr float MIN_THROW = 0.12f, THROW_SPEED = 80.0f;
  static constexpr float LIMIT_CHECK_PERIOD = 0.5f;

  Ref<InventoryObject> currentItemObject;
  Transform* itemPivotContainer = nullptr;  // a child of the character
  Ref<InventoryConnectionLine> connectionLine;
  float distanceToSelectedItem = SPAWN_DISTANCE;
  Ref<GameObject> bulletPivot;
  Vector3 dirToItem;

  // The manager of our own character on this device, or null.
  static PlayerInventaryManager* Ours();

  // Spawns `item` in front of the character for the room; false (with a message on the strip)
  // when it is refused.
  bool CreateItem(const InventoryObjectTemplate& item);
  // Grabs what the ray hits within 20 units: an object that is selectable and held by nobody.
  bool SelectItemInFront(Vector3 origin, Vector3 direction);
  void DeselectCurrentItem();
  void RemoveSelectedItem();
  void ThrowItem(float strengthK);
  void UpdateDistance(int sign);
  void SetRotationDelta(float dx, float dy);
  // Asks the owner of that object to remove it (allowed for our own objects, and the master's).
  void RemoveObject(int id);

  bool IsMine() const;
  CharacterMotor* character() const { return character_; }
  NetworkView* view() const { return view_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void RegisterCalls();
  bool FromOwner(const NetMessageInfo& info) const;
  Vector3 SpawnPoint(const InventoryObjectTemplate& item) const;
  void Attach(int itemViewId, Vector3 hitPosition);
  void Release();
  void ShowHoldControls(bool holding);
  void Carry();
  void KeepRoomWithinLimits();
  void OnRemoveObject(int id, const NetMessageInfo& info);
  void OnPlayerEntered();

  CharacterMotor* character_ = nullptr;
  NetworkView* view_ = nullptr;
  Ref<GameObject> carryPoint_;
  float nextLimitCheck_ = 0.0f;
  // The master's watch over the room: the objects it has seen and those it asked to go.
  bool watching_ = false;
  std::set<int> known_, evicting_;
};

}  // namespace bf
