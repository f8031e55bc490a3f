/*
 * Gives a character its sandbox hands: it spawns, grabs, carries, turns, throws and removes
 * inventory objects. Each device runs a copy for each character; the owner's copy acts first
 * through Attach or Release and then sends a call, so that the other copies do the same. Only the
 * owner's copy moves the object, in Carry, while the others just draw the line to it. On the
 * master's device, its own character's copy also checks the room's limits at intervals and asks
 * for the removal of objects that exceed them.
 */
#include "sandbox/player_inventary_manager.h"

#include <algorithm>

#include "character/character_motor.h"
#include "character/character_seams.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "sandbox/inventory_connection_line.h"
#include "sandbox/inventory_object.h"
#include "sandbox/inventory_templates.h"
#include "sandbox/sandbox_seams.h"
#include "sandbox/sandbox_world.h"

namespace bf {

namespace {

struct InventoryStatics {
  PlayerInventaryManager* ours = nullptr;
};

// Kept per Device, so each device finds its own player's hands through Ours().
InventoryStatics& Statics() { return Device::Current().Get<InventoryStatics>(); }

constexpr const char* PIVOT_NAME = "ItemPivot";
constexpr Vector3 PIVOT_OFFSET{0, 1.0f, 3.0f};

ISandboxControls* Controls() { return SandboxSeams::Current().controls; }

void Say(const char* key) {
  std::string text = SandboxSeams::Text(key);
  Log::Info("sandbox: " + text);
  CharacterSeams::LogMessage(text);
}

// Null when the view is unknown on this device or does not belong to an inventory object.
InventoryObject* ObjectOfView(int viewId) {
  NetworkView* v = Network::GetView(viewId);
  return v ? v->GetComponent<InventoryObject>() : nullptr;
}

}  // namespace

PlayerInventaryManager* PlayerInventaryManager::Ours() { return Statics().ours; }

bool PlayerInventaryManager::IsMine() const { return view_ && view_->isMine(); }

void PlayerInventaryManager::Awake() {
  character_ = GetComponent<CharacterMotor>();
  view_ = GetComponent<NetworkView>();
  // An ItemPivot already in the character's hierarchy is used as placed; the default offset
  // applies only to one made here.
  Transform* pivot = transform()->Find(PIVOT_NAME);
  if (!pivot) {
    pivot = GameObject::Create(PIVOT_NAME, transform())->transform();
    pivot->SetLocalPosition(PIVOT_OFFSET);
  }
  itemPivotContainer = pivot;
  GameObject* line = GameObject::Create("InventoryConnectionLine", transform());
  auto* l = line->AddComponent<InventoryConnectionLine>();
  l->myPlayer = character_;
  connectionLine.Reset(l);
  RegisterCalls();
  if (character_)
    character_->PlayerCrashed.Subscribe(this, [this](CharacterMotor*) {
      // Only the owner's copy reacts; DeselectCurrentItem passes the release on to the others.
      if (IsMine() && currentItemObject) DeselectCurrentItem();
    });
  Network::events().PlayerEnteredRoom.Subscribe(this, [this](NetPlayer) { OnPlayerEntered(); });
}

void PlayerInventaryManager::Start() {
  if (!IsMine()) return;
  // Set in Start and only for the owner's copy, so Ours() is null until then.
  Statics().ours = this;
  ShowHoldControls(false);
}

void PlayerInventaryManager::OnDestroy() {
  // Cleared only if it still points here, so hands that registered later are not forgotten.
  if (Statics().ours == this) Statics().ours = nullptr;
  // The carry point has no parent and would outlive the character if it were not destroyed here.
  if (GameObject* p = carryPoint_.get()) Device::Current().world().Destroy(p);
}

bool PlayerInventaryManager::FromOwner(const NetMessageInfo& info) const {
  // Without a view or a room there is no remote sender to check.
  if (!view_ || !Network::room()) return true;
  if (info.sender.actorNumber == view_->owner().actorNumber) return true;
  Log::Warn("sandbox: a call for the hands of view " + std::to_string(view_->viewID()) + " from actor " +
            std::to_string(info.sender.actorNumber) + ", who does not own them; ignored");
  return false;
}

void PlayerInventaryManager::RegisterCalls() {
  if (!view_) return;
  view_->RegisterRPC("ItemSelectedRPC", this,
                     [this](int item, int /*selector*/, Vector3 hit, const NetMessageInfo& info) {
                       if (FromOwner(info)) Attach(item, hit);
                     });
  view_->RegisterRPC("DecelectItemRPC", this, [this](int /*selector*/, const NetMessageInfo& info) {
    if (FromOwner(info)) Release();
  });
  // Sent when a player enters, while ItemSelectedRPC announces a new grab; both end in Attach.
  view_->RegisterRPC("UpdStateOnNew", this, [this](int item, Vector3 position, const NetMessageInfo& info) {
    if (FromOwner(info)) Attach(item, position);
  });
  view_->RegisterRPC("RemoveObject", this,
                     [this](int id, const NetMessageInfo& info) { OnRemoveObject(id, info); });
}

// --- spawning --------------------------------------------------------------------------------

bool PlayerInventaryManager::CreateItem(const InventoryObjectTemplate& item) {
  if (!IsMine() || !character_) return false;
  // One object at a time: nothing new is spawned while the hands hold a selected one.
  if (currentItemObject && currentItemObject->isSelected()) return false;
  const SandboxArena& arena = SandboxSeams::Current().arena;
  if (!arena.IsCategoryAllowed(item.category) || !InventoryTemplates::Spawnable(item)) return false;
  SandboxWorld::Room room = SandboxWorld::MakeRoomFor(item, arena);
  // A refusal carries the key of the message to show, and nothing has been spawned or removed by
  // then.
  if (room.refused) {
    Say(room.refused);
    return false;
  }
  // The master makes the room; another device's spawn is trimmed by the master when it arrives.
  bool master = Network::isMasterClient();
  if (master && room.evict && room.evict->view()) {
    // Noted before the removal, so that a limit check running while the object is still there
    // treats it as already leaving.
    evicting_.insert(room.evict->view()->viewID());
    RemoveObject(room.evict->view()->viewID());
  }
  Transform* pivot = itemPivotContainer;
  GameObject* go = Network::Instantiate(item.templateName, SpawnPoint(item), pivot->rotation(), 0,
                                        InventoryTemplates::SpawnData());
  auto* object = go ? go->GetComponent<InventoryObject>() : nullptr;
  if (!object) return false;
  // Marked as known, so the next limit check does not take it for a fresh arrival and weigh it
  // again; its room was made above.
  if (master) known_.insert(object->view()->viewID());
  float depth = object->Size().z;
  // Deep objects are pushed forward by half their depth to keep them off the player: one 5 m deep
  // goes 2.5 m further, one 3 m deep stays at the pivot.
  if (depth > 3.0f)
    go->transform()->SetPosition(go->transform()->position() + pivot->forward() * (depth * 0.5f));
  distanceToSelectedItem = SPAWN_DISTANCE;
  if (item.vehicle) go->transform()->Rotate(Vector3::up(), 90.0f, Space::World);
  // Such an object is let go at once. It was never attached, so no selection call is sent to the
  // others.
  if (object->shouldDeselectAfterCreation) {
    currentItemObject.Reset(object);
    Release();
  } else {
    // Read after the shift and the turn, so that all devices attach at the final position.
    Vector3 at = go->transform()->position();
    Attach(object->view()->viewID(), at);
    view_->RPC("ItemSelectedRPC", RpcTarget::Others, object->view()->viewID(), view_->viewID(), at);
  }
  if (ISandboxInventoryPanel* panel = SandboxSeams::Current().panel) panel->CloseWidget();
  return true;
}

Vector3 PlayerInventaryManager::SpawnPoint(const InventoryObjectTemplate& item) const {
  Vector3 at = itemPivotContainer->position();
  // Most objects appear in the air at the pivot; zombies and items flagged for it are put on the
  // ground.
  if (item.kind != InventoryObjectKind::Zombie && !item.raycastGroundForSpawnPoint) return at;
  RaycastHit hit;
  if (Physics::Raycast(at, Vector3::down(), hit, GROUND_RAY, Physics::DefaultRaycastLayers,
                       QueryTriggerInteraction::Ignore)) {
    at = hit.point;
    // The ground may lie below the player: with a hit at -2 and the character at 0, the object
    // appears at height 0. If the ray meets nothing, the pivot's position is used.
    at.y = std::max(at.y, character_->transform()->position().y);
  }
  return at;
}

// --- holding ---------------------------------------------------------------------------------

bool PlayerInventaryManager::SelectItemInFront(Vector3 origin, Vector3 direction) {
  if (!IsMine() || currentItemObject) return false;
  // The first thing the ray meets past our own character (the camera may look over its shoulder).
  InventoryObject* object = nullptr;
  Vector3 at;
  for (const RaycastHit& hit :
       Physics::RaycastAll(origin, direction.normalized(), GRAB_DISTANCE, Physics::DefaultRaycastLayers,
                           QueryTriggerInteraction::Ignore)) {
    GameObject* go = hit.collider ? hit.collider->gameObject() : nullptr;
    // Hits on our own character are skipped, including those on its child objects.
    if (!go || go->GetComponentInParent<CharacterMotor>() == character_) continue;
    object = go->GetComponentInParent<InventoryObject>();
    at = hit.point;
    // Stops at the first foreign hit even if it is no inventory object, so nothing can be grabbed
    // through a wall.
    break;
  }
  if (!object || object->isSelected() || !object->isSelectable || !object->spawnedFromInventory())
    return false;
  NetworkView* itemView = object->view();
  // The grab shows at once here and on the other devices. Ownership is requested afterwards and
  // arrives when the current owner grants it.
  Attach(itemView->viewID(), at);
  view_->RPC("ItemSelectedRPC", RpcTarget::Others, itemView->viewID(), view_->viewID(), at);
  if (!itemView->isMine())
    itemView->RequestOwnership();
  else
    Log::Debug("Not requesting ownership. Already mine.");
  return true;
}

void PlayerInventaryManager::Attach(int itemViewId, Vector3 hitPosition) {
  if (!character_) return;
  InventoryObject* object = ObjectOfView(itemViewId);
  if (!object) return;
  // Taking another object lets go of the old one first. Attaching the one already held skips this,
  // so a repeated call does not drop it.
  if (currentItemObject && currentItemObject.get() != object) Release();
  Transform* muzzle = InventoryConnectionLine::MuzzleOf(*character_);
  bulletPivot.Reset(muzzle->gameObject());
  // Made on the first grab and reused. It has no parent, so it moves only when this class moves
  // it.
  if (!carryPoint_) carryPoint_.Reset(GameObject::Create("SelectionPoint"));
  carryPoint_->transform()->SetPositionAndRotation(hitPosition, itemPivotContainer->rotation());
  Vector3 toItem = hitPosition - muzzle->position();
  float length = toItem.magnitude();
  // Stored in the muzzle's local space, so the object swings round as the character turns. A hit
  // practically at the muzzle gives a zero direction instead of a division by zero.
  dirToItem = length < 0.00001f ? Vector3{} : muzzle->InverseTransformDirection(toItem / length);
  // An object grabbed nearer or farther than the carry limits is drawn to the nearest allowed
  // distance by Carry.
  distanceToSelectedItem = std::clamp(length, MIN_CARRY_DISTANCE, MAX_CARRY_DISTANCE);
  currentItemObject.Reset(object);
  // The view id tells the object who carries it; 0 stands for hands without a view.
  object->Select(view_ ? view_->viewID() : 0);
  object->tempHitPoint.Reset(carryPoint_.get());
  // Only the holder's copy hangs the object on the carry point, keeping its world position;
  // elsewhere it is not reparented.
  if (IsMine()) object->transform()->SetParent(carryPoint_->transform(), true);
  connectionLine->endPos = object->transform()->position();
  connectionLine->Show(true);
  // An object that is not meant to have physics may have been given a body by an earlier throw; it
  // goes at the next grab. Vehicles and self-moving objects keep theirs.
  if (!object->isPhysicsObject && !object->ownPhysics)
    if (Rigidbody* body = object->GetComponent<Rigidbody>(); body && !object->IsVehicle())
      Device::Current().world().Destroy(body);
  if (IsMine()) ShowHoldControls(true);
}

void PlayerInventaryManager::Release() {
  if (InventoryObject* object = currentItemObject.get()) {
    // Detached before Deselect, so the body is no longer under the carry point when it starts to
    // fall.
    object->transform()->SetParent(nullptr, true);
    object->tempHitPoint.Reset();
    object->Deselect(view_ ? view_->viewID() : 0);
  }
  // Also runs with nothing held, so a repeated release just hides the line and resets the buttons.
  connectionLine->Show(false);
  currentItemObject.Reset();
  if (IsMine()) ShowHoldControls(false);
}

void PlayerInventaryManager::ShowHoldControls(bool holding) {
  ISandboxControls* c = Controls();
  if (!c) return;
  c->ShowSelectBtn(!holding);
  c->ShowDeselectBtn(holding);
  c->ShowRemoveItemButton(holding);
  c->ShowRotationPanel(holding);
  // Hidden while holding, but not brought back here on release.
  if (holding) c->ShowGetInCarBtn(false);
}

void PlayerInventaryManager::DeselectCurrentItem() {
  if (!IsMine()) return;
  Release();
  view_->RPC("DecelectItemRPC", RpcTarget::Others, view_->viewID());
}

void PlayerInventaryManager::RemoveSelectedItem() {
  if (!IsMine()) return;
  // Fetched first, because DeselectCurrentItem empties currentItemObject.
  InventoryObject* object = currentItemObject.get();
  DeselectCurrentItem();
  if (!object) return;
  if (object->view() && object->view()->isMine())
    Network::Destroy(object->gameObject());
  else if (object->view())
    RemoveObject(object->view()->viewID());
}

void PlayerInventaryManager::ThrowItem(float strengthK) {
  InventoryObject* object = currentItemObject.get();
  if (!IsMine() || !object) return;
  Log::Debug("throw " + std::to_string(strengthK));
  // The direction runs from the muzzle to the line's end and is worked out before the release.
  Vector3 from = bulletPivot ? bulletPivot->transform()->position() : transform()->position();
  Vector3 direction = (connectionLine->endPos - from).normalized();
  DeselectCurrentItem();
  float k = std::max(strengthK, MIN_THROW);
  // Thrown after the release, because Deselect sets the body's state and the velocity has to come
  // last. A strength below MIN_THROW counts as MIN_THROW.
  object->Thow(direction * (k * THROW_SPEED));
}

void PlayerInventaryManager::UpdateDistance(int sign) {
  if (!currentItemObject || !carryPoint_ || !bulletPivot) return;
  // Scaled by the frame time, so a held button moves the object equally fast at any frame rate;
  // sign gives the direction, positive being away from the muzzle.
  float step = DISTANCE_SPEED * Time::deltaTime() * static_cast<float>(sign);
  Transform* carry = carryPoint_->transform();
  Vector3 along = (carry->position() - bulletPivot->transform()->position()).normalized();
  carry->SetPosition(carry->position() + along * step);
  // The carry step pulls toward the stored distance, so the buttons move that too.
  distanceToSelectedItem = std::clamp(distanceToSelectedItem + step, MIN_CARRY_DISTANCE, MAX_CARRY_DISTANCE);
}

void PlayerInventaryManager::SetRotationDelta(float dx, float /*dy*/) {
  InventoryObject* object = currentItemObject.get();
  if (!object || !itemPivotContainer) return;
  // Turns about the pivot's up axis, against the sign of the drag: dx = 10 gives -10 *
  // TURN_DEGREES_PER_PIXEL degrees.
  object->transform()->Rotate(itemPivotContainer->up(), -dx * TURN_DEGREES_PER_PIXEL, Space::World);
}

// --- every frame -----------------------------------------------------------------------------

void PlayerInventaryManager::Update() {
  // Runs for every character's copy. The limit check below is left to this device's own character,
  // so a master runs it once and not once per player.
  Carry();
  if (!IsMine()) return;
  if (!Network::isMasterClient()) {
    // Forgotten while someone else is master, so that becoming master again starts from a new
    // picture of the room.
    watching_ = false;
    known_.clear();
  } else if (Time::time() >= nextLimitCheck_) {
    nextLimitCheck_ = Time::time() + LIMIT_CHECK_PERIOD;
    KeepRoomWithinLimits();
  }
}

void PlayerInventaryManager::Carry() {
  InventoryObject* object = currentItemObject.get();
  if (!object) {
    // Covers a held object that went away without a call to Release.
    if (connectionLine && connectionLine->shown()) connectionLine->Show(false);
    return;
  }
  if (!IsMine() || !carryPoint_) {
    // A copy that does not carry only keeps the line's end on the object.
    connectionLine->endPos = object->transform()->position();
    return;
  }
  Transform* muzzle = InventoryConnectionLine::MuzzleOf(*character_);
  bulletPivot.Reset(muzzle->gameObject());
  Transform* carry = carryPoint_->transform();
  // The held object is a child of the carry point, so it turns along with the character.
  carry->SetRotation(itemPivotContainer->rotation());
  Vector3 target = muzzle->position() + muzzle->TransformDirection(dirToItem) * distanceToSelectedItem;
  // Capped at 1, so that a long frame lands on the target and does not overshoot it: a product of
  // 1.5 counts as 1.
  float t = std::clamp(Time::deltaTime() * CARRY_FOLLOW, 0.0f, 1.0f);
  carry->SetPosition(Vector3::Lerp(carry->position(), target, t));
  connectionLine->endPos = carry->position();
}

// --- removing and the room's limits -------------------------------------------------------------

void PlayerInventaryManager::RemoveObject(int id) {
  // Sent to all, the sender included, because OnRemoveObject acts only on the device that owns the
  // object.
  if (view_) view_->RPC("RemoveObject", RpcTarget::All, id);
}

void PlayerInventaryManager::OnRemoveObject(int id, const NetMessageInfo& info) {
  NetworkView* target = Network::GetView(id);
  if (!target || !target->isMine()) return;
  const NetRoom* room = Network::room();
  // In a room only the master or this device itself may have the object removed; offline there is
  // no one else to ask.
  bool allowed = !room || info.sender.actorNumber == room->masterClientId ||
                 info.sender.actorNumber == Network::localPlayer().actorNumber;
  if (!allowed || !InventoryTemplates::IsInventorySpawn(target) || !target->GetComponent<InventoryObject>()) {
    Log::Warn("sandbox: RemoveObject of view " + std::to_string(id) + " from actor " +
              std::to_string(info.sender.actorNumber) + " refused");
    return;
  }
  Network::Destroy(target->gameObject());
}

void PlayerInventaryManager::KeepRoomWithinLimits() {
  auto gone = [](int id) { return Network::GetView(id) == nullptr; };
  // Ids whose views are gone are dropped first, so both sets hold only objects that still exist.
  std::erase_if(evicting_, gone);
  std::erase_if(known_, gone);
  std::vector<InventoryObject*> fresh;
  // insert reports true only for an id not seen before, so fresh collects just the arrivals since
  // the last check.
  for (InventoryObject* o : SandboxWorld::Objects())
    if (known_.insert(o->view()->viewID()).second) fresh.push_back(o);
  // What was there when we became the master stays.
  if (!watching_) {
    watching_ = true;
    // The first check only fills known_ and removes nothing.
    return;
  }
  for (InventoryObject* object : SandboxWorld::RoomFor(fresh, evicting_, SandboxSeams::Current().arena)) {
    int id = object->view()->viewID();
    // Remembered until the view is gone, so that the next check does not choose the same object
    // again while its removal is under way.
    evicting_.insert(id);
    Log::Info("sandbox: the room is over its limits; view " + std::to_string(id) + " goes");
    RemoveObject(id);
  }
}

void PlayerInventaryManager::OnPlayerEntered() {
  InventoryObject* object = currentItemObject.get();
  if (!IsMine() || !object || !object->view()) return;
  // The newcomer missed the call that announced the grab. Devices that already show this object
  // held simply attach it again at its current position.
  view_->RPC("UpdStateOnNew", RpcTarget::Others, object->view()->viewID(), object->transform()->position());
}

}  // namespace bf
