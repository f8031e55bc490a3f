/*
 * Holds the fixed list of weapon script names and the shop id lookup, which returns a reference to
 * a static empty string when a template has no descriptor.
 */
#include "data/catalog.h"

namespace bf {

const std::vector<std::string>& KnownWeaponScripts() {
  static const std::vector<std::string> scripts = {
      "BaseWeaponScript", "SniperRifle",      "GrenadeGun", "SyncShootGun",    "BaseMeleeWeapon",
      "Chainsaw",         "BoxingGloves",     "Bow",        "FlameThrowerGun", "ArmGrenadeLauncher",
      "MiniRPG",          "MissileTurretGun", "TankGun",
  };
  return scripts;
}

const std::string& CatalogTemplate::shopId() const {
  static const std::string none;
  return shopItem ? shopItem->id : none;
}

}  // namespace bf
