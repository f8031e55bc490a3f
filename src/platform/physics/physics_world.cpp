/*
 * Keeps a Bullet world in step with the game's colliders and bodies and turns its contacts into
 * component callbacks. A solid collider on or below a registered body becomes a child of that
 * body's compound shape; triggers, controllers and colliders without a body get a collision object
 * of their own. FixedStep pushes changed poses in, runs Bullet once, calls PostStep on bodies and
 * vehicles, then compares the contacts with those of the last step and delivers the differences.
 * Layer and ignore rules act when Bullet creates a pair, so changing them also has to drop or
 * refresh existing pairs.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <string>

#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/bullet_glue.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_vehicle.h"

namespace bf {

namespace {

enum class Kind { Static, Kinematic, Dynamic };

struct ObjectInfo {
  bool known = false;
  Kind kind = Kind::Static;
  bool trigger = false;
  int layer = 0;
  Collider* collider = nullptr;  // standalone objects
  Rigidbody* body = nullptr;     // bodies, and the body a standalone collider is attached to
  Collider* controller = nullptr;
};

ObjectInfo InfoOf(const btCollisionObject* obj) {
  ObjectInfo info;
  if (!obj) return info;
  if (obj->getUserIndex() == kTagCollider) {
    auto* c = static_cast<Collider*>(obj->getUserPointer());
    info.known = true;
    info.collider = c;
    info.trigger = c->isTrigger();
    info.body = c->attachedRigidbody();
    // A trigger riding on a body counts as kinematic even when that body is dynamic, because the
    // trigger's own object is moved by its transform. It can then still meet static colliders:
    // neither side is dynamic, but one is a trigger and one is not static.
    info.kind = (info.body || c->IsController()) ? Kind::Kinematic : Kind::Static;
    info.layer = c->gameObject()->layer();
    if (c->IsController()) info.controller = c;
  } else if (obj->getUserIndex() == kTagBody) {
    auto* rb = static_cast<Rigidbody*>(obj->getUserPointer());
    info.known = true;
    info.body = rb;
    info.kind = rb->isKinematic() ? Kind::Kinematic : Kind::Dynamic;
    info.layer = rb->gameObject()->layer();
  }
  return info;
}

bool IsDescendantOf(const Transform* t, const Transform* root) {
  for (; t; t = t->parent())
    if (t == root) return true;
  return false;
}

// Decides at pair creation which objects may touch.
struct PairFilter : public btOverlapFilterCallback {
  PhysicsWorld* owner = nullptr;
  // With this callback set, Bullet asks it instead of comparing filter groups and masks, so the
  // groups passed when objects are added do not affect pairing. The answer holds for as long as
  // the pair exists.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* a = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(p1->m_clientObject);
    ObjectInfo ia = InfoOf(a), ib = InfoOf(b);
    if (!ia.known || !ib.known) return true;
    // Two solids need one dynamic side, while a trigger needs only one side that is not static. A
    // kinematic platform against a static wall gives no pair; a kinematic platform against a
    // static trigger does.
    bool anyDynamic = ia.kind == Kind::Dynamic || ib.kind == Kind::Dynamic;
    bool triggerContact = (ia.trigger || ib.trigger) && (ia.kind != Kind::Static || ib.kind != Kind::Static);
    if (!anyDynamic && !triggerContact) return false;
    if (ia.body && ia.body == ib.body) return false;  // a body never touches its own parts
    for (auto [ctl, other] : {std::pair{ia.controller, &ib}, std::pair{ib.controller, &ia}}) {
      if (!ctl) continue;
      const Transform* t = other->collider ? other->collider->transform() : other->body->transform();
      if (IsDescendantOf(t, ctl->transform())) return false;
    }
    if (!owner->LayersCollide(ia.layer, ib.layer)) return false;
    return !owner->ObjectsIgnored(a, b);
  }
};

// The receivers are gathered as Refs before the first call, because a callback may add or remove
// components and so upset a walk over the live list.
template <class Fn>
void ForReceivers(Collider* c, Fn fn) {
  std::vector<Ref<Component>> list;
  auto collect = [&](GameObject* go) {
    if (!go || !go->activeInHierarchy()) return;
    for (auto& comp : go->components()) list.emplace_back(comp.get());
  };
  collect(c->gameObject());
  if (Rigidbody* rb = c->attachedRigidbody(); rb && rb->gameObject() != c->gameObject())
    collect(rb->gameObject());
  // Checked again just before each call: an earlier receiver may have destroyed a later one.
  for (auto& r : list)
    if (Component* comp = r.get(); comp && comp->awoken() && !comp->destroyed() && !comp->pendingDestroy())
      fn(comp);
}

// By the time events go out the solver has already changed a dynamic body's velocity, so the value
// saved in Rigidbody::PreStep is the one that describes the impact.
Vector3 VelocityOf(const Collider* c) {
  Rigidbody* rb = c->attachedRigidbody();
  if (!rb || !rb->bulletBody()) return {};
  return rb->isKinematic() ? rb->velocity() : rb->preStepVelocity();
}

}  // namespace

// Declared in order of dependency: the world holds pointers to the four members above it and is
// destroyed before them.
struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  layerMatrix_.fill(~0u);
  impl_->filter.owner = this;
  impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
  impl_->world.setGravity(ToBt(gravity_));
  // Static geometry never moves on its own: only active objects get their bounds refreshed.
  impl_->world.setForceUpdateAllAabbs(false);
  impl_->world.getSolverInfo().m_numIterations = 10;
}

// Goes through copies because Unregister edits the lists. Bodies must go before standalone
// colliders: each body hands its solid colliders back through AttachCollider, and those end up in
// standalone_ once no parent body is left.
PhysicsWorld::~PhysicsWorld() {
  for (WheelVehicle* v : std::vector<WheelVehicle*>(vehicles_)) Unregister(v);
  for (Rigidbody* rb : std::vector<Rigidbody*>(bodies_)) Unregister(rb);
  for (Collider* c : std::vector<Collider*>(standalone_)) {
    RemoveStandalone(c);
    c->world_ = nullptr;
  }
}

PhysicsWorld& PhysicsWorld::Current() { return Device::Current().GetOrAddSystem<PhysicsWorld>(); }

PhysicsWorld& PhysicsWorld::Of(const GameObject* go) {
  if (go && go->world() && go->world()->device())
    return go->world()->device()->GetOrAddSystem<PhysicsWorld>();
  return Current();
}

btDiscreteDynamicsWorld* PhysicsWorld::bullet() const { return &impl_->world; }

void PhysicsWorld::SetGravity(Vector3 g) {
  if (!g.IsFinite()) {
    Log::Warn("physics: non-finite gravity refused");
    return;
  }
  gravity_ = g;
  impl_->world.setGravity(ToBt(g));
  // Bodies are flagged to disregard the world's gravity, so the new value is handed to each one.
  // Passing the current setting back leaves it unchanged, applies the new gravity and wakes
  // dynamic bodies.
  for (Rigidbody* rb : bodies_) rb->SetUseGravity(rb->useGravity());
}

// ---- layers and ignored pairs ----

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return true;
  return (layerMatrix_[a] >> b) & 1u;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Warn("physics: IgnoreLayerCollision with a layer outside 0..31 refused");
    return;
  }
  // Both halves are written to keep the matrix symmetric. Ignoring 3 and 8 clears bit 8 in row 3
  // and bit 3 in row 8.
  if (ignore) {
    layerMatrix_[a] &= ~(1u << b);
    layerMatrix_[b] &= ~(1u << a);
  } else {
    layerMatrix_[a] |= 1u << b;
    layerMatrix_[b] |= 1u << a;
  }
  for (Collider* c : standalone_) {
    int l = c->gameObject()->layer();
    if (l == a || l == b) RefreshProxy(c->object_.get());
  }
  for (Rigidbody* rb : bodies_) {
    int l = rb->gameObject()->layer();
    if (l == a || l == b) RefreshProxy(rb->bulletBody());
  }
}

// Puts the smaller id first so that both orders give one key: ids 12 and 5 become {5, 12} either
// way.
PhysicsWorld::PairKey PhysicsWorld::KeyOf(const Collider* a, const Collider* b) {
  uint64_t x = a->GetInstanceID(), y = b->GetInstanceID();
  return x < y ? PairKey{x, y} : PairKey{y, x};
}

bool PhysicsWorld::IsIgnored(const Collider* a, const Collider* b) const {
  return a && b && !ignored_.empty() && ignored_.count(KeyOf(a, b)) > 0;
}

// Bullet pairs whole objects, so a compound body is expanded to its colliders, and one ignored
// pair among them keeps the two objects apart altogether.
bool PhysicsWorld::ObjectsIgnored(const btCollisionObject* a, const btCollisionObject* b) const {
  if (ignored_.empty()) return false;
  auto partsOf = [](const btCollisionObject* o) {
    std::vector<Collider*> parts;
    if (o->getUserIndex() == kTagCollider) parts.push_back(static_cast<Collider*>(o->getUserPointer()));
    if (o->getUserIndex() == kTagBody) parts = static_cast<Rigidbody*>(o->getUserPointer())->colliders();
    return parts;
  };
  for (Collider* x : partsOf(a))
    for (Collider* y : partsOf(b))
      if (IsIgnored(x, y)) return true;
  return false;
}

btCollisionObject* PhysicsWorld::ObjectOf(const Collider* c) {
  if (c->object_) return c->object_.get();
  // childIndex_ stays -1 when a collider was left out of its body's compound, for example for lack
  // of a usable shape. Such a collider lives in no Bullet object.
  if (c->attached_ && c->childIndex_ >= 0) return c->attached_->bulletBody();
  return nullptr;
}

void PhysicsWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  if (!a || !b || a == b) return;
  PairKey key = KeyOf(a, b);
  if (ignore) {
    ignored_.insert(key);
    triggerPairs_.erase(key);
    touchingPairs_.erase(key);
  } else {
    ignored_.erase(key);
  }
  btCollisionObject* oa = ObjectOf(a);
  btCollisionObject* ob = ObjectOf(b);
  if (!oa || !ob || !oa->getBroadphaseHandle() || !ob->getBroadphaseHandle()) return;
  // The filter is not asked about pairs that already exist, so the current one is removed by hand.
  // Lifting the rule takes a refresh, which offers the pair to the filter anew.
  if (ignore)
    impl_->world.getPairCache()->removeOverlappingPair(oa->getBroadphaseHandle(), ob->getBroadphaseHandle(),
                                                       &impl_->dispatcher);
  else
    RefreshProxy(oa);
}

void PhysicsWorld::RefreshProxy(btCollisionObject* obj) {
  if (!obj || !obj->getBroadphaseHandle()) return;
  impl_->world.getPairCache()->cleanProxyFromPairs(obj->getBroadphaseHandle(), &impl_->dispatcher);
  impl_->world.refreshBroadphaseProxy(obj);
}

// ---- registration ----

void PhysicsWorld::Register(Collider* c) {
  if (c->world_) return;
  c->world_ = this;
  AttachCollider(c);
}

void PhysicsWorld::Unregister(Collider* c) {
  if (c->world_ != this) return;
  // Exits go out first, while attached_ still leads to the body whose components should hear them.
  DropPairs(c, true);
  DetachCollider(c);
  c->world_ = nullptr;
}

// Finds the nearest body registered here, starting at the collider's own object. Disabled bodies
// are passed over because their world_ is cleared, and a controller gets none even below a body.
Rigidbody* PhysicsWorld::FindBody(const Collider* c) const {
  if (c->IsController()) return nullptr;
  for (const Transform* t = c->transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->world_ == this) return rb;
  return nullptr;
}

void PhysicsWorld::AttachCollider(Collider* c) {
  c->attached_ = FindBody(c);
  // A trigger keeps its own object even with a body, since Bullet's no-response flag covers a
  // whole object and would silence the solid parts too. attached_ still records the body, for
  // event delivery and for the filter.
  if (c->attached_ && !c->isTrigger()) {
    c->attached_->colliders_.push_back(c);
    c->attached_->RebuildShape();
  } else {
    AddStandalone(c);
  }
}

void PhysicsWorld::DetachCollider(Collider* c) {
  if (c->standaloneIndex_ >= 0) RemoveStandalone(c);
  if (Rigidbody* rb = c->attached_) {
    auto& list = rb->colliders_;
    // A trigger is not in this list, so detaching one rebuilds nothing. The rebuild has to come
    // before shape_ is freed below, because the body's old compound points to that shape.
    if (std::erase(list, c) > 0) rb->RebuildShape();
  }
  c->shape_.reset();
  c->attached_ = nullptr;
  c->childIndex_ = -1;
}

void PhysicsWorld::AddStandalone(Collider* c) {
  c->standaloneIndex_ = static_cast<int>(standalone_.size());
  standalone_.push_back(c);
  c->object_ = std::make_unique<btCollisionObject>();
  c->object_->setUserPointer(c);
  c->object_->setUserIndex(kTagCollider);
  c->syncedVersion_ = ~0u;
  c->shapeDirty_ = true;
  SyncStandalone(c);
}

void PhysicsWorld::RemoveStandalone(Collider* c) {
  if (c->object_ && c->object_->getBroadphaseHandle()) impl_->world.removeCollisionObject(c->object_.get());
  int i = c->standaloneIndex_;
  // The last entry fills the gap and takes over the index, so removal costs the same for any list
  // length but changes the order. Removing index 1 of 4 moves entry 3 to 1.
  if (i >= 0 && i < static_cast<int>(standalone_.size()) && standalone_[i] == c) {
    standalone_[i] = standalone_.back();
    standalone_[i]->standaloneIndex_ = i;
    standalone_.pop_back();
  }
  c->standaloneIndex_ = -1;
  c->object_.reset();
  c->shape_.reset();
}

// Brings one standalone collider's Bullet object up to date with its transform and settings.
void PhysicsWorld::SyncStandalone(Collider* c) {
  Transform* t = c->transform();
  unsigned version = t->version();
  int layer = c->gameObject()->layer();
  if (version == c->syncedVersion_ && layer == c->syncedLayer_ && !c->shapeDirty_) return;
  btCollisionObject* obj = c->object_.get();
  Vector3 scale = AbsScale(t->lossyScale());
  bool inWorld = obj->getBroadphaseHandle() != nullptr;
  bool rebuild = c->shapeDirty_ || !(scale == c->syncedScale_);
  Vector3 pos = c->ShapeWorldPosition();
  Quaternion rot = c->ShapeWorldRotation();
  bool poseOk = pos.IsFinite() && rot.IsFinite() && scale.IsFinite();
  if (!poseOk) {
    if (!c->badPoseLogged_)
      Log::Warn("physics: collider on '" + c->gameObject()->name() +
                "' has a non-finite pose; kept where it was");
    c->badPoseLogged_ = true;
    if (!inWorld) c->syncedVersion_ = version;
    return;
  }
  c->badPoseLogged_ = false;
  c->syncedVersion_ = version;
  if (rebuild || layer != c->syncedLayer_ || !inWorld) {
    // Taken out before its shape is replaced, so Bullet keeps no contacts built on the freed one.
    // Adding it again also has the filter judge a new layer.
    if (inWorld) impl_->world.removeCollisionObject(obj);
    if (rebuild) {
      c->shape_ = c->BuildShape(scale);
      c->syncedScale_ = scale;
      c->shapeDirty_ = false;
    }
    c->syncedLayer_ = layer;
    if (!c->shape_) return;  // refused shape: stays out of the world until its settings change
    obj->setCollisionShape(c->shape_.get());
    int flags = obj->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Kinematic objects stay active so that Bullet refreshes their bounds and contacts; static
    // ones are put to sleep and rely on updateSingleAabb below when they move.
    bool mover = c->attached_ || c->IsController();
    if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= mover ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    obj->setCollisionFlags(flags);
    obj->forceActivationState(mover ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    obj->setWorldTransform(ToBt(pos, rot));
    obj->setInterpolationWorldTransform(obj->getWorldTransform());
    impl_->world.addCollisionObject(obj, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    return;
  }
  obj->setWorldTransform(ToBt(pos, rot));
  obj->setInterpolationWorldTransform(obj->getWorldTransform());
  impl_->world.updateSingleAabb(obj);
}

void PhysicsWorld::OnShapeChanged(Collider* c) {
  // Tested first because a trigger on a body is standalone and attached at once, and its shape is
  // its own.
  if (c->standaloneIndex_ >= 0)
    SyncStandalone(c);
  else if (c->attached_)
    c->attached_->RebuildShape();
}

void PhysicsWorld::RebindHierarchy(Rigidbody* rb) {
  for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>(true)) {
    // Only colliders whose nearest body has changed are moved. Colliders under a nearer body keep
    // it, and the same test serves when a body arrives and when it leaves.
    if (c->world_ != this || FindBody(c) == c->attached_) continue;
    DetachCollider(c);
    AttachCollider(c);
  }
}

void PhysicsWorld::Register(Rigidbody* rb) {
  if (rb->world_) return;
  // world_ and the Bullet body must both be there before RebindHierarchy: FindBody accepts only
  // bodies with this world_, and RebuildShape returns at once without a body.
  rb->world_ = this;
  rb->registryIndex_ = static_cast<int>(bodies_.size());
  bodies_.push_back(rb);
  rb->CreateBody();
  RebindHierarchy(rb);
  rb->RebuildShape();
}

void PhysicsWorld::Unregister(Rigidbody* rb) {
  if (rb->world_ != this) return;
  if (rb->body_ && rb->body_->isInWorld()) impl_->world.removeRigidBody(rb->body_.get());
  int i = rb->registryIndex_;
  if (i >= 0 && i < static_cast<int>(bodies_.size()) && bodies_[i] == rb) {
    bodies_[i] = bodies_.back();
    bodies_[i]->registryIndex_ = i;
    bodies_.pop_back();
  }
  rb->registryIndex_ = -1;
  // Cleared before the colliders are attached again below; otherwise FindBody would return this
  // same body.
  rb->world_ = nullptr;
  for (WheelVehicle* v : vehicles_) v->ReleaseVehicle();  // rebuilt on their next step if still usable
  std::vector<Collider*> parts = rb->colliders_;
  rb->colliders_.clear();
  for (Collider* c : parts) {
    c->attached_ = nullptr;
    c->childIndex_ = -1;
    c->shape_.reset();
  }
  rb->children_.clear();
  rb->DestroyBody();
  for (Collider* c : parts) AttachCollider(c);
  // Triggers that rode on the body become static (or move to a parent body).
  if (rb->gameObject()) RebindHierarchy(rb);
}

void PhysicsWorld::Register(WheelVehicle* v) {
  if (std::find(vehicles_.begin(), vehicles_.end(), v) == vehicles_.end()) vehicles_.push_back(v);
}

void PhysicsWorld::Unregister(WheelVehicle* v) {
  if (std::erase(vehicles_, v) > 0) v->ReleaseVehicle();
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* obj, int childIndex) {
  if (!obj) return nullptr;
  if (obj->getUserIndex() == kTagCollider) return static_cast<Collider*>(obj->getUserPointer());
  if (obj->getUserIndex() == kTagBody)
    return static_cast<Rigidbody*>(obj->getUserPointer())->ColliderAt(childIndex);
  return nullptr;
}

bool PhysicsWorld::Accepts(const Collider* c, int mask, bool hitTriggers) const {
  if (!c || !c->inWorld() || !c->gameObject()) return false;
  int layer = c->gameObject()->layer();
  // Bit n of the mask stands for layer n: mask 5 admits layers 0 and 2. An object on a layer
  // outside 0..31 is refused, though LayersCollide lets it collide.
  if (layer < 0 || layer > 31 || !((static_cast<uint32_t>(mask) >> layer) & 1u)) return false;
  return hitTriggers || !c->isTrigger();
}

bool PhysicsWorld::MayCollide(const Collider* a, const Collider* b) const {
  return LayersCollide(a->gameObject()->layer(), b->gameObject()->layer()) && !IsIgnored(a, b);
}

// ---- the step ----

void PhysicsWorld::SyncTransforms() {
  for (size_t i = 0; i < standalone_.size(); ++i) SyncStandalone(standalone_[i]);
  for (Rigidbody* rb : bodies_)
    if (rb->shapeDirty_) rb->RebuildShape();
}

void PhysicsWorld::FixedStep(float dt) {
  // Written this way round so that NaN is refused too.
  if (!(dt > 0.0f)) return;
  SyncTransforms();
  for (Rigidbody* rb : bodies_) rb->PreStep(dt);
  for (WheelVehicle* v : vehicles_) v->PreStep(dt);
  // Zero substeps makes Bullet advance by exactly dt in one step, without saving up or
  // interpolating time.
  impl_->world.stepSimulation(dt, 0, dt);
  for (Rigidbody* rb : bodies_) rb->PostStep();
  for (WheelVehicle* v : vehicles_) v->PostStep();
  ++stepCount_;

  std::vector<std::pair<Pair, bool>> triggerEvents;
  std::vector<CollisionEvent> collisionEvents;
  // Both lists are complete before any callback runs, because callbacks may remove objects and
  // with them the manifolds being read.
  DetectTriggers(triggerEvents);
  DetectCollisions(collisionEvents);
  for (auto& [pair, enter] : triggerEvents) {
    Collider* a = pair.a.get();
    Collider* b = pair.b.get();
    if (!a || !b) continue;
    DeliverTrigger(a, b, enter);
    if (pair.a && pair.b) DeliverTrigger(b, a, enter);
  }
  for (auto& [pair, contacts, enter] : collisionEvents) {
    if (!pair.a || !pair.b) continue;
    DeliverCollision(pair.a.get(), pair.b.get(), contacts, false, enter);
    if (pair.a && pair.b) DeliverCollision(pair.b.get(), pair.a.get(), contacts, true, enter);
  }
}

void PhysicsWorld::DetectTriggers(std::vector<std::pair<Pair, bool>>& events) {
  std::map<PairKey, Pair> found;
  btCollisionDispatcher& d = impl_->dispatcher;
  for (int i = 0; i < d.getNumManifolds(); ++i) {
    btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const btCollisionObject* oa = m->getBody0();
    const btCollisionObject* ob = m->getBody1();
    if (!oa->hasContactResponse() || !ob->hasContactResponse()) {
      for (int j = 0; j < m->getNumContacts(); ++j) {
        const btManifoldPoint& p = m->getContactPoint(j);
        if (p.getDistance() > 0.0f) continue;
        Collider* ca = ColliderOf(oa, p.m_index0);
        Collider* cb = ColliderOf(ob, p.m_index1);
        if (!ca || !cb || ca == cb || IsIgnored(ca, cb)) continue;
        if (!ca->isTrigger() && !cb->isTrigger()) continue;
        found.emplace(KeyOf(ca, cb), Pair{ca, cb});
      }
    }
  }
  // With P and Q stored from last step and Q and R found now, R gets an enter, P an exit and Q
  // nothing. An exit is dropped if either collider is gone.
  for (auto& [key, pair] : found)
    if (!triggerPairs_.count(key)) events.push_back({pair, true});
  for (auto& [key, pair] : triggerPairs_)
    if (!found.count(key) && pair.a && pair.b) events.push_back({pair, false});
  triggerPairs_ = std::move(found);
}

void PhysicsWorld::DetectCollisions(std::vector<CollisionEvent>& events) {
  std::map<PairKey, std::pair<Pair, std::vector<ContactPoint>>> found;
  btCollisionDispatcher& d = impl_->dispatcher;
  for (int i = 0; i < d.getNumManifolds(); ++i) {
    btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const btCollisionObject* oa = m->getBody0();
    const btCollisionObject* ob = m->getBody1();
    if (!oa->hasContactResponse() || !ob->hasContactResponse()) continue;
    if (oa->isStaticOrKinematicObject() && ob->isStaticOrKinematicObject()) continue;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      // A gap of up to 0.01 still counts as touching, so a resting body whose contact opens by a
      // hair does not exit and enter again.
      if (p.getDistance() > 0.01f) continue;
      Collider* ca = ColliderOf(oa, p.m_index0);
      Collider* cb = ColliderOf(ob, p.m_index1);
      if (!ca || !cb || ca == cb) continue;
      auto [it, fresh] = found.try_emplace(KeyOf(ca, cb), Pair{ca, cb}, std::vector<ContactPoint>{});
      // A second manifold may list the same colliders the other way round. Bullet's normal points
      // from B to A, so it is turned whenever this manifold's A is not the stored pair.a.
      bool flip = it->second.first.a.get() != ca;
      Vector3 normal = FromBt(p.m_normalWorldOnB) * (flip ? -1.0f : 1.0f);  // toward pair.a
      Vector3 point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
      it->second.second.push_back({point, normal, p.getDistance(), nullptr, nullptr});
    }
  }
  std::map<PairKey, Pair> now;
  for (auto& [key, entry] : found) {
    if (!touchingPairs_.count(key)) events.push_back({entry.first, entry.second, true});
    now.emplace(key, entry.first);
  }
  for (auto& [key, pair] : touchingPairs_)
    if (!found.count(key) && pair.a && pair.b) events.push_back({pair, {}, false});
  touchingPairs_ = std::move(now);
}

void PhysicsWorld::DeliverTrigger(Collider* self, Collider* other, bool enter) {
  Ref<Collider> otherRef(other);
  ForReceivers(self, [&](Component* comp) {
    if (!otherRef) return;
    if (enter)
      comp->OnTriggerEnter(otherRef.get());
    else
      comp->OnTriggerExit(otherRef.get());
  });
}

void PhysicsWorld::DeliverCollision(Collider* self, Collider* other,
                                    const std::vector<ContactPoint>& contacts, bool flip, bool enter) {
  Collision col;
  col.collider = other;
  col.rigidbody = other->attachedRigidbody();
  // Seen from self: falling at (0, -5, 0) onto something at rest gives (0, 5, 0).
  col.relativeVelocity = VelocityOf(other) - VelocityOf(self);
  for (ContactPoint cp : contacts) {
    // Stored normals point toward pair.a, so the second delivery turns them to point toward its
    // own self.
    if (flip) cp.normal = -cp.normal;
    cp.thisCollider = self;
    cp.otherCollider = other;
    col.contacts.push_back(cp);
  }
  Ref<Collider> otherRef(other);
  ForReceivers(self, [&](Component* comp) {
    if (!otherRef) return;
    if (enter)
      comp->OnCollisionEnter(col);
    else
      comp->OnCollisionExit(col);
  });
}

void PhysicsWorld::DropPairs(Collider* c, bool sendExits) {
  std::vector<Pair> exits;
  for (auto it = triggerPairs_.begin(); it != triggerPairs_.end();) {
    if (it->second.a.get() == c || it->second.b.get() == c || !it->second.a || !it->second.b) {
      exits.push_back(it->second);
      it = triggerPairs_.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(touchingPairs_, [c](const auto& kv) {
    return kv.second.a.get() == c || kv.second.b.get() == c || !kv.second.a || !kv.second.b;
  });
  if (!sendExits) return;
  // Runs on the copied list because callbacks may change triggerPairs_.
  for (Pair& p : exits) {
    if (!p.a || !p.b) continue;
    DeliverTrigger(p.a.get(), p.b.get(), false);
    if (p.a && p.b) DeliverTrigger(p.b.get(), p.a.get(), false);
  }
}

}  // namespace bf
