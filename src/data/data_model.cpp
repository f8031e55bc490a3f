/*
 * Reads the catalog in Awake, then claims the per-device instance slot in Start and, a frame
 * later, runs the load step that picks a default character, sorts maps, numbers inventory items
 * and fills the weapon and vehicle indexes. Lookups by weapon or vehicle id go through those
 * indexes and so depend on the load step; the others scan the lists directly. The experience total
 * lives in PlayerPrefs, and the player's level is worked out from it on demand.
 */
#include "data/data_model.h"

#include <algorithm>
#include <limits>

#include "data/preference_keys.h"
#include "data/storage_controller.h"
#include "platform/core/device.h"
#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"

namespace bf {

DataModelStatics& DataModel::Statics() { return Device::Current().Get<DataModelStatics>(); }
// Null until StartUp claims the slot and again once that instance is destroyed, so the result
// needs a check, as in CurrentPlayerLevel.
DataModel* DataModel::instance() { return Statics().instance; }
bool DataModel::isTemplatesLoaded() { return Statics().isTemplatesLoaded; }
bool DataModel::isIOS() { return Statics().isIOS; }
bool DataModel::isAndroid() { return Statics().isAndroid; }
Event<>& DataModel::TemplatesLoaded() { return Statics().TemplatesLoaded; }
Event<int>& DataModel::LoagingProgress() { return Statics().LoagingProgress; }

void DataModel::Awake() {
  DataModelStatics& s = Statics();
  s.isIOS = false;
  s.isAndroid = true;
  playerExpLevels = BuildExpLevels();
  if (s.keepScreenAwake) s.keepScreenAwake();
  LoadContent();
}

void DataModel::LoadContent() {
  if (presetContent) {
    static_cast<CatalogContent&>(*this) = std::move(*presetContent);
    // A moved-from optional still counts as set, so without the reset a later load would take the
    // moved-from content.
    presetContent.reset();
    return;
  }
  CatalogLoadResult result =
      CatalogLoader::LoadFile(catalogPath.empty() ? CatalogLoader::DefaultPath() : catalogPath);
  catalogProblems = std::move(result.problems);
  if (result.ok()) {
    static_cast<CatalogContent&>(*this) = std::move(*result.content);
    return;
  }
  for (const CatalogProblem& p : catalogProblems) Log::Error("catalog: " + p.ToString());
  Log::Error("catalog refused: " + std::to_string(catalogProblems.size()) +
             " problem(s); the catalog is empty");
}

void DataModel::Start() { StartSequence(StartUp()); }

Sequence DataModel::StartUp() {
  DataModelStatics& s = Statics();
  // The first instance to get here stays; a later one destroys its own object and ends before the
  // load step.
  if (s.instance && s.instance != this) {
    Device::Current().world().Destroy(gameObject());
    co_return;
  }
  s.instance = this;
  gameObject()->MarkDontDestroyOnLoad();
  co_await WaitFrame{};
  UpdateInventoryItemsList();
}

void DataModel::OnDestroy() {
  DataModelStatics& s = Statics();
  // A rejected duplicate is destroyed too, and must not clear the slot the surviving instance
  // holds.
  if (s.instance == this) s.instance = nullptr;
}

void DataModel::UpdateInventoryItemsList() {
  if (!Statics().isTemplatesLoaded) StartSequence(LoadStep());
}

Sequence DataModel::LoadStep() {
  DataModelStatics& s = Statics();
  // Set before the work so that a call to UpdateInventoryItemsList from a listener, or during the
  // steps, starts no second load.
  s.isTemplatesLoaded = true;
  FirstLaunchSetup();
  SortMaps();
  StampInventoryItems();
  IndexWeapons();
  IndexVehicles();
  // Comes last so that listeners find the maps sorted, the items numbered and both indexes filled.
  s.TemplatesLoaded.Invoke();
  co_await WaitFrame{};
}

void DataModel::FirstLaunchSetup() {
  if (!StorageController::IsFirstLaunch()) return;
  // The first-launch flag is left set in this case, so the setup is tried again at the next load
  // step.
  if (Players.empty() || !Players[0]->shop()) {
    Log::Error("catalog has no default character; first-launch setup skipped");
    return;
  }
  StorageController::SetSelectedPlayer(Players[0]->shopId());
  StorageController::SetIsFirstLaunch(false);
}

void DataModel::SortMaps() {
  // Highest order first; stable sorting keeps the incoming order among equals, so orders 1, 5, 5
  // become the two fives as they stood, then 1. GetRandomMap relies on this order.
  std::stable_sort(Maps.begin(), Maps.end(), [](const Map& a, const Map& b) { return a.order > b.order; });
}

void DataModel::StampInventoryItems() {
  for (InventoryCategory& category : InventoryCategories) {
    for (size_t i = 0; i < category.items.size(); ++i) {
      InventoryObjectTemplate& item = *category.items[i];
      // The id is the position in the category, so moving or inserting an item renumbers those
      // after it. It is one byte, which gives room for 256 distinct ids, 0 to 255.
      item.id = static_cast<uint8_t>(i);
      item.categoryId = category.id;
      item.category = category.categoryType;
    }
  }
}

void DataModel::IndexWeapons() {
  for (auto& weapon : Weapons)
    if (!WeaponsDic.Add(weapon->shopId(), weapon.get()))
      Log::Error("catalog: duplicate weapon id " + weapon->shopId() + "; the first one is kept");
}

void DataModel::IndexVehicles() {
  for (InventoryObjectTemplate* vehicle : Vehicles)
    if (!VehiclesDic.Add(vehicle->shopId(), vehicle))
      Log::Error("catalog: duplicate vehicle id " + vehicle->shopId() + "; the first one is kept");
}

// --- Experience ---

std::vector<int> DataModel::BuildExpLevels() {
  std::vector<int> levels{10, 40};
  // Doubling the last entry and subtracting the one before repeats the first gap of 30: 2 * 40 -
  // 10 = 70. The two seeds plus 197 rounds make the 199 entries.
  for (int k = 1; k <= LEVELS_COUNT - 2; ++k) levels.push_back(2 * levels[k] - levels[k - 1]);
  return levels;
}

int DataModel::LevelForExp(const std::vector<int>& levels, int exp) {
  // A threshold is the last experience value of its level: 0 to 10 is level 1, 11 to 40 is level
  // 2. Totals above the last threshold stay at the top level, and an empty table gives 0.
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i] >= exp) return static_cast<int>(i) + 1;
  return static_cast<int>(levels.size());
}

