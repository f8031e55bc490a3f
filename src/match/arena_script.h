// The map's registry of points and limits: general and team spawn points, battle-royale
// waiting areas, zombie and pickup points, the hidden parking point and the sandbox limits.
// Collects its points at creation and answers queries; every spawn asks it for positions.
#pragma once

#include <limits>

#include <vector>

#include "character/character_seams.h"
#include "data/game_types.h"
#include "platform/core/component.h"

namespace bf {

class ArenaScript : public Component, public ICharacterArena {
 public:
  static ArenaScript* instance();

  // Containers set with the scene; when left empty, Awake looks for the child of this object
  // with the container's standard name (absent optional containers leave their list empty).
  Transform* RespawnPointsContainer = nullptr;
  Transform* TeamAPointsContainer = nullptr;
  Transform* TeamBPointsContainer = nullptr;
  Transform* BattleRoyalePvPLobbyPointsContainer = nullptr;
  Transform* BattleRoyaleTeamALobbyPointsContainer = nullptr;
  Transform* BattleRoyaleTeamBLobbyPointsContainer = nullptr;
  Transform* ZombieRespawnPointsContainer = nullptr;
  Transform* BonusPointsContainer = nullptr;
  Transform* HiddenPoint = nullptr;
  int maxInvObjectsCount = 100;
  int maxVehiclesCount = 10;
  bool isNavMeshArena = false;
  std::vector<InventoryCategoryType> allowedInvCategories;  // empty: every category

  // A character this far below the lowest spawn point has fallen off the map.
  static constexpr float FALL_DEPTH = 30.0f;
  // Set at creation from the spawn points; with none, nothing counts as fallen.
  float fallLimitY = -std::numeric_limits<float>::infinity();

  // Filled at creation, in child order (pickup points: every descendant, depth first).
  std::vector<Transform*> RespawnPoints, TeanARespawnPoints, TeanBRespawnPoints;
  std::vector<Transform*> BattleRoyalePvPLobbyPoints, BattleRoyaleTeamALobbyPoints,
      BattleRoyaleTeamBLobbyPoints, ZombieSpawnPoints, BonusPoints;

  // Each picks uniformly at random; null when the list is empty.
  Transform* GetRandomRespawnPoint() const;
  // The TeamA list for TeamA, the TeamB list for any other value (None included).
  Transform* GetTeamRespawnPoint(TeamID team) const;
  Transform* GetBattleRoyalePvPLobbyPoint() const;
  Transform* GetBattleRoyaleTeamsLobbyPoint(TeamID team) const;
  Transform* GetHiddedRespawnPoint() const { return HiddenPoint; }
  bool IsCategoryAllowed(InventoryCategoryType ctg) const;

  // --- the map's points as the characters see them ---
  Transform* WaitingPoint() const override { return HiddenPoint; }
  Transform* TeamRespawnPoint(TeamID team) const override { return GetTeamRespawnPoint(team); }
  Transform* RandomRespawnPoint() const override { return GetRandomRespawnPoint(); }
  float FallLimitY() const override { return fallLimitY; }
  Transform* LobbyPoint(TeamID team) const override;

  void Awake() override;
  void OnDestroy() override;

  static Transform* PickRandom(const std::vector<Transform*>& points);

 private:
  void FindMissingContainers();
  void SetFallLimit();
};

}  // namespace bf
