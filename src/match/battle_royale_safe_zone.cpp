/*
 * Runs the shrinking circle of the battle royale: its centre and first radius come from the drop
 * points, and its later size is a pure function of the time since the drop. Start places the
 * centre, builds the fence and waits for the drop; OnDrop fixes the start time, after which Update
 * redraws the fence, announces the shrinking and hurts our own player outside. Size and damage
 * strength follow network time, while the pause between hits follows local time. Each device
 * applies damage only to its own character.
 */
#include "match/battle_royale_safe_zone.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "character/character_motor.h"
#include "character/character_seams.h"
#include "match/arena_script.h"
#include "match/game_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/net/network.h"
#include "platform/render/mesh_renderer.h"
#include "services/localization_manager.h"

namespace bf {

namespace {

struct ZoneStatics {
  BattleRoyaleSafeZone* instance = nullptr;
};
ZoneStatics& Statics() { return Device::Current().Get<ZoneStatics>(); }

bool IsBattleRoyale(GameMode m) { return m == GameMode::BattleRoyalePvP || m == GameMode::BattleRoyaleTeams; }

// Height is ignored, so the zone acts as an upright cylinder of unlimited height.
float FlatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

constexpr int FENCE_SEGMENTS = 72;
constexpr float FENCE_FOOT = 3.0f;  // below the centre's height, for slopes
const Color FENCE_COLOR{0.35f, 0.75f, 1.0f, 0.3f};

// A tube of radius 1 without lids, seen from both sides.
MeshPtr FenceMesh() {
  auto mesh = std::make_shared<Mesh>();
  // The loop runs one step past the last segment: the 73rd pair repeats the first position, so the
  // index loop needs no wrap-around.
  for (int i = 0; i <= FENCE_SEGMENTS; ++i) {
    float a = 2.0f * Mathf::PI * static_cast<float>(i) / FENCE_SEGMENTS;
    Vector3 out{std::cos(a), 0.0f, std::sin(a)};
    mesh->vertices.push_back(out + Vector3::up() * -FENCE_FOOT);
    mesh->vertices.push_back(out + Vector3::up() * BattleRoyaleSafeZone::FENCE_HEIGHT);
  }
  for (uint32_t i = 0; i < FENCE_SEGMENTS; ++i) {
    uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    // Even vertices are the foot and odd ones the top. Two triangles cover the panel and the other
    // two repeat them with reversed winding, which makes the wall visible from both sides.
    for (uint32_t k : {a, b, c, c, b, d, a, c, b, c, d, b}) mesh->indices.push_back(k);
  }
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace

BattleRoyaleSafeZone* BattleRoyaleSafeZone::instance() { return Statics().instance; }

float BattleRoyaleSafeZone::RadiusAt(float startRadius, float period, float since) {
  // Written as a negation so that a NaN period is caught along with zero and negative ones before
  // the division.
  if (!(period > 0)) return startRadius;
  float t = std::clamp(since / period, 0.0f, 1.0f);
  // A map whose first circle is already smaller than LAST_RADIUS keeps its size instead of
  // growing.
  float last = std::min(LAST_RADIUS, startRadius);
  if (t <= GATHER) return startRadius;
  // Linear between the two marks: halfway from GATHER to SHRUNK, a circle going from 100 to 20
  // stands at 60.
  if (t <= SHRUNK) return startRadius + (last - startRadius) * (t - GATHER) / (SHRUNK - GATHER);
  if (t <= CLOSING) return last;
  // Falls from `last` at CLOSING to 0 at the end of the period; the clamp on t keeps it at 0
  // afterwards.
  return last * (1.0f - (t - CLOSING) / (1.0f - CLOSING));
}

// The base damage doubles once the circle has shrunk and quadruples when the period is over.
// Distance adds a share on top, capped by MAX_FAR_SHARE: a share of 0.5 in the doubled phase gives
// 2 * 1.5 = 3 times DAMAGE.
float BattleRoyaleSafeZone::DamageAt(float period, float since, float outside) {
  float phase = since >= period ? 4.0f : since >= period * SHRUNK ? 2.0f : 1.0f;
  float far = std::clamp(outside / LAST_RADIUS, 0.0f, MAX_FAR_SHARE);
  return DAMAGE * phase * (1.0f + far);
}

float BattleRoyaleSafeZone::sinceDrop() const {
  return started() ? static_cast<float>(std::max(0.0, Network::time() - dropTime_)) : 0.0f;
}

float BattleRoyaleSafeZone::period() const {
  GameController* gc = GameController::instance();
  if (gc && gc->levelDuration > 0) return static_cast<float>(gc->levelDuration);
  return static_cast<float>(GameController::gameConfigData().levelDuration);
}

float BattleRoyaleSafeZone::radiusIn(float seconds) const {
  if (!started()) return startRadius_;
  return RadiusAt(startRadius_, period(), sinceDrop() + seconds);
}

// A closed zone holds nobody, not even who stands on its very middle.
bool BattleRoyaleSafeZone::Contains(Vector3 p, float r) const {
  return r > 0 && FlatDistance(p, centre_) <= r;
}

// Before the drop sinceDrop() is 0, so this gives the whole gathering time.
float BattleRoyaleSafeZone::secondsUntilShrink() const {
  float at = period() * GATHER;
  return std::max(0.0f, at - sinceDrop());
}

void BattleRoyaleSafeZone::Awake() {
  if (!IsBattleRoyale(GameController::gameType())) return;
  Statics().instance = this;
}

void BattleRoyaleSafeZone::Start() {
  if (Statics().instance != this) {
    Device::Current().world().Destroy(gameObject());
    return;
  }
  // The centre comes first: BuildFence positions the mesh on it, and OnDrop reports the radius
  // found with it.
  PlaceCentre();
  BuildFence();
  GameController::BattleRoyaleStarted().Subscribe(this, [this] { OnDrop(); });
  // A drop that came before the subscription raised no call here, so the controller's flag is
  // checked as well.
  if (GameController* gc = GameController::instance(); gc && gc->battleRoyaleStarted) OnDrop();
}

void BattleRoyaleSafeZone::OnDestroy() {
  GameController::BattleRoyaleStarted().UnsubscribeOwner(this);
  if (Statics().instance == this) Statics().instance = nullptr;
}

// The middle of the drop points, moved onto the drop point nearest to it (open ground, the
// same on every device); the first circle takes in every drop point.
void BattleRoyaleSafeZone::PlaceCentre() {
  ArenaScript* arena = ArenaScript::instance();
  if (!arena || arena->RespawnPoints.empty()) {
    startRadius_ = LAST_RADIUS * 10.0f;
    return;
  }
  // Drop points at x = 0, 10 and 40 have their middle near 16.7; the nearest point is 10, and the
  // farthest from it is 30 away, so the first radius is 30 plus EDGE_MARGIN.
  Vector3 sum;
  for (Transform* p : arena->RespawnPoints) sum = sum + p->position();
  Vector3 middle = sum * (1.0f / static_cast<float>(arena->RespawnPoints.size()));
  float best = std::numeric_limits<float>::max();
  for (Transform* p : arena->RespawnPoints)
    if (float d = FlatDistance(p->position(), middle); d < best) best = d, centre_ = p->position();
  startRadius_ = 0.0f;
  for (Transform* p : arena->RespawnPoints)
    startRadius_ = std::max(startRadius_, FlatDistance(p->position(), centre_));
  startRadius_ += EDGE_MARGIN;
}

void BattleRoyaleSafeZone::OnDrop() {
  // A repeated call must not restart the clock, or the circle would jump back to its first size.
  if (started()) return;
  dropTime_ = Network::time();
  // Leaves one full damage period after the drop before the first hit.
  nextDamage_ = Time::time() + DAMAGE_PERIOD;
  Log::Info("battle royale: the safe zone closes in over " + std::to_string(static_cast<int>(period())) +
            " s, from " + std::to_string(static_cast<int>(startRadius_)) + " m");
}

void BattleRoyaleSafeZone::Update() {
  if (!started()) return;
  // Comes before the finished check, so the fence keeps following the radius after the battle has
  // ended.
  ShowFence();
  GameController* gc = GameController::instance();
  if (!gc || gc->battleRoyaleFinished) return;
  if (!toldShrinking_ && secondsUntilShrink() <= 0) {
    toldShrinking_ = true;
    Log::Info("battle royale: the safe zone shrinks");
    CharacterSeams::LogMessage(LocalizatioManager::GetStringByKey(SHRINKING_MESSAGE));
  }
  if (gc->OurPlayer) HurtOurPlayer(*gc->OurPlayer);
}

void BattleRoyaleSafeZone::HurtOurPlayer(CharacterMotor& ours) {
  bool outside = ours.IsAlive() && !ours.isPaused && !Contains(ours.transform()->position());
  if (outside && !wasOutside_)
    CharacterSeams::LogMessage(LocalizatioManager::GetStringByKey(OUTSIDE_MESSAGE));
  // Remembers the last frame's answer so the warning appears once per exit. Dying or pausing
  // counts as not outside, so the warning can come again afterwards.
  wasOutside_ = outside;
  if (Time::time() < nextDamage_) return;
  // The timer advances inside the zone too, so the first hit after stepping out comes at the next
  // tick, not a full period later.
  nextDamage_ = Time::time() + DAMAGE_PERIOD;
  if (!outside) return;
  // Distance past the edge, not from the centre: 50 m out with a radius of 40 gives 10.
  float beyond = FlatDistance(ours.transform()->position(), centre_) - std::max(radius(), 0.0f);
  ours.ApplyDamage(DamageAt(period(), sinceDrop(), beyond), 0);
}

void BattleRoyaleSafeZone::BuildFence() {
  GameObject* go = GameObject::Create("SafeZoneFence", transform());
  go->AddComponent<MeshRenderer>(FenceMesh(), Material{FENCE_COLOR, 0.0f, 0.8f, true})->castShadows = false;
  go->transform()->SetPosition(centre_);
  go->SetActive(false);  // shown from the drop on
  fence_.Reset(go);
}

void BattleRoyaleSafeZone::ShowFence() {
  GameObject* go = fence_.get();
  if (!go) return;
  float r = std::max(radius(), 0.05f);
  // The mesh has radius 1, so the scale is the radius itself; the vertical scale stays 1 to keep
  // the fence's height. The floor on r keeps the scale above zero once the zone has closed.
  go->transform()->SetLocalScale({r, 1.0f, r});
  if (!go->activeSelf()) go->SetActive(true);
}

}  // namespace bf