int DataModel::CurrentPlayerLevel() {
  if (DataModel* dm = instance()) return dm->PlayerLevelIndex();
  static const std::vector<int> levels = BuildExpLevels();
  return LevelForExp(levels, PlayerExp());
}

int DataModel::PlayerExp() { return PlayerPrefs::GetInt(PrefKeys::PlayerExp, 0); }

void DataModel::AddExp(int val) {
  // Saturates instead of wrapping around at the ends of the integer range.
  long long total = static_cast<long long>(PlayerExp()) + val;
  total = std::clamp<long long>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  PlayerPrefs::SetInt(PrefKeys::PlayerExp, static_cast<int>(total));
  if (auto& post = Statics().postScoreToLeaderboard) post(static_cast<int>(total));
}

int DataModel::PlayerLevelIndex() const { return LevelForExp(playerExpLevels, PlayerExp()); }

int DataModel::CurrentLevelMaxExp() const {
  // The guard matters because an empty table makes the level 0, and the index below would be -1.
  // With 25 experience the level is 2 and the result 40.
  if (playerExpLevels.empty()) return 0;
  return playerExpLevels[PlayerLevelIndex() - 1];
}

// --- Teams and maps ---

Color DataModel::TeamColor(TeamID team) const {
  if (team == TeamID::TeamA) return teamA_Color;
  if (team == TeamID::TeamB) return teamB_Color;
  return Color::white();
}

std::string DataModel::TeamIcon(TeamID team) const {
  if (team == TeamID::TeamA) return teamA_Icon;
  if (team == TeamID::TeamB) return teamB_Icon;
  return {};
}

namespace {

// The flag that offers a map for quick play in a mode.
bool QuickPlayFlag(const Map& m, GameMode mode) {
  switch (mode) {
    case GameMode::TeamFight:
      return m.teamFightCompatible;
    case GameMode::BattleRoyalePvP:
      return m.BattleRoyale_PvPCompatible;
    case GameMode::BattleRoyaleTeams:
      return m.BattleRoyale_TeamsCompatible;
    default:
      return m.PvPCompatible;  // PvP, and the fallback of Sandbox, zombies and flags
  }
}

// Whether the create-game screen lists a map for a mode.
bool ListedFor(const Map& m, GameMode mode) {
  // Differs from QuickPlayFlag for Sandbox, which has its own flag here, and for the modes under
  // default, which need no flag. A new mode added without a case would be listed with every map.
  switch (mode) {
    case GameMode::PvP:
      return m.PvPCompatible;
    case GameMode::TeamFight:
      return m.teamFightCompatible;
    case GameMode::Sandbox:
      return m.Sandbox_TeamsCompatible;
    case GameMode::BattleRoyalePvP:
      return m.BattleRoyale_PvPCompatible;
    case GameMode::BattleRoyaleTeams:
      return m.BattleRoyale_TeamsCompatible;
    default:
      return true;  // zombie survival and capture the flag list every map
  }
}

}  // namespace

std::optional<MapID> DataModel::GetRandomMap(GameMode mode) const {
  // Nothing is random: once the maps are sorted, the flagged map with the highest order wins each
  // time.
  for (const Map& m : Maps)
    if (QuickPlayFlag(m, mode)) return m.mapID;
  return std::nullopt;
}

