// The match's bonus spawner: the master client picks a bonus and a bonus point every
// `spawnPeriod` seconds and tells every device ("CreateBonus"), which drops the pickup onto the
// first surface under the point unless an uncollected bonus still waits there. Also scatters a
// weapon when a loot box breaks ("OnBoomLootBoxR"). Off in battle royale, whose loot comes from
// the boxes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/game_types.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/random.h"

namespace bf {

class AmmoGenerator;
class NetworkView;
struct NetMessageInfo;

struct AmmoGeneratorStatics {
  AmmoGenerator* instance = nullptr;
};

class AmmoGenerator : public Component {
 public:
  static constexpr int SCENE_VIEW_ID = 150;
  static constexpr float DROP_HEIGHT = 500;
  static constexpr float LOOT_LIFT = 0.5f;
  static constexpr float LOOT_GROW_TIME = 0.3f;
  static AmmoGenerator* instance();

  float spawnPeriod = 10;
  // Set with the scene: the bonus points' container (its every descendant and itself).
  Ref<GameObject> bonusPointsContainer;
  std::vector<Ref<GameObject>> respawnPoints;
  std::string AmmoTemplate = "AmmoBonus", LifeHeartTemplate = "LifeHeartBonus",
              SmokeGrenadeTemplate = "SmokeGrenadeBonus", MolotovGrenadeTemplate = "MolotovGrenadeBonus";
  std::vector<std::string> lootItems;
  // Set with the scene in the battle royale modes.
  bool battleRoyale = false;

  // The bonus kind a uniform draw u in [0, 1] picks.
  static BonusType KindOf(float u);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void CreateBonus();
  void CreateBonus(int posIndex, int type);
  void UpdatePointPos(Vector3& pos) const;
  void OnMasterClientSwitched();
  void OnBoomLootBox(Vector3 lootPos);
  void OnBoomLootBoxR(uint8_t index, Vector3 pos);
  const std::string& TemplateOf(BonusType type) const;

 private:
  void CollectPoints();
  void StartSpawning();
  bool FromMaster(const NetMessageInfo& info) const;
  NetworkView* view_ = nullptr;
  // Its own draws, so that bonuses leave the match's other random choices (spawn points) as
  // they were.
  RandomSource random_{0xB0705};
};

}  // namespace bf
