/*
 * Holds a character's weapons in a list and draws one of them at a time. Awake collects the list
 * and, on the driving device, picks a starting weapon. Selection by id, index or step goes through
 * SelectWeapon(int), which sends the index to all devices; CreateWeaponRPC checks it on arrival
 * and DrawWeapon makes the switch. Since the index travels and not the id, the list must have the
 * same order on every device. The grenade counters are not sent from here.
 */
#include "weapons/player_weapon_manager.h"

#include <algorithm>
#include <cctype>

#include "data/match_state.h"
#include "data/shop_item.h"
#include "data/storage_controller.h"
#include "platform/anim/animator.h"
#include "platform/core/device.h"
#include "platform/net/network_view.h"
#include "weapons/base_melee_weapon.h"
#include "weapons/base_weapon_script.h"
#include "weapons/weapons_seams.h"

namespace bf {

namespace {

// Sizes are compared first because std::equal reads as many characters of b as a has. The casts
// matter since tolower is undefined for negative char values.
bool SameIdIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool IsBattleRoyale(GameMode mode) {
  return mode == GameMode::BattleRoyalePvP || mode == GameMode::BattleRoyaleTeams;
}

}  // namespace

NetworkView* PlayerWeaponManager::view() const { return GetComponent<NetworkView>(); }

// A character without a network view counts as not ours, so Awake picks no weapon for it.
bool PlayerWeaponManager::IsMine() const {
  NetworkView* v = view();
  return v && v->isMine();
}

std::string PlayerWeaponManager::CharacterId() const {
  ShopItem* item = GetComponent<ShopItem>();
  return item ? item->id : std::string();
}

// Both lists get the whole set, bought or not; AllPlayerBoughtGuns is what filters by purchase.
void PlayerWeaponManager::CollectWeapons() {
  buffedredGuns.clear();
  GameObject* container = gunsContainer.get();
  if (!container) container = gameObject();
  for (BaseWeaponScript* w : container->GetComponentsInChildren<BaseWeaponScript>(true))
    buffedredGuns.emplace_back(w);
  BoughtWeapons = buffedredGuns;
}

void PlayerWeaponManager::Awake() {
  if (NetworkView* v = view()) {
    // Registered before the starting weapon is selected, because that selection sends this very
    // call.
    v->RegisterRPC("CreateWeaponRPC", this, [this](uint8_t weaponId, const NetMessageInfo& info) {
      // Only the device that drives the character switches its weapon.
      NetworkView* own = view();
      // With owner 3, a call from actor 2 is dropped. If either number is 0, the comparison is
      // skipped and the call goes through.
      if (own && info.sender.actorNumber != 0 && own->ownerActorNr() != 0 &&
          info.sender.actorNumber != own->ownerActorNr())
        return;
      CreateWeaponRPC(weaponId);
    });
  }
  // Runs before the IsMine check because other players' characters need the list too, to turn a
  // received index into a weapon.
  CollectWeapons();
  if (!IsMine()) return;
  SelectStartingWeapon();
}

void PlayerWeaponManager::SelectStartingWeapon() {
  // The mode the room was made for (the multiplayer controller's per-device state).
  GameMode mode = MatchState::Current().gameType;
  if (mode == GameMode::Sandbox) {
    // The sandbox hands every player the axe, whatever was chosen in the shop.
    int index = IndexOf(SANDBOX_GUN_ID);
    // Runs only if the exact id was not found, and stops at the first match that differs in case
    // alone, such as "axe".
    for (int i = 0; index < 0 && i < static_cast<int>(BoughtWeapons.size()); ++i)
      if (BoughtWeapons[i] && SameIdIgnoringCase(BoughtWeapons[i]->gunId(), SANDBOX_GUN_ID)) index = i;
    if (index >= 0) SelectWeapon(index);
    return;
  }
  if (IsBattleRoyale(mode)) {
    for (auto& w : BoughtWeapons)
      if (w && w->gunId() == defaultBattleRoyaleGunId) w->isActiveBattleRoyale = true;
    SelectWeapon(defaultBattleRoyaleGunId);
    return;
  }
  SelectWeapon(SelectedGunId());
}

void PlayerWeaponManager::Start() {
  if (!IsMine()) return;
  WeaponSwitched.Invoke();
  for (auto& w : BoughtWeapons)
    if (w) StorageController::SetTempWeaponAmmo(w->gunId(), w->ammo());
  grenadesCount = MAX_GRENADES;
  ShowGrenadeCounts();
}

// With nothing saved, the first weapon in the list is chosen and stored, so later calls return the
// same id. The result is empty when there is no first weapon to fall back on.
std::string PlayerWeaponManager::SelectedGunId() {
  std::string character = CharacterId();
  std::string id = StorageController::GetPlayerSelectedGun(character);
  if (!id.empty()) return id;
  const auto& guns = AllPlayerGuns();
  if (guns.empty() || !guns.front()) return id;
  id = guns.front()->gunId();
  StorageController::SetPlayerSelectedGun(character, id);
  return id;
}

const std::vector<Ref<BaseWeaponScript>>& PlayerWeaponManager::AllPlayerGuns() {
  // Collects on demand, so a caller may come before Awake has run.
  if (BoughtWeapons.empty()) CollectWeapons();
  return BoughtWeapons;
}

std::vector<BaseWeaponScript*> PlayerWeaponManager::AllPlayerBoughtGuns() {
  std::vector<BaseWeaponScript*> out;
  GameObject* container = gunsContainer.get();
  if (!container) container = gameObject();
  for (BaseWeaponScript* w : container->GetComponentsInChildren<BaseWeaponScript>(true)) {
    ShopItem* item = w->GetComponent<ShopItem>();
    if (item && item->IsBought()) out.push_back(w);
  }
  return out;
}

int PlayerWeaponManager::IndexOf(const std::string& weaponID) {
  const auto& guns = AllPlayerGuns();
  for (size_t i = 0; i < guns.size(); ++i)
    if (guns[i] && guns[i]->gunId() == weaponID) return static_cast<int>(i);
  return -1;
}

void PlayerWeaponManager::SelectWeapon(const std::string& weaponID) {
  int index = IndexOf(weaponID);
  if (index >= 0) SelectWeapon(index);
}

void PlayerWeaponManager::SelectWeapon(int weaponID) {
  // The cast below would otherwise turn 256 into 0 and draw the first weapon.
  if (weaponID < 0 || weaponID > 255) return;  // not an index the remote call can carry
  if (BaseWeaponScript* shown = gun.get()) shown->Show(false);
  NetworkView* v = view();
  if (v && IsMine()) {
    v->RPC("CreateWeaponRPC", RpcTarget::All, static_cast<uint8_t>(weaponID));
  } else {
    // Another device's character (a late joiner catching up): draw it here only.
    CreateWeaponRPC(static_cast<uint8_t>(weaponID));
  }
}

void PlayerWeaponManager::SelectWeaponById(int id) {
  CurrentWeaponIndex = id;
  SelectWeapon(id);
}

void PlayerWeaponManager::SelectNextWeapon(int sign) {
  int count = static_cast<int>(AllPlayerGuns().size());
  if (count == 0) return;
  // Wraps at both ends: with 4 weapons, 3 plus 1 becomes 0, and 0 minus 1 becomes 3. A longer step
  // past the end also lands on 0, not further along.
  int index = CurrentWeaponIndex + sign;
  if (index < 0) index = count - 1;
  if (index > count - 1) index = 0;
  // Stored at once, so another step counts from here even if the remote call has not yet drawn the
  // weapon.
  CurrentWeaponIndex = index;
  SelectWeapon(index);
}

void PlayerWeaponManager::CreateWeaponRPC(uint8_t weaponId) {
  // AllPlayerGuns must come first: it fills an empty list, and its size check guards the indexing
  // of BoughtWeapons after it.
  if (weaponId >= AllPlayerGuns().size() || !BoughtWeapons[weaponId]) return;
  DrawWeapon(weaponId);
}

void PlayerWeaponManager::DrawWeapon(int index) {
  bool mine = IsMine();
  if (mine) CurrentWeaponIndex = index;
  // Hiding comes before showing, so drawing the weapon already in hand leaves it visible.
  if (BaseWeaponScript* shown = gun.get()) shown->Show(false);
  BaseWeaponScript* next = BoughtWeapons[index].get();
  gun.Reset(next);
  CurrentWeapon.Reset(next);
  next->parentNetworkView.Reset(view());
  next->Show(true);
  if (mine)
    if (IWeaponsWindow* w = WeaponsSeams::Current().gameWindow) w->SetShootBtnMode(next->shootBtnMode);
  WeaponSwitched.Invoke();
}

// Stops the fire before hiding. The overload with a flag changes visibility only, and can bring
// the weapon back with false.
void PlayerWeaponManager::HideCurrentGun() {
  BaseWeaponScript* w = CurrentWeapon.get();
  if (!w) return;
  w->StopShooting();
  w->Show(false);
}

void PlayerWeaponManager::HideCurrentGun(bool hide) {
  if (BaseWeaponScript* w = CurrentWeapon.get()) w->Show(!hide);
}

void PlayerWeaponManager::OnRespawn() {
  if (BaseWeaponScript* w = CurrentWeapon.get()) w->gameObject()->SetActive(true);
  grenadesCount = MAX_GRENADES;
  smokeGrenadesCount = MAX_SMOKE_GRENADES;
  molotovGrenadesCount = MAX_MOLOTOV_GRENADES;
  ShowGrenadeCounts();
}

void PlayerWeaponManager::ShowGrenadeCounts() {
  if (!IsMine()) return;
  if (IWeaponsWindow* w = WeaponsSeams::Current().gameWindow)
    w->SetGrenades(grenadesCount, smokeGrenadesCount, molotovGrenadesCount);
}

// Refuses with false only when the counter for that type is already full: 3 grenades of 3 are
// refused, 2 of 3 are not. A type without a counter changes nothing and returns true.
bool PlayerWeaponManager::FindedGrenade(int count, BulletType grenadeType) {
  int* carried = nullptr;
  int limit = 0;
  switch (grenadeType) {
    case BulletType::MolotovGrenade:
      carried = &molotovGrenadesCount, limit = MAX_MOLOTOV_GRENADES;
      break;
    case BulletType::SmokeGrenade:
      carried = &smokeGrenadesCount, limit = MAX_SMOKE_GRENADES;
      break;
    case BulletType::Grenade:
      carried = &grenadesCount, limit = MAX_GRENADES;
      break;
    default:
      break;
  }
  if (carried) {
    if (*carried >= limit) return false;
    *carried += count;
  }
  ShowGrenadeCounts();
  return true;
}

float PlayerWeaponManager::WeaponIndexForAnimator() const {
  BaseWeaponScript* w = CurrentWeapon.get();
  return w ? w->animIndex : 0.0f;
}

// Falls back from the first muzzle to the weapon, and from there to the character, so callers get
// a point even with no weapon drawn.
Transform* PlayerWeaponManager::FirstBulletPivot() {
  BaseWeaponScript* w = CurrentWeapon.get();
  if (!w) return transform();
  if (!w->bulletPivots.empty() && w->bulletPivots.front()) return w->bulletPivots.front()->transform();
  return w->transform();
}

void PlayerWeaponManager::ApplyMeleeAttack() {
  if (!IsMine()) return;
  // The cast gives null for a gun or for no weapon at all, and the attack then does nothing.
  if (auto* melee = dynamic_cast<BaseMeleeWeapon*>(CurrentWeapon.get())) melee->ApplyDamege();
}

// Marks the first weapon with this id as active without drawing it; an unknown id is ignored.
void PlayerWeaponManager::AddWeapon(const std::string& gunId) {
  for (auto& w : buffedredGuns) {
    if (!w || w->gunId() != gunId) continue;
    w->isActiveBattleRoyale = true;
    if (IsMine())
      if (IWeaponSelector* selector = WeaponsSeams::Current().weaponSelector) selector->UpdateGunsList();
    return;
  }
}

// Shows a weapon on this device alone: no remote call is sent, and gun, CurrentWeaponIndex and
// WeaponSwitched are untouched. An unknown id hides the whole set and leaves CurrentWeapon as it
// was.
void PlayerWeaponManager::EquipGun(const std::string& gunId) {
  const auto& guns = AllPlayerGuns();
  int index = -1;
  for (size_t i = 0; i < guns.size(); ++i) {
    if (!guns[i]) continue;
    bool match = guns[i]->gunId() == gunId;
    guns[i]->Show(match);
    // If several weapons share the id, the first one becomes current.
    if (match && index < 0) index = static_cast<int>(i);
  }
  if (index < 0) return;
  CurrentWeapon = guns[index];
  // Animators without this parameter are left alone.
  if (Animator* a = gameObject()->GetComponentInChildren<Animator>())
    if (a->HasParameter("WeaponIndex")) a->SetFloat("WeaponIndex", static_cast<float>(index));
}

void PlayerWeaponManager::EquipSelectedGun() { EquipGun(SelectedGunId()); }

}  // namespace bf
