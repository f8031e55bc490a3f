// The game's item catalog: every template it can show, sell or spawn, the maps and the modes
// they offer, team colours, and the player's experience total with its level table. One
// long-lived instance per device, reached through DataModel::instance().
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/catalog.h"
#include "data/catalog_loader.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace bf {

class DataModel;

// Per-device state of the catalog. The load step runs once per device: a device is one game
// process as far as the game can tell.
struct DataModelStatics {
  DataModel* instance = nullptr;
  bool isTemplatesLoaded = false;
  bool isIOS = false;
  bool isAndroid = true;
  Event<> TemplatesLoaded;
  Event<int> LoagingProgress;
  // Outbound hooks the services install: the leaderboard post of the experience total and the
  // never-dim-the-screen request. Both do nothing until set.
  std::function<void(int)> postScoreToLeaderboard;
  std::function<void()> keepScreenAwake;
};

class DataModel : public Component, public CatalogContent {
 public:
  static constexpr int LEVELS_COUNT = 199;

  static DataModel* instance();
  static bool isTemplatesLoaded();
  static bool isIOS();
  static bool isAndroid();
  static Event<>& TemplatesLoaded();
  static Event<int>& LoagingProgress();
  static DataModelStatics& Statics();

  // Settings: the document read at creation (empty: CatalogLoader::DefaultPath()), or content
  // handed over in code (tests, tools) that replaces reading any document.
  std::string catalogPath;
  std::optional<CatalogContent> presetContent;

  std::vector<int> playerExpLevels;
  // What was wrong with the catalog document; empty when it was accepted.
  std::vector<CatalogProblem> catalogProblems;
  bool catalogAccepted() const { return catalogProblems.empty(); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Experience.
  static int PlayerExp();
  static void AddExp(int val);
  int PlayerLevelIndex() const;  // 1-based
  int CurrentLevelMaxExp() const;
  // The thresholds: 10, 40, 70 ... 5950 (199 entries).
  static std::vector<int> BuildExpLevels();
  static int LevelForExp(const std::vector<int>& levels, int exp);
  // The player's level whether or not a catalog exists (for item locks).
  static int CurrentPlayerLevel();

  Color TeamColor(TeamID team) const;
  std::string TeamIcon(TeamID team) const;  // empty for no icon

  // The first map (after the load-time sort) offered for the mode; nothing without one.
  std::optional<MapID> GetRandomMap(GameMode mode) const;
  std::optional<MapID> GetMapForMode(GameMode mode) const;
  // The maps the create-game screen lists for the mode, in catalog order.
  std::vector<const Map*> MapsForMode(GameMode mode) const;
  const Map* GetMap(int id) const;

  GunInfo* GetGunConfig(const std::string& id);
  PlayerTemplate* GetPlayerId(const std::string& id) const;
  WeaponTemplate* GetWeaponById(const std::string& id) const;
  InventoryObjectTemplate* GetVehicleId(const std::string& id) const;
  const CatalogTemplate* GetWheelByType(WheelType type) const;
  InventoryCategory* GetInvCategory(InventoryCategoryType type);
  InventoryObjectTemplate* GetPetByShopId(const std::string& shopID, InventoryCategoryType category);
  InventoryObjectTemplate* GetInvObjectByShopId(const std::string& shopID);
  BodyguardTemplate* GetGuardByShopId(const std::string& shopID) const;
  std::string BodyguardTemplateName(const std::string& guardId) const;  // empty when absent
  int WeaponIndexById(const std::string& weaponId) const;
  std::vector<WeaponTemplate*> GetBoughtWeapons() const;
  // The descriptor of any sold item with this id (skins, clothing, weapons, objects, guards).
  ShopItem* FindShopItem(const std::string& id) const;
  // Every template name the catalog refers to, for checking that each one is registered.
  std::vector<std::string> TemplateNames() const;

  // Runs the load step unless it already ran on this device.
  void UpdateInventoryItemsList();

 private:
  Sequence StartUp();
  Sequence LoadStep();
  void LoadContent();
  void FirstLaunchSetup();
  void SortMaps();
  void StampInventoryItems();
  void IndexWeapons();
  void IndexVehicles();
};

}  // namespace bf
