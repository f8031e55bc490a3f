// A weapon's catalog record: price, free flag, projectile kind, spread, title and one parameter
// set per upgrade level. Weapons bind to it by their shop id on first use.
#pragma once

#include <string>
#include <vector>

#include "data/game_types.h"
#include "data/shop_item.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace bf {

struct GunParams {
  float damage = 0;  // one projectile or one hit
  float damagePerSecond = 0;
  float firerate = 0;
  float accurancy = 0;
  int upgradePrice = 0;
};

struct GunInfo {
  int price = 0;
  bool isFreeItem = false;
  std::string gunId;
  BulletType bulletType = BulletType::GunBullet;
  std::string gunIcon;
  Ref<ShopItem> myShopItem;  // the weapon's descriptor, set when a weapon first binds
  std::vector<GunParams> gunParams;
  Vector3 errorDelta;  // full pitch (x) and yaw (y) spread in degrees; z unused
  std::string gunTitle;

  // Stats come from the first parameter set: upgrades never change how a weapon plays.
  float damage() const { return First().damage; }
  float damagePerSec() const { return First().damagePerSecond; }
  float firerate() const { return First().firerate; }
  float accurancy() const { return First().accurancy; }
  int currentUpgradePrice() const { return First().upgradePrice; }
  int maxUpgradeLevel() const { return static_cast<int>(gunParams.size()); }
  int currentLevel() const { return 0; }
  void SetCurrentLevel(int) {}
  bool isFullyUpgraded() const { return gunParams.size() == 1; }
  void UpgradeSelf() {}

 private:
  const GunParams& First() const;
};

// Holder of one weapon configuration in the catalog.
struct GunInfoMB {
  GunInfo gunInfo;
};

}  // namespace bf
