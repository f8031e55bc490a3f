// The weapon set of one character: every weapon it can hold sits under its weapon container;
// the set draws one at a time (replicated by "CreateWeaponRPC"), keeps the grenade counters and
// picks the starting weapon by game mode.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/game_types.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace bf {

class BaseWeaponScript;
class NetworkView;
class Transform;

class PlayerWeaponManager : public Component {
 public:
  static constexpr const char* SANDBOX_GUN_ID = "Axe";

  Ref<BaseWeaponScript> CurrentWeapon;
  Ref<BaseWeaponScript> gun;
  int CurrentWeaponIndex = 0;
  Event<> WeaponSwitched;
  std::vector<Ref<BaseWeaponScript>> BoughtWeapons;
  Vector3 bulletTargetPoint;
  Ref<GameObject> gunsContainer;
  int grenadesCount = 0, smokeGrenadesCount = 0, molotovGrenadesCount = 0;
  int MAX_GRENADES = 3, MAX_SMOKE_GRENADES = 2, MAX_MOLOTOV_GRENADES = 2;
  std::vector<Ref<BaseWeaponScript>> buffedredGuns;
  std::string defaultBattleRoyaleGunId = "pistol";

  void Awake() override;
  void Start() override;

  std::string SelectedGunId();
  const std::vector<Ref<BaseWeaponScript>>& AllPlayerGuns();
  std::vector<BaseWeaponScript*> AllPlayerBoughtGuns();
  void SelectWeapon(const std::string& weaponID);
  void SelectWeapon(int weaponID);
  void SelectWeaponById(int id);
  void SelectNextWeapon(int sign);
  void CreateWeaponRPC(uint8_t weaponId);
  void HideCurrentGun();
  void HideCurrentGun(bool hide);
  void OnRespawn();
  bool FindedGrenade(int count, BulletType grenadeType);
  float WeaponIndexForAnimator() const;
  Transform* FirstBulletPivot();
  void ApplyMeleeAttack();
  void AddWeapon(const std::string& gunId);
  void EquipGun(const std::string& gunId);
  void EquipSelectedGun();

  // The character's network view, and whether this device drives the character.
  NetworkView* view() const;
  bool IsMine() const;
  // Index in AllPlayerGuns() of the weapon with this id; -1 when the set has none.
  int IndexOf(const std::string& weaponID);

 private:
  void CollectWeapons();
  void SelectStartingWeapon();
  void DrawWeapon(int index);
  void ShowGrenadeCounts();
  std::string CharacterId() const;
};

}  // namespace bf
