/*
 * Trigger events become projectiles here: PushBullet checks the magazine and picks muzzles by
 * shootType, and CreateBullet aims, spawns, spreads and sets the damage of each projectile.
 * ShootFromRPC spawns at a given pose instead, without aiming, spread or ammo use. Awake finds the
 * holder's weapon set and network view, on which the ownership checks rest; PushBullet spends
 * rounds only on the owner's copy, which alone sends the reload call. Catalog data is bound on
 * demand through gunInfo.
 */
#include "weapons/base_weapon_script.h"

#include "data/data_model.h"
#include "data/shop_item.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/net/network_view.h"
#include "platform/render/particle_system.h"
#include "weapons/base_bullet_script.h"
#include "weapons/i_shootable.h"
#include "weapons/player_weapon_manager.h"
#include "weapons/weapons_pool_manager.h"
#include "weapons/weapons_seams.h"

namespace bf {

namespace {

// Gives gunId a lasting string to return by reference when the weapon has no shop item.
const std::string kNoId;

IWeaponsWindow* Window() { return WeaponsSeams::Current().gameWindow; }

// The local player's character is this weapon's holder.
bool HeldByOurPlayer(int parentViewID) {
  IWeaponsMatch* match = WeaponsSeams::Current().match;
  int ours = match ? match->OurPlayerViewID() : 0;
  // An ID of 0 means no player; without this test a weapon with no view, whose ID is also 0, would
  // match.
  return ours != 0 && ours == parentViewID;
}

}  // namespace

// --- properties ---

int BaseWeaponScript::parentViewID() const {
  NetworkView* v = parentNetworkView.get();
  return v ? v->viewID() : 0;
}

const std::string& BaseWeaponScript::gunId() const {
  ShopItem* item = GetComponent<ShopItem>();
  return item ? item->id : kNoId;
}

GunInfo* BaseWeaponScript::gunInfo() {
  if (_gunInfo) return _gunInfo;
  DataModel* catalog = DataModel::instance();
  GunInfo* info = catalog ? catalog->GetGunConfig(gunId()) : nullptr;
  if (!info) {
    // The lookup is repeated at each call while the record is missing, but the warning is given
    // once.
    if (!gunInfoMissingLogged_) Log::Warn("weapon '" + gunId() + "' has no catalog record");
    gunInfoMissingLogged_ = true;
    return nullptr;
  }
  BindCatalogRecord(*info);
  return _gunInfo;
}

// Once per weapon: the weapon takes the record's kind, price and icon. The shared record keeps
// the descriptor of the first weapon bound to it while that weapon lives, so the many copies
// of a gun (one per character) do not each repoint it.
void BaseWeaponScript::BindCatalogRecord(GunInfo& info) {
  _gunInfo = &info;
  bulletType = info.bulletType;
  ShopItem* item = GetComponent<ShopItem>();
  if (!info.myShopItem) info.myShopItem.Reset(item);
  if (!item) return;
  item->price = info.price;
  item->icon = info.gunIcon;
  item->isFreeGood = info.isFreeItem;
}

void BaseWeaponScript::SetGunInfo(GunInfo info) {
  ownGunInfo_ = std::move(info);
  // Points into this weapon's own storage, so later gunInfo calls return it and skip the catalog
  // binding, which would set bulletType and the shop item.
  _gunInfo = &*ownGunInfo_;
}

ShopItem* BaseWeaponScript::myShopItem() {
  GunInfo* info = gunInfo();
  ShopItem* bound = info ? info->myShopItem.get() : nullptr;
  return bound ? bound : GetComponent<ShopItem>();
}

float BaseWeaponScript::damage() {
  GunInfo* info = gunInfo();
  return info ? info->damage() : 0.0f;
}

IWeaponHolder* BaseWeaponScript::holder() const {
  PlayerWeaponManager* set = weaponSet_.get();
  return set ? set->gameObject()->GetComponent<IWeaponHolder>() : nullptr;
}

// The reference holds a plain Component, so the cast gives null both when it is empty and when it
// is of another kind; callers test for that.
IWeaponSound* BaseWeaponScript::sound() const { return dynamic_cast<IWeaponSound*>(shootSound.get()); }

IShootable* BaseWeaponScript::shootDelegate() const {
  return dynamic_cast<IShootable*>(shootRPCDelegate.get());
}

bool BaseWeaponScript::OwnerIsLocal() const {
  NetworkView* v = parentNetworkView.get();
  return v && v->isMine();
}

// --- lifecycle ---

void BaseWeaponScript::Awake() {
  // A weapon outside any weapon set keeps the network view and relay it was given.
  weaponSet_.Reset(gameObject()->GetComponentInParent<PlayerWeaponManager>());
  if (PlayerWeaponManager* set = weaponSet_.get()) {
    parentNetworkView.Reset(set->view());
    // The character relays the synchronised shots of the weapons it holds.
    if (!shootRPCDelegate)
      if (auto* relay = dynamic_cast<Component*>(set->gameObject()->GetComponent<IShootable>()))
        shootRPCDelegate.Reset(relay);
  }
  // Replaces the field's default of 50 with this weapon's own magazine size.
  _ammo = MAX_AMMO;
}

void BaseWeaponScript::Start() {
  if (!parentNetworkView) return;
  if (IWeaponsWindow* w = Window(); w && OwnerIsLocal()) {
    w->ShowCrosshair(showCrosshair);
    w->SetShootBtnMode(shootBtnMode);
    w->ShowSniperModeBtn(hasSniperMode);
  }
  // A sound on the weapon's own object takes precedence; without one the assigned shootSound
  // stays.
  if (auto* own = dynamic_cast<Component*>(gameObject()->GetComponent<IWeaponSound>())) shootSound.Reset(own);
  if (!animator) animator.Reset(GetComponent<Animator>());
  if (!WeaponsSeams::Current().match) return;  // a menu or shop preview
  UpdateAmmoUI();
  if (IWeaponSound* s = sound()) s->SetLoop(isLoopSound);
}

void BaseWeaponScript::OnEnable() {
  // A reload cut short by putting the weapon away is dropped, and the ammo count stays as it was.
  isReloading = false;
  if (!OwnerIsLocal()) return;
  UpdateAmmoUI();
  UpdateIconUI();
  if (IWeaponsWindow* w = Window()) {
    w->SetShootBtnMode(shootBtnMode);
    w->ShowSniperModeBtn(hasSniperMode);
    w->ShowCrosshair(showCrosshair);
  }
  CustomizeCamFollows();
}

void BaseWeaponScript::OnDisable() {
  if (IWeaponSound* s = sound()) s->Stop();
}

void BaseWeaponScript::Show(bool val) { gameObject()->SetActive(val); }

// --- firing ---

void BaseWeaponScript::StartShooting(float) {
  IWeaponSound* s = sound();
  // Looping weapons start their sound and effects here for the whole burst; the others do so per
  // shot in PushBullet.
  if (s && isLoopSound && _ammo > 0) {
    s->SetLoop(true);
    s->Play();
    PlayMuzzleFlashes(true);
    PlayShellFX(true);
  }
  if (Animator* a = animator.get(); a && _ammo > 0) {
    a->SetBool("Shoot", true);
    a->Play("Shoot");
  }
}

void BaseWeaponScript::StopShooting() {
  isShooting = false;
  if (IWeaponSound* s = sound(); s && s->loop()) {
    if (isReloading)
      s->SetLoop(false);  // the current pass finishes
    else
      s->Stop();
  }
  if (Animator* a = animator.get()) a->SetBool("Shoot", false);
  if (isLoopSound) {
    PlayMuzzleFlashes(false);
    PlayShellFX(false);
  }
}

void BaseWeaponScript::PushBullet() {
  // Zero asks for a reload, while a negative count only gives the dry-fire sound.
  if (_ammo == 0) {
    Reload();
    return;
  }
  if (_ammo < 0) {
    if (IWeaponSound* s = sound()) {
      s->Stop();
      if (!s->isPlaying()) s->PlayOneShot(dryFireClip);
    }
    return;
  }
  if (!isLoopSound) {
    PlayMuzzleFlashes(true);
    // Stopped first so that the shell effect starts afresh at each shot, even if the last one is
    // still running.
    PlayShellFX(false);
    PlayShellFX(true);
    if (IWeaponSound* s = sound()) s->PlayOneShot("");  // the sound's own clip, overlapping
  } else {
    shootStartTime = Time::time();
  }
  int count = static_cast<int>(bulletPivots.size());
  switch (shootType) {
    case ShootType::SingleOne:
      CreateBullet(0);
      break;
    case ShootType::ByQueue:
      CreateBullet(QueuedPivotIndex());
      break;
    case ShootType::AllAtOne:
      for (int i = 0; i < count; ++i) CreateBullet(i);
      break;
  }
  // One round goes per call, even when AllAtOne fires from every muzzle; other devices' copies
  // leave the count alone.
  if (OwnerIsLocal()) {
    --_ammo;
    if (IWeaponsWindow* w = Window()) w->SetAmmo(_ammo);
  }
}

int BaseWeaponScript::QueuedPivotIndex() const {
  int count = static_cast<int>(bulletPivots.size());
  // CreateBullet raises the counter after this is read, so with three muzzles the shots use 0, 1,
  // 2, then 0 again. Without muzzles the result is 0, which PivotAt turns into null.
  return count > 0 ? shootedBulletsCount % count : 0;
}

Transform* BaseWeaponScript::PivotAt(int index) const {
  if (index < 0 || index >= static_cast<int>(bulletPivots.size())) return nullptr;
  GameObject* go = bulletPivots[index].get();
  return go ? go->transform() : nullptr;
}

Quaternion BaseWeaponScript::ShotRotation(const Transform& pivot) const {
  // Other devices have no use for the aim point here and follow the muzzle's forward axis,
  // dropping its roll.
  if (!OwnerIsLocal()) return Quaternion::LookRotation(pivot.forward());
  if (doNotOvveridePivotDir || !weaponSet_) return pivot.rotation();
  Vector3 toAim = weaponSet_->bulletTargetPoint - pivot.position();
  // Within about 0.00001 units of the muzzle the aim point gives no usable direction, so the
  // muzzle's own rotation serves.
  if (toAim.sqrMagnitude() < 1e-10f) return pivot.rotation();
  return Quaternion::LookRotation(toAim);
}

BaseBulletScript* BaseWeaponScript::Spawn(Vector3 pos, Quaternion rotation) {
  WeaponsPoolManager* pools = WeaponsPoolManager::instance();
  BaseBulletScript* b =
      pools ? pools->Shoot(bulletType, pos, rotation, parentNetworkView.get(), OwnerIsLocal()) : nullptr;
  currentBullet.Reset(b);
  return b;
}

void BaseWeaponScript::AddSpread(BaseBulletScript& b) {
  // The error is the full width of the spread, centred on the aim: with delta.x of 4, a draw of
  // 0.75 turns the projectile by 4 × 0.25 = 1 degree. Without a record there is no spread.
  GunInfo* info = gunInfo();
  Vector3 delta = info ? info->errorDelta : Vector3::zero();
  Transform* t = b.transform();
  locAngles = t->localEulerAngles();
  float u = Random::value(), v = Random::value();
  t->SetLocalEulerAngles(
      {locAngles.x + delta.x * (u - 0.5f), locAngles.y + delta.y * (v - 0.5f), locAngles.z});
}

void BaseWeaponScript::CreateBullet(int bulletPivotIndex) {
  Transform* pivot = PivotAt(bulletPivotIndex);
  if (!pivot) return;  // a weapon that fires needs its muzzle points
  ++shootedBulletsCount;
  isShooting = true;
  bulletPivot.Reset(pivot->gameObject());
  rot = ShotRotation(*pivot);
  BaseBulletScript* b = Spawn(pivot->position(), rot);
  if (!b) return;
  AddSpread(*b);
  // Replaces whatever damage the pooled projectile carried; with no catalog record this is 0.
  b->SetDamage(damage());
}

void BaseWeaponScript::ShootFromRPC(Vector3 pos, Vector3 euler, float) {
  gunInfo();  // binds the projectile kind before the first shot
  BaseBulletScript* b = Spawn(pos, Quaternion::Euler(euler));
  // A sound already playing is left to run, so rapid shots do not restart it.
  if (IWeaponSound* s = sound(); s && !s->isPlaying()) s->Play();
  if (b) b->SetDamage(damage());
  if (OwnerIsLocal())
    if (IWeaponsWindow* w = Window()) w->SetAmmo(_ammo);
}

bool BaseWeaponScript::OnFindAmmo() {
  // Added without a cap: 48 rounds and a bonus of 6 give 54 even when MAX_AMMO is 50.
  _ammo += _findedAmmoBonusCount;
  return true;
}

// --- reload ---

void BaseWeaponScript::OnShootCycleEnded() {
  if (OwnerIsLocal() && _ammo == 0) Reload();
}

void BaseWeaponScript::Reload() {
  if (_ammo == MAX_AMMO) return;
  isReloading = true;
  // OwnerIsLocal has just shown that the view exists, so it can be used without a null test.
  if (OwnerIsLocal()) parentNetworkView->RPC("ReloadR", RpcTarget::All);
}

void BaseWeaponScript::PlayReloadSound() {
  if (IWeaponSound* s = sound(); s && !reloadSound.empty()) s->PlayOneShot(reloadSound);
}

void BaseWeaponScript::OnReloadFinished() {
  isReloading = false;
  _ammo = MAX_AMMO;
  if (OwnerIsLocal())
    if (IWeaponsWindow* w = Window()) w->SetAmmo(_ammo);
  IWeaponHolder* h = holder();
  // With the attack still held, firing resumes by itself, with a hold of 0.
  if (h && h->IsInAttackMode() && continueSootAfterReload) StartShooting(0);
}

void BaseWeaponScript::ResetAmmoCount() {
  _ammo = MAX_AMMO;
  UpdateAmmoUI();
}

void BaseWeaponScript::OnPlyerThrowGrenade() {
  if (IWeaponSound* s = sound()) s->Stop();
  isReloading = false;
}

// --- HUD and camera ---

void BaseWeaponScript::UpdateAmmoUI() {
  if (OwnerIsLocal())
    if (IWeaponsWindow* w = Window()) w->SetAmmo(_ammo);
  // The selector follows the match's own player, a narrower test than ownership: a locally driven
  // view with another ID updates the window but not the selector.
  if (IWeaponSelector* selector = WeaponsSeams::Current().weaponSelector;
      selector && HeldByOurPlayer(parentViewID()))
    selector->SetAmmoCount(_ammo);
}

void BaseWeaponScript::UpdateIconUI() {
  IWeaponSelector* selector = WeaponsSeams::Current().weaponSelector;
  if (!selector || !HeldByOurPlayer(parentViewID())) return;
  if (ShopItem* item = myShopItem()) selector->SetWeaponIcon(item->icon);
}

void BaseWeaponScript::CustomizeCamFollows() {
  PlayerWeaponManager* set = weaponSet_.get();
  if (!set || !set->IsMine()) return;
  if (IWeaponHolder* h = holder()) h->CustomizeCamFollows(*this);
}

void BaseWeaponScript::PlayMuzzleFlashes(bool play) {
  for (auto& ref : muzzleFlashes)
    if (ParticleSystem* p = ref.get()) play ? p->Play() : p->Stop();
}

void BaseWeaponScript::PlayShellFX(bool play) {
  ParticleSystem* p = shellFX.get();
  if (!p) return;
  if (play)
    p->Play();
  else
    p->Stop(true, true);
}

}  // namespace bf
