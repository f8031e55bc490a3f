/*
 * Gathers the map's marker transforms into lists once, in Awake, and hands out random entries from
 * them afterwards. Awake publishes the arena both as instance() and as the characters' arena seam,
 * resolves the containers, fills the lists and then derives the fall limit from them, so that
 * order matters. Points added to the scene later are not picked up. The team, lobby and general
 * queries all end in PickRandom, so callers must be ready for null.
 */
#include "match/arena_script.h"

#include "data/match_state.h"

#include <algorithm>

#include "content/map_document.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"

namespace bf {

namespace {

struct ArenaStatics {
  ArenaScript* instance = nullptr;
};

ArenaStatics& Statics() { return Device::Current().Get<ArenaStatics>(); }

std::vector<Transform*> ChildrenOf(const Transform* container) {
  if (!container) return {};
  return container->children();
}

// Appends each node before its own children, so grouping nodes land in the list as points too; the
// starting node itself is left out.
void CollectDescendants(const Transform* node, std::vector<Transform*>& out) {
  for (Transform* child : node->children()) {
    out.push_back(child);
    CollectDescendants(child, out);
  }
}

}  // namespace

ArenaScript* ArenaScript::instance() { return Statics().instance; }

void ArenaScript::FindMissingContainers() {
  using content::PointSet;
  // A container already set with the scene wins; the search by name only fills fields that are
  // still null.
  auto find = [this](Transform*& field, PointSet set) {
    if (!field) field = transform()->Find(content::PointSetContainerName(set));
  };
  find(RespawnPointsContainer, PointSet::General);
  find(TeamAPointsContainer, PointSet::TeamA);
  find(TeamBPointsContainer, PointSet::TeamB);
  find(BattleRoyalePvPLobbyPointsContainer, PointSet::BattleRoyalePvP);
  find(BattleRoyaleTeamALobbyPointsContainer, PointSet::BattleRoyaleTeamA);
  find(BattleRoyaleTeamBLobbyPointsContainer, PointSet::BattleRoyaleTeamB);
  find(ZombieRespawnPointsContainer, PointSet::Zombies);
  find(BonusPointsContainer, PointSet::Bonus);
  if (!HiddenPoint) HiddenPoint = transform()->Find(content::HIDDEN_POINT_NAME);
}

void ArenaScript::Awake() {
  Statics().instance = this;
  CharacterSeams::Current().arena = this;
  FindMissingContainers();
  RespawnPoints = ChildrenOf(RespawnPointsContainer);
  TeanARespawnPoints = ChildrenOf(TeamAPointsContainer);
  TeanBRespawnPoints = ChildrenOf(TeamBPointsContainer);
  BattleRoyalePvPLobbyPoints = ChildrenOf(BattleRoyalePvPLobbyPointsContainer);
  BattleRoyaleTeamALobbyPoints = ChildrenOf(BattleRoyaleTeamALobbyPointsContainer);
  BattleRoyaleTeamBLobbyPoints = ChildrenOf(BattleRoyaleTeamBLobbyPointsContainer);
  ZombieSpawnPoints = ChildrenOf(ZombieRespawnPointsContainer);
  // CollectDescendants appends, so the list is emptied first; the other lists are replaced by
  // assignment.
  BonusPoints.clear();
  if (BonusPointsContainer) CollectDescendants(BonusPointsContainer, BonusPoints);
  SetFallLimit();
}

// Zombie and pickup points are not considered. With the lowest spawn or lobby point at height 2,
// the limit becomes 2 - 30 = -28.
void ArenaScript::SetFallLimit() {
  float lowest = std::numeric_limits<float>::infinity();
  for (const auto* list :
       {&RespawnPoints, &TeanARespawnPoints, &TeanBRespawnPoints, &BattleRoyalePvPLobbyPoints,
        &BattleRoyaleTeamALobbyPoints, &BattleRoyaleTeamBLobbyPoints})
    for (Transform* point : *list) lowest = std::min(lowest, point->position().y);
  fallLimitY = lowest - FALL_DEPTH;
}

void ArenaScript::OnDestroy() {
  // Each slot is cleared only while it still points here, so an arena that has already taken over
  // keeps its registration.
  if (Statics().instance == this) Statics().instance = nullptr;
  if (CharacterSeams::Current().arena == this) CharacterSeams::Current().arena = nullptr;
}

Transform* ArenaScript::PickRandom(const std::vector<Transform*>& points) {
  if (points.empty()) return nullptr;
  // The upper bound is exclusive: three points give index 0, 1 or 2.
  return points[Random::Range(0, static_cast<int>(points.size()))];
}

Transform* ArenaScript::GetRandomRespawnPoint() const { return PickRandom(RespawnPoints); }

// Modes other than BattleRoyaleTeams draw from the PvP list, and `team` is then ignored.
Transform* ArenaScript::LobbyPoint(TeamID team) const {
  if (MatchState::Current().gameType == GameMode::BattleRoyaleTeams)
    return GetBattleRoyaleTeamsLobbyPoint(team);
  return GetBattleRoyalePvPLobbyPoint();
}

Transform* ArenaScript::GetTeamRespawnPoint(TeamID team) const {
  return PickRandom(team == TeamID::TeamA ? TeanARespawnPoints : TeanBRespawnPoints);
}

Transform* ArenaScript::GetBattleRoyalePvPLobbyPoint() const {
  return PickRandom(BattleRoyalePvPLobbyPoints);
}

Transform* ArenaScript::GetBattleRoyaleTeamsLobbyPoint(TeamID team) const {
  // As with the respawn points, a team other than TeamA, None included, draws from the TeamB list.
  return PickRandom(team == TeamID::TeamA ? BattleRoyaleTeamALobbyPoints : BattleRoyaleTeamBLobbyPoints);
}

bool ArenaScript::IsCategoryAllowed(InventoryCategoryType ctg) const {
  return allowedInvCategories.empty() || std::find(allowedInvCategories.begin(), allowedInvCategories.end(),
                                                   ctg) != allowedInvCategories.end();
}

}  // namespace bf
