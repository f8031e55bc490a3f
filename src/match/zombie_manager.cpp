/*
 * Runs the zombie survival match: the master client advances the waves, spawns the zombies and
 * decides the end, while the other devices follow through remote calls. Start publishes the start
 * time in the room's properties or waits to read it, and Update does nothing until it is known.
 * The due wave is worked out from the network time elapsed since then, so a new master can carry
 * on from the same clock. WaveChangedR and SurvivalFinishedR apply the results; outside a room
 * they are called directly.
 */
#include "match/zombie_manager.h"

#include <algorithm>
#include <numeric>

#include "character/character_motor.h"
#include "data/game_config_data.h"
#include "match/arena_script.h"
#include "match/game_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/sequence.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/physics/physics.h"

namespace bf {

namespace {
constexpr const char* CREATE_ZOMBIE = "CreateZombie";
constexpr float SPAWN_RAY_HEIGHT = 5.0f;
constexpr float SPAWN_RAY_LENGTH = 250.0f;
}  // namespace

ZombieManagerStatics& ZombieManager::Statics() { return Device::Current().Get<ZombieManagerStatics>(); }

std::vector<std::string> ZombieManager::DefaultZombieTemplates() {
  return {"ZombieWalker", "ZombieRunner", "ZombieChicken", "ZombieBrute"};
}

const Wave& ZombieManager::CurrentWave() const {
  static const Wave none;
  if (waves.empty()) return none;
  return waves[std::clamp(currentWave, 0, static_cast<int>(waves.size()) - 1)];
}

int ZombieManager::WaveAt(double elapsed) const {
  int wave = 0;
  double end = 0.0;
  // The last wave is left out of the loop, so it has no end here. With three waves of 60 s, 60
  // gives wave 0, 60.5 gives wave 1 and 500 still gives wave 2.
  for (int i = 0; i + 1 < static_cast<int>(waves.size()); ++i) {
    end += waves[i].duration;
    if (elapsed <= end) break;
    wave = i + 1;
  }
  return wave;
}

double ZombieManager::TotalDuration() const {
  double total = 0.0;
  for (const Wave& w : waves) total += w.duration;
  return total;
}

double ZombieManager::SecondsLeftInWave() const {
  // A negative result means that the clock is not known yet; a known one gives zero or more.
  if (!hasStartTime) return -1.0;
  double end = 0.0;
  // Adds up to the end of the current wave: in wave 1 of 60 s waves that is 120, so 20 s are left
  // after 100 s.
  for (int i = 0; i <= currentWave && i < static_cast<int>(waves.size()); ++i) end += waves[i].duration;
  return std::max(0.0, end - (Network::time() - zstarttime));
}

int ZombieManager::KindFor(const std::vector<float>& weights, float r, int templateCount) {
  if (templateCount <= 0) return 0;
  float sum = std::accumulate(weights.begin(), weights.end(), 0.0f);
  int index = 0;
  float cumulative = 0.0f;
  // Counts the cumulative shares that lie below r. Weights 1, 1, 2 give the limits 0.25 and 0.5,
  // so r = 0.3 picks kind 1 and r = 0.9 picks kind 2. The last weight needs no limit of its own.
  // If the weights add up to zero, any r above zero ends at the last kind.
  for (size_t i = 0; i + 1 < weights.size(); ++i) {
    cumulative += sum > 0 ? weights[i] / sum : 0.0f;
    if (cumulative < r) ++index;
  }
  // A wave may list more weights than there are templates; the surplus falls to the last template.
  return std::min(index, templateCount - 1);
}

void ZombieManager::Awake() {
  Statics().instance = this;
  view_ = GetComponent<NetworkView>();
  if (!view_) return;
  view_->RegisterRPC("WaveChangedR", this, [this](int wave, const NetMessageInfo& info) {
    if (FromMaster(info)) WaveChangedR(wave);
  });
  view_->RegisterRPC("SurvivalFinishedR", this, [this](int waves, int killed, const NetMessageInfo& info) {
    if (FromMaster(info)) SurvivalFinishedR(waves, killed);
  });
  Network::client().events.MasterClientSwitched.Subscribe(this,
                                                          [this](NetPlayer) { OnMasterClientSwitched(); });
}

void ZombieManager::OnDestroy() {
  if (Statics().instance == this) Statics().instance = nullptr;
}

bool ZombieManager::FromMaster(const NetMessageInfo& info) const {
  if (!Network::inRoom()) return true;
  const NetRoom* room = Network::room();
  // The sender is compared with the room's present master, so a call from a master already
  // replaced is dropped as well.
  if (room && info.sender.actorNumber == room->masterClientId) return true;
  Log::Warn("actor " + std::to_string(info.sender.actorNumber) +
            " is not the master client; its wave call is ignored");
  return false;
}

// Offline (a test, a room being left) this device runs the waves itself.
bool ZombieManager::IsMaster() { return !Network::inRoom() || Network::isMasterClient(); }

void ZombieManager::Start() {
  currentSpawnChances = CurrentWave().spawnChances;
  if (IsMaster()) {
    ScheduleSpawning();
    // Network time rather than local time, because the other devices measure the same waves
    // against this value.
    zstarttime = Network::time();
    hasStartTime = true;
    Network::SetRoomProperties({{START_TIME_PROPERTY, NetValue(zstarttime)}});
    Log::Info("zombie waves start at " + std::to_string(zstarttime));
  } else {
    StartSequence(ReadStartTimeCRT());
  }
}

// A device that arrives before the master has published the clock waits for it.
Sequence ZombieManager::ReadStartTimeCRT() {
  while (!hasStartTime) {
    if (const NetRoom* room = Network::room()) {
      auto it = room->customProperties.find(START_TIME_PROPERTY);
      if (it != room->customProperties.end()) {
        zstarttime = it->second.AsDouble();
        hasStartTime = true;
        Log::Info("zombie waves started at " + std::to_string(zstarttime) + " (read from the room)");
        break;
      }
    }
    co_await WaitFrame{};
  }
}

void ZombieManager::ScheduleSpawning() {
  // Cancelled first, so that scheduling again cannot leave two repeating spawns running.
  CancelInvoke(CREATE_ZOMBIE);
  InvokeRepeating(CREATE_ZOMBIE, FIRST_SPAWN_DELAY, ZombieSpawnPeriod(), [this] { CreateZombie(); });
}

void ZombieManager::Update() {
  if (finished || !hasStartTime) return;
  FitWavesToRoom();  // on every device, so that each counts down the same waves
  if (!IsMaster()) return;
  AdvanceWave();
  // The waves are checked each frame, the end of the match only once per period.
  if (Time::time() < nextEndCheck_) return;
  nextEndCheck_ = Time::time() + END_CHECK_PERIOD;
  CheckSurvivalEnd();
}

// A room of short matches (`--match-seconds`) plays the whole wave table in that time; every
// master of the room reads the same length, so a hand-over keeps the same waves.
void ZombieManager::FitWavesToRoom() {
  if (wavesFitted_) return;
  GameController* gc = GameController::instance();
  if (!gc || !gc->isJoinedRoom) return;
  // Set before the length is judged, so the decision falls once even when the table stays as it
  // is; fitting waits until then for the match controller to have joined the room.
  wavesFitted_ = true;
  double length = gc->levelDuration;
  if (waves.empty() || !(length > 0) || length >= GameConfigData::DEFAULT_LEVEL_DURATION) return;
  // The time is shared out equally, whatever the waves lasted before: 120 s over six waves makes
  // 20 s each.
  float each = static_cast<float>(length / static_cast<double>(waves.size()));
  for (Wave& w : waves) w.duration = each;
  Log::Info("zombie waves of " + std::to_string(each) + " s, to fit matches of " + std::to_string(length) +
            " s");
}

void ZombieManager::AdvanceWave() {
  int due = WaveAt(Network::time() - zstarttime);
  // The wave never moves back here. If the clock is several waves ahead, the gap closes one call
  // at a time: from wave 1 with 4 due, the calls carry 2, 3 and 4.
  if (due <= currentWave) return;
  // One wave a frame: every device hears each index once.
  if (Network::inRoom()) {
    view_->RPC("WaveChangedR", RpcTarget::All, currentWave + 1);
    currentWave += 1;  // the echo sets it again; no second call meanwhile
  } else {
    WaveChangedR(currentWave + 1);
  }
}

void ZombieManager::WaveChangedR(int wave) {
  if (wave < 0 || waves.empty()) return;
  // An index past the table settles on the last wave; a negative one was refused above.
  currentWave = std::min(wave, static_cast<int>(waves.size()) - 1);
  currentSpawnChances = CurrentWave().spawnChances;
  Log::Info("zombie wave " + std::to_string(currentWave + 1));
  WaveChanged().Invoke(currentWave);
}

void ZombieManager::CreateZombie() {
  if (finished || Statics().liveZombies > MAX_ZOMBIES) return;
  ArenaScript* arena = ArenaScript::instance();
  // Nothing is rescheduled here, since the repeating call tries again after the next period.
  if (!arena || arena->ZombieSpawnPoints.empty() || zombieTemplates.empty()) return;
  Transform* point =
      arena->ZombieSpawnPoints[Random::Range(0, static_cast<int>(arena->ZombieSpawnPoints.size()))];
  Vector3 position = point->position();
  RaycastHit hit;
  // Sets the zombie on the ground: the ray starts 5 units above the point and is 250 long, so it
  // reaches 245 below it. Without a hit the point's own height is used.
  if (Physics::Raycast(position + Vector3::up() * SPAWN_RAY_HEIGHT, Vector3::down(), hit, SPAWN_RAY_LENGTH))
    position = hit.point;
  float r = Random::value();
  int kind = KindFor(currentSpawnChances, r, static_cast<int>(zombieTemplates.size()));
  Log::Debug("RandomVal = " + std::to_string(r) + "zombieIndex " + std::to_string(kind));
  if (!Network::Instantiate(zombieTemplates[kind], position, Quaternion::identity(), 0)) return;
  // Negative means that no hand-over is being timed, so only the first spawn after one is
  // reported.
  if (spawningSince_ >= 0) {
    Log::Info("first zombie " + std::to_string(Time::time() - spawningSince_) +
              " s after taking over the spawning");
    spawningSince_ = -1.0f;
  }
  Log::Info("zombie spawned: " + zombieTemplates[kind] + " (" + std::to_string(Statics().liveZombies) +
            " here)");
}

void ZombieManager::OnMasterClientSwitched() {
  // Happens on every device that hears of the switch, so one that is no longer master stops
  // spawning.
  CancelInvoke(CREATE_ZOMBIE);
  if (!IsMaster() || finished) return;
  // The new master runs the clock it read and the last wave it heard.
  ScheduleSpawning();
  spawningSince_ = Time::time();
  Log::Info("this device spawns the zombies now");
}

void ZombieManager::OnZombieKilled() { ++zombiesKilled; }

void ZombieManager::CheckSurvivalEnd() {
  GameController* gc = GameController::instance();
  if (!gc) return;
  std::vector<CharacterMotor*> players = gc->UniquePlayers();
  // The test for an empty list matters: none_of is true for no players, and the match would end
  // before anyone had appeared.
  bool allDown = !players.empty() &&
                 std::none_of(players.begin(), players.end(), [](CharacterMotor* p) { return p->IsAlive(); });
  bool timeUp = Network::time() - zstarttime >= TotalDuration();
  if (!allDown && !timeUp) return;
  // The current index equals the number of waves already completed: all down in wave 2 of five
  // counts as 2 survived. If the time is up as well, the full five count.
  int survived = timeUp ? static_cast<int>(waves.size()) : currentWave;
  // Set before the call goes out, so that no second end is announced while its echo is on the way.
  finished = true;
  if (Network::inRoom())
    view_->RPC("SurvivalFinishedR", RpcTarget::All, survived, zombiesKilled);
  else
    SurvivalFinishedR(survived, zombiesKilled);
}

void ZombieManager::SurvivalFinishedR(int wavesSurvived, int killed) {
  finished = true;
  CancelInvoke(CREATE_ZOMBIE);
  // The master's count stands on every device, so that the room agrees on the score.
  zombiesKilled = std::max(0, killed);
  // The last value says whether the whole table was played: with five waves, 5 gives true and 2
  // gives false.
  result = SurvivalResult{std::max(0, wavesSurvived), zombiesKilled,
                          wavesSurvived >= static_cast<int>(waves.size())};
  Log::Info("survival over: waves survived " + std::to_string(result->wavesSurvived) + ", zombies killed " +
            std::to_string(result->zombiesKilled) + ", score " + std::to_string(result->score()));
  // The result is stored by now, so listeners can read it, and they hear of the end before the
  // match controller does.
  SurvivalFinished().Invoke(*result);
  if (GameController* gc = GameController::instance()) gc->OnSurvivalFinished();
}

}  // namespace bf
