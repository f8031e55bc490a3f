/*
 * Hands out pooled projectiles, grenades and effects for a match. A bullet kind is mapped to a
 * template name, the object is spawned from ObjectPool under that name, and an empty name means
 * nothing is spawned. Projectiles are told their owner and then started; most effects are given a
 * fixed lifetime, after which a sequence on this component returns them to the pool. The current
 * instance is kept per device, set in Awake and cleared in OnDestroy.
 */
#include "weapons/weapons_pool_manager.h"

#include "platform/core/device.h"
#include "platform/core/random.h"
#include "platform/net/network_view.h"
#include "platform/physics/collider.h"
#include "platform/pool/object_pool.h"

namespace bf {

namespace {

// The lookups return references, so "no template" needs a string that outlives the call.
const std::string kNone;

struct HitFx {
  // Points at one of the manager's own name fields; null means the kind has no effect.
  const std::string* templateName;
  float lifetime;
  // Whether the effect is turned to the given direction or spawned unrotated.
  bool alongNormal;
};

}  // namespace

WeaponsPoolManager* WeaponsPoolManager::instance() {
  return Device::Current().Get<WeaponsPoolManagerStatics>().instance;
}

// The manager that woke last becomes the instance.
void WeaponsPoolManager::Awake() { Device::Current().Get<WeaponsPoolManagerStatics>().instance = this; }

void WeaponsPoolManager::OnDestroy() {
  auto& s = Device::Current().Get<WeaponsPoolManagerStatics>();
  // A newer manager may already have taken the place; destroying the old one must not clear it.
  if (s.instance == this) s.instance = nullptr;
}

// Sets up pools for the projectiles and the frequent effects. Explosions, bullet holes, smoke and
// molotov grenades get none here, and of the kill effects only the first does.
void WeaponsPoolManager::Start() {
  ObjectPool::CreatePool(GunBulletTemplate, 30);
  ObjectPool::CreatePool(BlasterBulletTemplate, 10);
  ObjectPool::CreatePool(Missile_1Template, 5);
  ObjectPool::CreatePool(ArrowTemplate, 4);
  ObjectPool::CreatePool(bloodParticlesTemplate, 6);
  ObjectPool::CreatePool(bulletParticlesTemplate, 10);
  ObjectPool::CreatePool(GrenadeTemplate, 3);
  ObjectPool::CreatePool(GrenadeGunBulletTemplate, 3);
  if (!PlayerKillFXs.empty()) ObjectPool::CreatePool(PlayerKillFXs.front(), 3);
}

// Smoke and molotov grenades fall to the default, so Shoot and CreateBullet return null for them.
const std::string& WeaponsPoolManager::BulletTemplateFor(BulletType type) const {
  switch (type) {
    case BulletType::GunBullet:
      return GunBulletTemplate;
    case BulletType::Missile_1:
      return Missile_1Template;
    case BulletType::Grenade:
      return GrenadeTemplate;
    case BulletType::Arrow:
      return ArrowTemplate;
    case BulletType::BlasterBullet:
      return BlasterBulletTemplate;
    case BulletType::GrenadeGunBullet:
      return GrenadeGunBulletTemplate;
    default:
      return kNone;
  }
}

const std::string& WeaponsPoolManager::GrenadeTemplateFor(BulletType type) const {
  switch (type) {
    case BulletType::Grenade:
      return GrenadeTemplate;
    case BulletType::SmokeGrenade:
      return SmokeGrenadeTemplate;
    case BulletType::MolotovGrenade:
      return MolotovGrenadeTemplate;
    default:
      return kNone;
  }
}

BaseBulletScript* WeaponsPoolManager::Shoot(BulletType bulletType, Vector3 pos, Quaternion rot,
                                            NetworkView* parentView, bool isOriginal) {
  return SpawnBullet(bulletType, pos, rot, parentView, isOriginal);
}

// Returns null if the kind has no template, the pool gives no object, or the object has no
// projectile component. The bullet field follows the last spawn attempt that got past the name
// check, so it may be null.
BaseBulletScript* WeaponsPoolManager::SpawnBullet(BulletType bulletType, Vector3 pos, Quaternion rot,
                                                  NetworkView* parentView, bool isOriginal) {
  const std::string& name = BulletTemplateFor(bulletType);
  if (name.empty()) return nullptr;
  GameObject* go = ObjectPool::Spawn(name, pos, rot);
  BaseBulletScript* b = go ? go->GetComponent<BaseBulletScript>() : nullptr;
  bullet.Reset(b);
  if (!b) {
    if (go) ObjectPool::Recycle(go);  // a template without a projectile component
    return nullptr;
  }
  b->parentView.Reset(parentView);
  // 0 stands for a projectile without an owning view.
  b->parentViewID = parentView ? parentView->viewID() : 0;
  b->isOriginal = isOriginal;
  // Has to come last: a pooled object may still carry the previous shot's owner, and OnSpawn
  // should see the new one.
  b->OnSpawn();
  return b;
}

GameObject* WeaponsPoolManager::SpawnGrenade(Vector3 pos, Quaternion dir, uint8_t grenadeType) {
  // The kind arrives as a plain byte, so a number outside the enum is turned into the empty name.
  auto kind = EnumFromInt<BulletType>(grenadeType);
  const std::string& name = kind ? GrenadeTemplateFor(*kind) : kNone;
  if (name.empty()) return nullptr;
  return ObjectPool::Spawn(name, pos, dir);
}

void WeaponsPoolManager::ShowBulletHitFX(Vector3 pos, Vector3 flowDir, BulletType bulletType) {
  HitFx e{nullptr, 0, false};
  switch (bulletType) {
    case BulletType::GunBullet:
    case BulletType::BlasterBullet:
      e = {&bulletParticlesTemplate, 0.8f, true};
      break;
    case BulletType::Missile_1:
      e = {&missile1ExplosionTemplate, 2.0f, false};
      break;
    case BulletType::Grenade:
    case BulletType::GrenadeGunBullet:
      e = {&grenadeExplosionTemplate, 2.0f, false};
      break;
    case BulletType::SmokeGrenade:
      // Lifetimes are in seconds; smoke stays longest because the cloud itself is the effect.
      e = {&smokeGrenadeExplosionTemplate, 14.0f, false};
      break;
    case BulletType::MolotovGrenade:
      e = {&molotovGrenadeExplosionTemplate, 6.0f, false};
      break;
    case BulletType::Arrow:
      // Arrows have no hit effect.
      return;
  }
  if (!e.templateName || e.templateName->empty()) return;
  // Placed before it wakes, so its flash and bang start where it is.
  GameObject* go = ObjectPool::Spawn(*e.templateName, pos, Quaternion::identity());
  if (!go) return;
  if (e.alongNormal) {
    // Forward along the normal first, then the up axis turned onto it too.
    Quaternion rot = Quaternion::LookRotation(flowDir);
    // The result has the object's up axis along flowDir. For flowDir (0, 0, 1) the first rotation
    // is the identity, and the second turns up from (0, 1, 0) to (0, 0, 1), leaving forward at (0,
    // -1, 0).
    go->transform()->SetRotation(Quaternion::FromToRotation(rot * Vector3::up(), flowDir) * rot);
    bulletParticles.Reset(go);
  } else {
    fx.Reset(go);
  }
  RecycleAfter(e.lifetime, go);
}

void WeaponsPoolManager::ShowCarExplosion(Vector3 pos, Quaternion rot) {
  GameObject* go = ObjectPool::Spawn(carExplosion, pos, rot);
  if (!go) return;
  fx.Reset(go);
  RecycleAfter(2.0f, go);
}

// Unlike bullet particles, blood keeps its forward axis along flowDir.
void WeaponsPoolManager::ShowBloodParticles(Vector3 pos, Vector3 flowDir) {
  GameObject* go = ObjectPool::Spawn(bloodParticlesTemplate, pos, Quaternion::LookRotation(flowDir));
  if (!go) return;
  fx.Reset(go);
  RecycleAfter(1.0f, go);
}

void WeaponsPoolManager::ShowBulletHole(const RaycastHit& hitInfo, bool isOnPlayer) {
  const std::string& name = isOnPlayer ? playerHitBulletHole : bulletHoleTemplate;
  if (name.empty()) return;
  // Parented to the collider that was hit, so the hole moves with it; without a collider it has no
  // parent. No timed recycle is started for holes.
  Transform* parent = hitInfo.collider ? hitInfo.collider->transform() : nullptr;
  GameObject* go = ObjectPool::Spawn(name, parent, hitInfo.point, Quaternion::LookRotation(hitInfo.normal));
  hole.Reset(go);
}

// Picks one of the kill effects at random and returns it for the caller to place; null when the
// list is empty or the spawn fails.
GameObject* WeaponsPoolManager::PlayPlayerKillFX() {
  if (PlayerKillFXs.empty()) return nullptr;
  const std::string& name = PlayerKillFXs[Random::Range(0, static_cast<int>(PlayerKillFXs.size()))];
  GameObject* go = ObjectPool::Spawn(name);
  if (go) RecycleAfter(1.9f, go);
  return go;
}

void WeaponsPoolManager::RecycleAfter(float time, GameObject* go) {
  StartSequence(RecycleLater(time, Ref<GameObject>(go)));
}

// Takes the Ref by value so that it lives in the coroutine across the wait. The object can be
// destroyed in the meantime, hence the check before recycling.
Sequence WeaponsPoolManager::RecycleLater(float time, Ref<GameObject> go) {
  co_await WaitSeconds{time};
  if (GameObject* g = go.get(); g && !g->destroyed()) ObjectPool::Recycle(g);
}

}  // namespace bf
