// Zombie survival: the room's wave clock ("zstarttime", shared by the room), the zombies the
// master client spawns at the map's zombie points in weighted kinds, and the end of a survival
// match when every player of the room is down at once or the last wave has run out. Every
// device counts the zombies killed; the end pays through the result window of the mode.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace bf {

class NetworkView;
class ZombieManager;
struct NetMessageInfo;

struct Wave {
  float duration = 40.0f;
  std::vector<float> spawnChances{3, 3, 3, 1};
  float spawnPeriod = 6.0f;
};

// How a survival match ended, as every device shows it.
struct SurvivalResult {
  int wavesSurvived = 0;
  int zombiesKilled = 0;
  bool heldOut = false;  // the last wave ran out with someone still standing
  int score() const { return zombiesKilled * 10 + wavesSurvived * 100; }
  int coins() const { return wavesSurvived * 2 + zombiesKilled / 2; }
};

struct ZombieManagerStatics {
  ZombieManager* instance = nullptr;
  Event<int> WaveChanged;
  Event<const SurvivalResult&> SurvivalFinished;
  // The zombies that exist on this device (each registers itself while it lives).
  int liveZombies = 0;
};

class ZombieManager : public Component {
 public:
  static constexpr const char* START_TIME_PROPERTY = "zstarttime";
  static constexpr int MAX_ZOMBIES = 20;  // a turn with more present spawns none (so at most 21)
  static constexpr int SCENE_VIEW_ID = 7;
  static constexpr float FIRST_SPAWN_DELAY = 1.0f;
  static constexpr float END_CHECK_PERIOD = 0.5f;

  static ZombieManager* instance() { return Statics().instance; }
  static Event<int>& WaveChanged() { return Statics().WaveChanged; }
  static Event<const SurvivalResult&>& SurvivalFinished() { return Statics().SurvivalFinished; }
  static ZombieManagerStatics& Statics();
  // The zombie kinds of the catalog (templates), in the order of the wave weights.
  static std::vector<std::string> DefaultZombieTemplates();

  std::vector<std::string> zombieTemplates = DefaultZombieTemplates();
  std::vector<Wave> waves = std::vector<Wave>(12);
  int currentWave = 0;
  std::vector<float> currentSpawnChances;
  double zstarttime = 0.0;
  bool hasStartTime = false;  // "zstarttime" known on this device
  int zombiesKilled = 0;
  bool finished = false;
  // How the match ended, as the master told every device.
  std::optional<SurvivalResult> result;

  const Wave& CurrentWave() const;
  float ZombieSpawnPeriod() const { return CurrentWave().spawnPeriod; }
  // The wave index `elapsed` seconds after the start (the last wave never ends).
  int WaveAt(double elapsed) const;
  // The kind for a uniform `r` in [0, 1] with these weights, clamped to the template list.
  static int KindFor(const std::vector<float>& weights, float r, int templateCount);
  // The whole wave table's length: a survival match ends when it has run out.
  double TotalDuration() const;
  // Seconds until the running wave gives way to the next (for the last wave: until the table
  // has run out); negative while the room's wave clock is not known here.
  double SecondsLeftInWave() const;
  bool lastWave() const { return currentWave + 1 >= static_cast<int>(waves.size()); }

  void CreateZombie();
  void WaveChangedR(int wave);
  void OnMasterClientSwitched();
  // A zombie died on this device.
  void OnZombieKilled();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Sequence ReadStartTimeCRT();
  void ScheduleSpawning();
  void FitWavesToRoom();
  void AdvanceWave();
  void CheckSurvivalEnd();
  void SurvivalFinishedR(int waves, int killed);
  bool FromMaster(const NetMessageInfo& info) const;
  static bool IsMaster();
  NetworkView* view_ = nullptr;
  float nextEndCheck_ = 0.0f;
  float spawningSince_ = -1.0f;  // when this device took the spawning over, until its first zombie
  bool wavesFitted_ = false;
};

}  // namespace bf
