// Enumerations shared by every subsystem (modes, teams, maps, item kinds, weapon and vehicle
// kinds), with their names: the names are the data contract (catalog, scene names, room rows).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace bf {

// Numbers are fixed explicitly because EnumFromInt matches them, so append new modes and give each
// a row in the name table. A mode without its own case in DataModel's map filters falls to their
// default: quick play would test PvPCompatible, and the create-game list would show every map.
enum class GameMode : int32_t {
  PvP = 0,
  TeamFight = 1,
  Sandbox = 2,
  ZombieSurvival = 3,
  CaptureFlag = 4,
  BattleRoyalePvP = 5,
  BattleRoyaleTeams = 6,
};

// None is the value of a zero-initialised team; DataModel gives it white and no icon.
enum class TeamID : int32_t { None = 0, TeamA = 1, TeamB = 2 };

// Map identity; the name of each value is also the name of the map's scene.
enum class MapID : int32_t {
  // DataModel::GetMap compares ids with these numbers. The text form comes from the string in the
  // name table below, so renaming an enumerator alone does not change the scene name.
  TamroHouse = 0,
  Base01Full = 1,
  Cyberpunk = 2,
  SkyWars = 3,
  Yard = 4,
  DarkForest = 5,
  MilitaryBridge = 6,
  Selo = 7,
};

enum class CameraMode : int32_t { FPS = 0, TPS = 1 };
enum class CamMode : int32_t { TPSnormal = 0, TPSnear = 1 };
enum class BodyPart : int32_t { Body = 0, Head = 1 };

// The catalog's gunInfo picks one of these by the text in the name table, so "Missile_1" needs its
// underscore.
enum class BulletType : int32_t {
  GunBullet = 0,
  Missile_1 = 1,
  Grenade = 2,
  Arrow = 3,
  SmokeGrenade = 4,
  MolotovGrenade = 5,
  BlasterBullet = 6,
  GrenadeGunBullet = 7,
};

enum class VehicleType : int32_t { Car = 0, Moto = 1, Heli = 2, Plane = 3, Horse = 4 };

// Shop tabs.
enum class ProductMode : int32_t {
  // Numbers follow no grouping: the two weapon tabs are 0 and 9, so a range test cannot tell
  // weapons from the rest.
  WeaponsCat1 = 0,
  Players = 1,
  Hats = 2,
  Shoes = 3,
  Eyes = 4,
  Smiles = 5,
  Vehicles = 6,
  Pets = 7,
  OtherVehicles = 8,
  WeaponsCat2 = 9,
  Bodyguards = 10,
  Horses = 11,
};

// Sandbox inventory categories.
enum class InventoryCategoryType : int32_t {
  // Shares several names with ProductMode but not the numbers: Pets is 3 here and 7 there, Horses
  // 6 and 11. Convert by name or by case, never by cast.
  Props = 0,
  Vehicles = 1,
  Buildings = 2,
  Pets = 3,
  Memes = 4,
  OtherVehicles = 5,
  Horses = 6,
  Food = 7,
};

// Pickup kinds.
enum class BonusType : int32_t { Ammo = 0, LifeHeart = 1, Smoke = 2, Molotov = 3 };

enum class WeaponClass : int32_t { Gun = 0, Melee = 1 };
enum class WeaponMenuCategory : int32_t { Cat1 = 0, Cat2 = 1 };
enum class ShootType : int32_t { SingleOne = 0, AllAtOne = 1, ByQueue = 2 };
enum class ShootBtnMode : int32_t { ShootOnDown = 0, ShootOnUp = 1 };

// Names and numbers do not line up: Location1 is 0 and Location3 is 1.
enum class ArenaID : int32_t { Location1 = 0, Location3 = 1, Arena2 = 2 };