std::optional<MapID> DataModel::GetMapForMode(GameMode mode) const {
  // Uses the map's own compModes list rather than the compatibility flags, so the result can
  // differ from GetRandomMap.
  for (const Map& m : Maps)
    if (std::find(m.compModes.begin(), m.compModes.end(), mode) != m.compModes.end()) return m.mapID;
  return std::nullopt;
}

std::vector<const Map*> DataModel::MapsForMode(GameMode mode) const {
  // The pointers refer to elements of Maps, so they are good only while that vector is neither
  // resorted nor resized.
  std::vector<const Map*> out;
  for (const Map& m : Maps)
    if (ListedFor(m, mode)) out.push_back(&m);
  return out;
}

const Map* DataModel::GetMap(int id) const {
  for (const auto* list : {&Maps, &ZombieMaps})
    for (const Map& m : *list)
      if (static_cast<int>(m.mapID) == id) return &m;
  return nullptr;
}

// --- Lookups ---

GunInfo* DataModel::GetGunConfig(const std::string& id) {
  for (GunInfoMB& holder : gunInfos)
    if (holder.gunInfo.gunId == id) return &holder.gunInfo;
  return nullptr;
}

PlayerTemplate* DataModel::GetPlayerId(const std::string& id) const {
  // An empty id means the default, the first character, the same one FirstLaunchSetup selects; an
  // unknown id gives null instead.
  if (id.empty()) return Players.empty() ? nullptr : Players[0].get();
  for (auto& p : Players)
    if (p->shopId() == id) return p.get();
  return nullptr;
}

WeaponTemplate* DataModel::GetWeaponById(const std::string& id) const { return WeaponsDic.Get(id); }

InventoryObjectTemplate* DataModel::GetVehicleId(const std::string& id) const { return VehiclesDic.Get(id); }

const CatalogTemplate* DataModel::GetWheelByType(WheelType) const {
  // Every car wears the first wheel model, whatever its wheel type.
  return Wheels.empty() ? nullptr : Wheels.front().wheelTemplate.get();
}

InventoryCategory* DataModel::GetInvCategory(InventoryCategoryType type) {
  for (InventoryCategory& c : InventoryCategories)
    if (c.categoryType == type) return &c;
  return nullptr;
}

InventoryObjectTemplate* DataModel::GetPetByShopId(const std::string& shopID,
                                                   InventoryCategoryType category) {
  InventoryCategory* c = GetInvCategory(category);
  if (!c) return nullptr;
  for (auto& item : c->items)
    if (item->shop() && item->shopId() == shopID) return item.get();
  return nullptr;
}

InventoryObjectTemplate* DataModel::GetInvObjectByShopId(const std::string& shopID) {
  for (InventoryCategory& c : InventoryCategories)
    for (auto& item : c.items)
      if (item->shop() && item->shopId() == shopID) return item.get();
  return nullptr;
}

BodyguardTemplate* DataModel::GetGuardByShopId(const std::string& shopID) const {
  for (auto& g : Bodyguards)
    if (g->shopId() == shopID) return g.get();
  return nullptr;
}

std::string DataModel::BodyguardTemplateName(const std::string& guardId) const {
  BodyguardTemplate* g = GetGuardByShopId(guardId);
  return g ? g->templateName : std::string();
}

int DataModel::WeaponIndexById(const std::string& weaponId) const {
  return static_cast<int>(WeaponsDic.IndexOf(weaponId));
}

std::vector<WeaponTemplate*> DataModel::GetBoughtWeapons() const {
  std::vector<WeaponTemplate*> out;
  for (auto& w : Weapons)
    if (w->shop() && w->shop()->IsBought()) out.push_back(w.get());
  return out;
}

ShopItem* DataModel::FindShopItem(const std::string& id) const {
  auto in = [&](const auto& list) -> ShopItem* {
    for (auto& t : list)
      if (t->shop() && t->shopId() == id) return t->shop();
    return nullptr;
  };
  // All seven searches run before the loop looks at a result; the order here decides which item
  // wins if an id occurs in two lists.
  for (ShopItem* found :
       {in(Players), in(Weapons), in(Bodyguards), in(Hats), in(Eyes), in(Smiles), in(Shoes)})
    if (found) return found;
  for (const InventoryCategory& c : InventoryCategories)
    if (ShopItem* found = in(c.items)) return found;
  return nullptr;
}

std::vector<std::string> DataModel::TemplateNames() const {
  std::vector<std::string> names;
  auto add = [&](const auto& list) {
    for (auto& t : list) names.push_back(t->templateName);
  };
  add(Players);
  add(Weapons);
  add(Bodyguards);
  for (const InventoryCategory& c : InventoryCategories) add(c.items);
  for (const WheelItem& w : Wheels)
    if (w.wheelTemplate) names.push_back(w.wheelTemplate->templateName);
  return names;
}

}  // namespace bf
