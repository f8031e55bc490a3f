/*
 * Turns catalog entries into object templates and builds weapons from them. Registration copies
 * each entry into values held by a stored lambda; when the template is instantiated, Build makes
 * the model, adds the weapon component of the entry's family, configures it and collects its
 * muzzles. AttachWeaponSet instantiates the registered names under a character, so registration
 * has to come first. The factory table and the name list are function statics shared by the whole
 * process.
 */
#include "weapons/weapon_templates.h"

#include <map>
#include <memory>
#include <optional>

#include "content/model_kit.h"
#include "content/model_library.h"
#include "content/weapon_model.h"
#include "data/catalog.h"
#include "data/catalog_loader.h"
#include "data/shop_item.h"
#include "data/tps_cam_settings.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "weapons/base_melee_weapon.h"
#include "weapons/grenade_gun.h"
#include "weapons/muzzle_flashes.h"
#include "weapons/player_weapon_manager.h"
#include "weapons/projectile_templates.h"
#include "weapons/sniper_rifle.h"
#include "weapons/sync_shoot_gun.h"
#include "weapons/weapon_selection_widget.h"
#include "weapons/weapon_set_link.h"

namespace bf {

namespace {

// What a registered weapon template keeps of its catalog entry.
struct WeaponValues {
  std::string templateName;
  std::string model;
  Color color = Color::white();
  Color accentColor = Color::white();
  WeaponParams params;
  // Empty for an entry without a shop item; Build then adds no ShopItem.
  std::optional<ShopValues> shop;
  BulletType bulletType = BulletType::GunBullet;
};

// Copies everything needed out of the entry, so the result does not depend on the catalog staying
// alive. The initialisers follow the field order of WeaponValues; the entry itself is passed where
// params stands, which keeps only its WeaponParams part.
WeaponValues ValuesOf(const WeaponTemplate& w, BulletType bulletType) {
  WeaponValues v{w.templateName, w.model, w.color, w.accentColor, w, std::nullopt, bulletType};
  if (w.shop()) v.shop = w.shop()->values();
  return v;
}

template <class T>
WeaponScriptFactory Adds() {
  return [](GameObject& go) -> BaseWeaponScript* { return go.AddComponent<T>(); };
}

// Built on first use, so a family can be registered from another file's static initialiser without
// depending on initialisation order.
std::map<std::string, WeaponScriptFactory>& Factories() {
  static std::map<std::string, WeaponScriptFactory> table = {
      {"BaseWeaponScript", Adds<BaseWeaponScript>()},
      {"SniperRifle", Adds<SniperRifle>()},
      {"GrenadeGun", Adds<GrenadeGun>()},
      {"SyncShootGun", Adds<SyncShootGun>()},
      {"BaseMeleeWeapon", Adds<BaseMeleeWeapon>()},
      {"Chainsaw", Adds<Chainsaw>()},
      {"BoxingGloves", Adds<BoxingGloves>()},
  };
  return table;
}

// The family each special weapon derives from, for families registered later.
const std::map<std::string, std::string>& NearestBase() {
  static const std::map<std::string, std::string> bases = {
      {"MiniRPG", "SyncShootGun"},          {"ArmGrenadeLauncher", "SyncShootGun"},
      {"MissileTurretGun", "SyncShootGun"}, {"TankGun", "SyncShootGun"},
      {"Bow", "BaseMeleeWeapon"},           {"FlameThrowerGun", "BaseWeaponScript"},
  };
  return bases;
}

std::vector<std::string>& Names() {
  static std::vector<std::string> names;
  return names;
}

// The model's muzzles in order, topped up with extra points beside the first (pellets).
std::vector<Ref<GameObject>> Muzzles(GameObject& root, int wanted) {
  namespace wp = content::weapon_parts;
  std::vector<Ref<GameObject>> out;
  if (GameObject* one = content::FindDeep(root, wp::BULLET_PIVOT)) out.emplace_back(one);
  // Numbered muzzles are read from 0 up to the first gap: with 0, 1 and 3 present, 3 is not found.
  for (int i = 0; GameObject* p = content::FindDeep(root, wp::BULLET_PIVOT + std::to_string(i)); ++i)
    out.emplace_back(p);
  // At least one muzzle must exist from here on, since the next line reads the front one.
  if (out.empty()) out.emplace_back(content::AddPivot(root, wp::BULLET_PIVOT, {0, 0, 0.5f}));
  Vector3 first = out.front()->transform()->localPosition();
  for (int i = static_cast<int>(out.size()); i < wanted; ++i) {
    // Extra points alternate sides and move outwards in pairs, as the integer division gives 1, 1,
    // 2, 2. For i = 1, 2, 3, 4 side is 0.03, -0.03, 0.06, -0.06, and the height offset is half of
    // that.
    float side = (i % 2 ? 1.0f : -1.0f) * 0.03f * static_cast<float>((i + 1) / 2);
    out.emplace_back(
        content::AddPivot(root, wp::BULLET_PIVOT + std::to_string(i), first + Vector3(side, side * 0.5f, 0)));
  }
  // A wanted count of zero or less keeps every muzzle the model has.
  if (wanted > 0 && static_cast<int>(out.size()) > wanted) out.resize(wanted);
  return out;
}

// Copies the catalog numbers onto a component that was just added and fills its magazine. The
// bullet type comes separately because it is taken from the gun record, not from the weapon's
// parameters.
void Configure(BaseWeaponScript& w, const WeaponParams& t, BulletType bulletType) {
  w.weaponClass = t.weaponClass;
  w.weaponMenuCategory = t.weaponMenuCategory;
  w.shootBtnMode = t.shootBtnMode;
  w.shootType = t.shootType;
  w.MAX_AMMO = t.MAX_AMMO;
  w.SetAmmo(t.MAX_AMMO);
  w.shootDuration = t.shootDuration;
  w.animIndex = t.animIndex;
  w.hasSniperMode = t.hasSniperMode;
  w.showCrosshair = t.showCrosshair;
  w.isLoopSound = t.isLoopSound;
  w.isLoopShooting = t.isLoopShooting;
  w.hasShootCycle = t.hasShootCycle;
  w.doNotOvveridePivotDir = t.doNotOvveridePivotDir;
  w.bulletType = bulletType;
  // Only the melee family has this field, so other weapons skip it.
  if (auto* melee = dynamic_cast<BaseMeleeWeapon*>(&w)) melee->damagePerHit = t.damagePerHit;
}

// A scoped weapon brings the near third-person view closer over the shoulder, for aiming far.
void AddScopedCamSettings(GameObject& root) {
  TPSCamSettings nearView;
  nearView.mode = CamMode::TPSnear;
  nearView.normalDistanceFromPivotToCamera = 4.0f;
  nearView.pivotShoulderLength = 1.25f;
  nearView.pivotHeight = 1.75f;
  nearView.pivotXAngle = 4.5f;
  root.AddComponent<TPSCamSettingsList>()->camSettingsList = {nearView};
}

// The model comes first because the muzzle and camera pivots are searched for among its parts. A
// missing model is only logged: the weapon still gets its component, and Muzzles adds a pivot of
// its own.
BaseWeaponScript* Build(GameObject& root, const WeaponValues& v) {
  const WeaponParams& t = v.params;
  content::ModelParams params;
  params.color = v.color;
  params.accent = v.accentColor;
  if (!content::ModelLibrary::Build(root, content::ModelFamily::Weapon, v.model, params))
    Log::Warn("weapon '" + v.templateName + "' has no model '" + v.model + "'");
  if (v.shop) root.AddComponent<ShopItem>(*v.shop);
  BaseWeaponScript* w = WeaponTemplates::AddWeaponScript(root, t.script);
  Configure(*w, t, v.bulletType);
  w->bulletPivots = Muzzles(root, t.muzzleCount);
  // Stays null when the model has no such part.
  w->fpsCameraPivot.Reset(content::FindDeep(root, content::weapon_parts::FPS_CAMERA_PIVOT));
  if (t.weaponClass == WeaponClass::Gun)
    muzzle_flashes::AddTo(*w, muzzle_flashes::KindOf(v.model, t.isLoopSound));
  if (t.hasSniperMode) AddScopedCamSettings(root);
  return w;
}

// The first gun record with this id decides; a weapon without a record gets the fallback.
BulletType RecordKind(const CatalogContent& catalog, const std::string& gunId, BulletType fallback) {
  for (const GunInfoMB& g : catalog.gunInfos)
    if (g.gunInfo.gunId == gunId) return g.gunInfo.bulletType;
  return fallback;
}

}  // namespace

// A second registration under the same name replaces the first, built-in families included.
void WeaponTemplates::RegisterWeaponScript(const std::string& script, WeaponScriptFactory factory) {
  Factories()[script] = std::move(factory);
}

// Looks for the family's own factory, then for that of its nearest base, and last falls back to
// BaseWeaponScript, so it does not fail on an unknown name. "TankGun", for example, is built as
// SyncShootGun until a "TankGun" factory is registered, and from then on by that factory.
BaseWeaponScript* WeaponTemplates::AddWeaponScript(GameObject& go, const std::string& script) {
  auto& table = Factories();
  if (auto it = table.find(script); it != table.end()) return it->second(go);
  if (auto base = NearestBase().find(script); base != NearestBase().end())
    if (auto it = table.find(base->second); it != table.end()) return it->second(go);
  Log::Warn("unknown weapon family '" + script + "'; built as the base weapon");
  return go.AddComponent<BaseWeaponScript>();
}

// Has no catalog to look up a gun record in, so the bullet type is GunBullet here.
BaseWeaponScript* WeaponTemplates::BuildWeapon(GameObject& root, const WeaponTemplate& weapon) {
  return Build(root, ValuesOf(weapon, BulletType::GunBullet));
}

const std::vector<std::string>& WeaponTemplates::WeaponNames() { return Names(); }

std::vector<std::string> WeaponTemplates::ProjectileNames() { return projectile_templates::Names(); }

// Creates the weapons before the manager component is added. If no names are registered, the
// container stays empty but the character still gets its manager and link.
PlayerWeaponManager* WeaponTemplates::AttachWeaponSet(GameObject& character, GameObject& gunsContainer) {
  for (const std::string& name : Names())
    ObjectTemplates::Instantiate(name, Vector3::zero(), Quaternion::identity(), [&](GameObject& g) {
      g.transform()->SetParent(gunsContainer.transform(), false);
      g.transform()->SetLocalPosition(Vector3::zero());
      g.transform()->SetLocalRotation(Quaternion::identity());
      // Every weapon starts hidden; drawing one is left to later code.
      g.SetActive(false);
    });
  auto* set = character.AddComponent<PlayerWeaponManager>();
  set->gunsContainer.Reset(&gunsContainer);
  AddWeaponSetLink(character);
  return set;
}

// Null entries are skipped, so positions in the name list can differ from those in the catalog.
void RegisterWeaponTemplates(const CatalogContent& catalog) {
  Names().clear();
  for (const auto& w : catalog.Weapons) {
    if (!w) continue;
    // Shared and constant: copies of the lambda refer to one set of values, which outlives the
    // catalog. The overload without arguments relies on this, as its loaded catalog is gone when
    // it returns.
    auto values = std::make_shared<const WeaponValues>(
        ValuesOf(*w, RecordKind(catalog, w->shopId(), BulletType::GunBullet)));
    ObjectTemplates::Register(w->templateName, [values](GameObject& root) { Build(root, *values); });
    Names().push_back(w->templateName);
  }
  projectile_templates::RegisterAll();
  WeaponSelectionWidget::RegisterButtonTemplate();
}

void RegisterWeaponTemplates() {
  static bool done = false;
  if (done) return;
  // Set before loading, so a refused catalog is not tried again by a later call.
  done = true;
  CatalogLoadResult result = CatalogLoader::LoadFile(CatalogLoader::DefaultPath());
  if (!result.ok()) {
    // Without a catalog the weapon name list is left as it was, while projectiles and the
    // selector's button template still work.
    Log::Error("weapons: the catalog document was refused; only projectiles are registered");
    projectile_templates::RegisterAll();
    WeaponSelectionWidget::RegisterButtonTemplate();
    return;
  }
  RegisterWeaponTemplates(*result.content);
}

}  // namespace bf