// From Wheel1 to Wheel6 the digit is one more than the value, so Wheel6 is 5.
// DataModel::GetWheelByType ignores the type it is given.
enum class WheelType : int32_t {
  Wheel1 = 0,
  Wheel2 = 1,
  Wheel3 = 2,
  Wheel4 = 3,
  Wheel5 = 4,
  Wheel6 = 5,
  WheelStockCar = 6,
  WheelMonster = 7,
  WheelAPC4x4 = 8,
  NotVis = 9,
};

// Name tables: EnumNames<E>::values lists every value with its name, in value order.
template <class E>
struct EnumNames;

// Variadic because the preprocessor splits the braced pairs at their inner commas; __VA_ARGS__
// joins them again. std::to_array counts the rows, so no size has to be kept in step by hand. An
// enumerator left out still compiles: EnumName then gives its number, and ParseEnum and
// EnumFromInt give nothing.
#define BF_ENUM_NAMES(E, ...)                                                                    \
  template <>                                                                                    \
  struct EnumNames<E> {                                                                          \
    static constexpr auto values = std::to_array<std::pair<E, std::string_view>>({__VA_ARGS__}); \
  }

// One row serves both directions: "TeamFight" parses to the value 1, and that value prints as
// "TeamFight".
BF_ENUM_NAMES(GameMode, {GameMode::PvP, "PvP"}, {GameMode::TeamFight, "TeamFight"},
              {GameMode::Sandbox, "Sandbox"}, {GameMode::ZombieSurvival, "ZombieSurvival"},
              {GameMode::CaptureFlag, "CaptureFlag"}, {GameMode::BattleRoyalePvP, "BattleRoyalePvP"},
              {GameMode::BattleRoyaleTeams, "BattleRoyaleTeams"});
BF_ENUM_NAMES(TeamID, {TeamID::None, "None"}, {TeamID::TeamA, "TeamA"}, {TeamID::TeamB, "TeamB"});
// These strings double as scene names, so changing one also needs the scene and the catalog
// changed.
BF_ENUM_NAMES(MapID, {MapID::TamroHouse, "TamroHouse"}, {MapID::Base01Full, "Base01Full"},
              {MapID::Cyberpunk, "Cyberpunk"}, {MapID::SkyWars, "SkyWars"}, {MapID::Yard, "Yard"},
              {MapID::DarkForest, "DarkForest"}, {MapID::MilitaryBridge, "MilitaryBridge"},
              {MapID::Selo, "Selo"});
BF_ENUM_NAMES(CameraMode, {CameraMode::FPS, "FPS"}, {CameraMode::TPS, "TPS"});
BF_ENUM_NAMES(CamMode, {CamMode::TPSnormal, "TPSnormal"}, {CamMode::TPSnear, "TPSnear"});
BF_ENUM_NAMES(BodyPart, {BodyPart::Body, "Body"}, {BodyPart::Head, "Head"});
BF_ENUM_NAMES(BulletType, {BulletType::GunBullet, "GunBullet"}, {BulletType::Missile_1, "Missile_1"},
              {BulletType::Grenade, "Grenade"}, {BulletType::Arrow, "Arrow"},
              {BulletType::SmokeGrenade, "SmokeGrenade"}, {BulletType::MolotovGrenade, "MolotovGrenade"},
              {BulletType::BlasterBullet, "BlasterBullet"},
              {BulletType::GrenadeGunBullet, "GrenadeGunBullet"});
BF_ENUM_NAMES(VehicleType, {VehicleType::Car, "Car"}, {VehicleType::Moto, "Moto"},
              {VehicleType::Heli, "Heli"}, {VehicleType::Plane, "Plane"}, {VehicleType::Horse, "Horse"});
BF_ENUM_NAMES(ProductMode, {ProductMode::WeaponsCat1, "WeaponsCat1"}, {ProductMode::Players, "Players"},
              {ProductMode::Hats, "Hats"}, {ProductMode::Shoes, "Shoes"}, {ProductMode::Eyes, "Eyes"},
              {ProductMode::Smiles, "Smiles"}, {ProductMode::Vehicles, "Vehicles"},
              {ProductMode::Pets, "Pets"}, {ProductMode::OtherVehicles, "OtherVehicles"},
              {ProductMode::WeaponsCat2, "WeaponsCat2"}, {ProductMode::Bodyguards, "Bodyguards"},
              {ProductMode::Horses, "Horses"});
