// Every weapon and projectile template, registered by name: weapons under their catalog
// template names (procedural model, muzzle points and the weapon component of their family),
// projectiles and hit effects under the names the pool manager asks for. Also the weapon set
// every character carries under its weapon container.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bf {

class BaseWeaponScript;
class GameObject;
class PlayerWeaponManager;
struct CatalogContent;
struct WeaponTemplate;

// Adds the weapon component of one family ("SniperRifle", "SyncShootGun" ...) to an object.
using WeaponScriptFactory = std::function<BaseWeaponScript*(GameObject&)>;

class WeaponTemplates {
 public:
  // Every family the catalog may name has a factory here (a test checks the lists agree).
  static void RegisterWeaponScript(const std::string& script, WeaponScriptFactory factory);
  static BaseWeaponScript* AddWeaponScript(GameObject& go, const std::string& script);
  static bool HasWeaponScript(const std::string& script);
  // Builds one catalog weapon under `root` (what its registered template does).
  static BaseWeaponScript* BuildWeapon(GameObject& root, const WeaponTemplate& weapon);
  // Every catalog weapon as an inactive child of `gunsContainer`, in catalog order, and the
  // weapon set on `character`. Call while building the character, before its creation hooks.
  static PlayerWeaponManager* AttachWeaponSet(GameObject& character, GameObject& gunsContainer);
  // Weapon template names in catalog order (empty before registration).
  static const std::vector<std::string>& WeaponNames();
  // Projectile and effect template names.
  static std::vector<std::string> ProjectileNames();
};

// Registers every weapon (from the catalog document) and projectile template, once per
// process; later calls do nothing. The game calls it at start-up.
void RegisterWeaponTemplates();
// Registers from the given catalog content (tests and tools); replaces earlier registrations.
void RegisterWeaponTemplates(const CatalogContent& catalog);

}  // namespace bf
