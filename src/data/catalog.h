// The records of the item catalog: every template the game can show, sell or spawn, the maps
// with the modes they offer, the sandbox categories, team colours and store links. Filled from
// the catalog document; the catalog component indexes and searches them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/game_types.h"
#include "data/gun_info.h"
#include "data/shop_item.h"
#include "data/vehicle_info.h"
#include "platform/core/math.h"

namespace bf {

// An object template: the name it is built and network-spawned under, its shop descriptor and
// the look its procedural model is drawn with.
struct CatalogTemplate {
  virtual ~CatalogTemplate() = default;
  std::string templateName;
  std::unique_ptr<ShopItem> shopItem;  // none for objects that are never sold
  std::string model;                   // model builder kind ("rooster", "cap", "rifle", "jeep" ...)
  Color color = Color::white();
  Color accentColor = Color::white();

  ShopItem* shop() const { return shopItem.get(); }
  const std::string& shopId() const;  // empty without a descriptor
};

// A character skin; its template is registered under its shop id.
struct PlayerTemplate : CatalogTemplate {};

// A hat, eyes, smile (beak) or shoes piece worn by every character.
struct ClothingTemplate : CatalogTemplate {};

// The values of a character weapon's template, plain and copyable.
struct WeaponParams {
  std::string script = "BaseWeaponScript";  // weapon family class
  WeaponClass weaponClass = WeaponClass::Gun;
  WeaponMenuCategory weaponMenuCategory = WeaponMenuCategory::Cat1;
  ShootBtnMode shootBtnMode = ShootBtnMode::ShootOnDown;
  ShootType shootType = ShootType::SingleOne;
  int muzzleCount = 1;
  int MAX_AMMO = 50;
  float shootDuration = 0.1f;
  float animIndex = 0;
  bool hasSniperMode = false;
  bool showCrosshair = true;
  bool isLoopSound = false;
  bool isLoopShooting = false;
  bool hasShootCycle = false;
  bool doNotOvveridePivotDir = false;
  float damagePerHit = 12;  // melee weapons
};

// A character weapon's template; its catalog record is the matching GunInfo.
struct WeaponTemplate : CatalogTemplate, WeaponParams {};

// Template values of a drivable or rideable object.
struct VehicleSpec {
  VehicleType vehicleType = VehicleType::Car;
  float maxHP = 100;
  int expPoints = 10;
  CarInfo carInfo;    // id, name and speed limit for every vehicle; car fields for cars and bikes
  std::string gunId;  // mounted gun's catalog record, empty when unarmed
};

// What a sandbox object is, for the template builders.
enum class InventoryObjectKind : int32_t { Prop, Building, Pet, Zombie, Food, Meme, Vehicle };

// A sandbox-spawnable object. id, categoryId and category are stamped by the catalog's load
// step; together with the template name they are the identity of spawned and saved objects.
struct InventoryObjectTemplate : CatalogTemplate {
  uint8_t id = 0;
  uint8_t categoryId = 0;
  InventoryCategoryType category = InventoryCategoryType::Props;
  InventoryObjectKind kind = InventoryObjectKind::Prop;
  float hp = 50;
  bool isPhysicsObject = true;
  bool isSelectable = true;
  bool raycastGroundForSpawnPoint = false;
  std::string itemIcon;                // the icon of an object that is not sold
  Vector3 size = Vector3::one();       // collider size of the model
  std::optional<VehicleSpec> vehicle;  // cars, bikes, aircraft and horses
};

struct BodyguardTemplate : CatalogTemplate {
  float hp = 100;
  float damagePerAttack = 10;
  float attackDist = 1.6f;
  float speed = 8;
};

struct WheelItem {
  WheelType type = WheelType::Wheel1;
  std::unique_ptr<CatalogTemplate> wheelTemplate;
};

struct Map {
  MapID mapID = MapID::TamroHouse;
  std::string name;
  std::string icon;
  int order = 0;  // larger comes first
  bool isZombie = false;
  bool PvPCompatible = false;
  bool teamFightCompatible = false;
  bool captureFlagCompatible = false;
  bool BattleRoyale_PvPCompatible = false;
  bool BattleRoyale_TeamsCompatible = false;
  bool Sandbox_TeamsCompatible = false;
  std::vector<GameMode> compModes;
};

struct InventoryCategory {
  uint8_t id = 0;
  InventoryCategoryType categoryType = InventoryCategoryType::Props;
  std::string icon;
  std::string name;
  std::vector<std::unique_ptr<InventoryObjectTemplate>> items;
};

// Keys in insertion order with unique-key insertion (a second Add of a key is refused).
template <class T>
class OrderedDictionary {
 public:
  bool Add(const std::string& key, T* value) {
    if (!index_.emplace(key, keys_.size()).second) return false;
    keys_.push_back(key);
    values_.push_back(value);
    return true;
  }
  T* Get(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : values_[it->second];
  }
  // Position among the keys, or the number of entries when absent.
  size_t IndexOf(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? keys_.size() : it->second;
  }
  bool Contains(const std::string& key) const { return index_.count(key) > 0; }
  const std::vector<std::string>& Keys() const { return keys_; }
  size_t size() const { return keys_.size(); }
  void Clear() {
    keys_.clear();
    values_.clear();
    index_.clear();
  }

 private:
  std::vector<std::string> keys_;
  std::vector<T*> values_;
  std::unordered_map<std::string, size_t> index_;
};

// The catalog's content, in the order of the catalog component's fields.
struct CatalogContent {
  std::vector<InventoryCategory> InventoryCategories;
  std::string gameUrlAndroid, gameUrlIOS;
  std::vector<std::unique_ptr<PlayerTemplate>> Players;  // element 0 is the default character
  std::vector<std::unique_ptr<WeaponTemplate>> Weapons;
  std::vector<InventoryObjectTemplate*> Vehicles;  // sold in the shop; owned by their category
  std::vector<WheelItem> Wheels;
  std::vector<Map> Maps;
  std::vector<Map> ZombieMaps;
  std::vector<std::unique_ptr<BodyguardTemplate>> Bodyguards;
  std::vector<GunInfoMB> gunInfos;
  OrderedDictionary<WeaponTemplate> WeaponsDic;
  OrderedDictionary<InventoryObjectTemplate> VehiclesDic;
  Color teamA_Color = Color::FromRGB(0xE8463C);
  Color teamB_Color = Color::FromRGB(0x3C7BE8);
  std::string teamA_Icon, teamB_Icon;
  // Clothing pieces every character template wears, by slot.
  std::vector<std::unique_ptr<ClothingTemplate>> Hats, Eyes, Smiles, Shoes;

  CatalogContent() = default;
  CatalogContent(CatalogContent&&) = default;
  CatalogContent& operator=(CatalogContent&&) = default;
};

}  // namespace bf