BF_ENUM_NAMES(InventoryCategoryType, {InventoryCategoryType::Props, "Props"},
              {InventoryCategoryType::Vehicles, "Vehicles"}, {InventoryCategoryType::Buildings, "Buildings"},
              {InventoryCategoryType::Pets, "Pets"}, {InventoryCategoryType::Memes, "Memes"},
              {InventoryCategoryType::OtherVehicles, "OtherVehicles"},
              {InventoryCategoryType::Horses, "Horses"}, {InventoryCategoryType::Food, "Food"});
BF_ENUM_NAMES(BonusType, {BonusType::Ammo, "Ammo"}, {BonusType::LifeHeart, "LifeHeart"},
              {BonusType::Smoke, "Smoke"}, {BonusType::Molotov, "Molotov"});
BF_ENUM_NAMES(WeaponClass, {WeaponClass::Gun, "Gun"}, {WeaponClass::Melee, "Melee"});
BF_ENUM_NAMES(WeaponMenuCategory, {WeaponMenuCategory::Cat1, "Cat1"}, {WeaponMenuCategory::Cat2, "Cat2"});
BF_ENUM_NAMES(ShootType, {ShootType::SingleOne, "SingleOne"}, {ShootType::AllAtOne, "AllAtOne"},
              {ShootType::ByQueue, "ByQueue"});
BF_ENUM_NAMES(ShootBtnMode, {ShootBtnMode::ShootOnDown, "ShootOnDown"},
              {ShootBtnMode::ShootOnUp, "ShootOnUp"});
BF_ENUM_NAMES(ArenaID, {ArenaID::Location1, "Location1"}, {ArenaID::Location3, "Location3"},
              {ArenaID::Arena2, "Arena2"});
BF_ENUM_NAMES(WheelType, {WheelType::Wheel1, "Wheel1"}, {WheelType::Wheel2, "Wheel2"},
              {WheelType::Wheel3, "Wheel3"}, {WheelType::Wheel4, "Wheel4"}, {WheelType::Wheel5, "Wheel5"},
              {WheelType::Wheel6, "Wheel6"}, {WheelType::WheelStockCar, "WheelStockCar"},
              {WheelType::WheelMonster, "WheelMonster"}, {WheelType::WheelAPC4x4, "WheelAPC4x4"},
              {WheelType::NotVis, "NotVis"});

#undef BF_ENUM_NAMES

// The name of a value ("Cyberpunk"); the number as text for a value outside the table.
template <class E>
std::string EnumName(E value) {
  // Needs an EnumNames specialisation; the primary template is only declared, so an enum without a
  // table fails to compile. A GameMode holding 42 comes back as "42", which ParseEnum does not
  // accept.
  for (const auto& [v, name] : EnumNames<E>::values)
    if (v == value) return std::string(name);
  return std::to_string(static_cast<int32_t>(value));
}

// The value with this exact name, or nothing.
template <class E>
std::optional<E> ParseEnum(std::string_view name) {
  // The match is exact and case-sensitive: "cyberpunk" and "2" both give nothing for MapID.
  for (const auto& [v, n] : EnumNames<E>::values)
    if (n == name) return v;
  return std::nullopt;
}

// The value with this number, or nothing (for numbers read from rooms, saves and packets).
template <class E>
std::optional<E> EnumFromInt(int64_t number) {
  // The comparison widens the enum rather than narrowing the number. Cast to 32 bits, 4294967298
  // would become 2 and pass for Cyberpunk; here it gives nothing.
  for (const auto& [v, n] : EnumNames<E>::values)
    if (static_cast<int64_t>(v) == number) return v;
  return std::nullopt;
}

}  // namespace bf
