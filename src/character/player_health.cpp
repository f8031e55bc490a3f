/*
 * Carries a hit from the device that found it through death and back to life. ApplyDamage filters
 * the hit and broadcasts DamageRPC; the owner's copy alone subtracts and answers with UpdateHP,
 * and a first zero there runs OnDie on each copy. Respawn broadcasts RespawnRPC, whose sequence
 * ends in a heal, and that heal's UpdateHP is what clears dead_. Three flags make things happen
 * once: dead_ per death, killFXPlayed_ per life and fallReported_ per fall. The RPC handlers use
 * motor_ unchecked, which holds because Awake registers them only when it found both the motor and
 * the view.
 */
#include "character/player_health.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "character/character_animation.h"
#include "character/character_audio_controller.h"
#include "character/character_motor.h"
#include "character/player_clothing_manager.h"
#include "data/match_state.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/general_utils.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/net/network.h"
#include "platform/physics/character_controller.h"
#include "weapons/base_weapon_script.h"
#include "weapons/player_weapon_manager.h"
#include "weapons/weapons_pool_manager.h"

namespace bf {

namespace {

// The death effect bursts from the middle of the body, not from the feet.
constexpr float KILL_FX_HEIGHT = 1.0f;

// Id 0 means nobody, as in a fall. Null also comes back for a view that is gone or has no
// CharacterMotor, so callers read null as "not a player".
CharacterMotor* CharacterOfView(int viewId) {
  if (viewId == 0) return nullptr;
  NetworkView* v = Network::GetView(viewId);
  return v ? v->GetComponent<CharacterMotor>() : nullptr;
}

// Falls back to white when no match is set, so the kill line can still be written.
Color TeamRelColor(TeamID team) {
  ICharacterMatch* match = CharacterSeams::Current().match;
  return match ? match->TeamRelColor(team) : Color::white();
}

}  // namespace

std::string PlayerHealth::FragMessage(const std::string& killer, Color killerColor, const std::string& victim,
                                      Color victimColor) {
  return GeneralUtils::ColoredName(killer, killerColor) + "  killed  " +
         GeneralUtils::ColoredName(victim, victimColor);
}

void PlayerHealth::Awake() {
  motor_ = GetComponent<CharacterMotor>();
  view_ = GetComponent<NetworkView>();
  if (!view_ || !motor_) return;
  // The one handler without the FromOwner check, because hits are reported by the attacker's
  // device. The four below carry state that only the character's owner may announce.
  view_->RegisterRPC("DamageRPC", this, [this](float dmg, int fromWhom, const NetMessageInfo& info) {
    DamageRPC(dmg, fromWhom, info);
  });
  view_->RegisterRPC("UpdateHP", this, [this](float newHP, const NetMessageInfo& info) {
    if (motor_->FromOwner(info)) UpdateHP(newHP);
  });
  view_->RegisterRPC("RespawnRPC", this, [this](const NetMessageInfo& info) {
    if (motor_->FromOwner(info)) RespawnRPC();
  });
  view_->RegisterRPC("WriteChatFragMsgR", this, [this](int killer, int target, const NetMessageInfo& info) {
    if (motor_->FromOwner(info)) WriteChatFragMsgR(killer, target);
  });
  view_->RegisterRPC("SynsPropsR", this,
                     [this](int kills, int assists, int deaths, int score, const NetMessageInfo& info) {
                       if (motor_->FromOwner(info)) SynsPropsR(kills, assists, deaths, score);
                     });
}

PlayerWeaponManager* PlayerHealth::weapons() const {
  return gameObject()->GetComponentInChildren<PlayerWeaponManager>(true);
}

// --- damage ------------------------------------------------------------------------------------

bool PlayerHealth::DamageRefused(int fromWhom) const {
  GameMode mode = MatchState::Current().gameType;
  if (mode == GameMode::Sandbox) return true;
  // A seated character is shielded unless the vehicle is a Moto; a seat that cannot be found
  // counts as shielding too.
  if (motor_->isInCar) {
    IPlayerSittableVehicle* seat = motor_->SittingVehicle();
    if (!seat || seat->vehicleType() != VehicleType::Moto) return true;
  }
  // A hit with fromWhom 0 has no attacker and so gets past this check, which lets a fall kill in
  // team modes. A hit on oneself is refused, since both teams are then the same.
  if (mode == GameMode::TeamFight)
    if (CharacterMotor* attacker = CharacterOfView(fromWhom); attacker && attacker->myTeam == motor_->myTeam)
      return true;
  // Survivors fight the zombies together: players do not hurt each other.
  if (mode == GameMode::ZombieSurvival && CharacterOfView(fromWhom)) return true;
  return false;
}

void PlayerHealth::Update() { CheckFallenOffTheMap(); }

// A character that fell off the map dies as if hit, with nobody to credit; in the sandbox and in
// the battle royale's lobby, where nothing is hurt, it is put back at a spawn point.
void PlayerHealth::CheckFallenOffTheMap() {
  // Only the owner's device judges the fall, so it is handled once and not by each copy.
  if (!motor_ || !motor_->IsMine() || !motor_->IsAlive() || motor_->isPaused || motor_->isInCar) return;
  ICharacterArena* arena = CharacterSeams::Current().arena;
  if (!arena || transform()->position().y >= arena->FallLimitY()) {
    // Being back at or above the limit arms the report for the next fall.
    fallReported_ = false;
    return;
  }
  // Update comes here on each frame spent below the limit; the exchange lets only the first one
  // through.
  if (std::exchange(fallReported_, true)) return;
  Log::Info(motor_->playerInfo.name + " fell off the map");
  GameMode mode = MatchState::Current().gameType;
  // The hook may be empty, so it is tested before it is called. It comes ahead of the mode check
  // because a waiting lobby moves the character whatever the mode is.
  auto& lobbyWaiting = CharacterSeams::Current().battleRoyaleLobbyWaiting;
  if (lobbyWaiting && lobbyWaiting()) {  // the battle royale's lobby: nobody is hurt there either
    if (Transform* point = arena->LobbyPoint(motor_->myTeam)) transform()->SetPosition(point->position());
    return;
  }
  // The remaining hit points are the damage, so the hit is exactly lethal: with 70 left, 70 is
  // dealt and 0 remains. Killer 0 credits nobody.
  if (mode != GameMode::Sandbox) return ApplyDamage(motor_->playerInfo.hitPoints, 0);
  if (Transform* point = arena->TeamRespawnPoint(motor_->myTeam)) transform()->SetPosition(point->position());
}

void PlayerHealth::ApplyDamage(float val, int fromWhom) {
  if (!motor_ || DamageRefused(fromWhom)) return;
  // The attacker sees the kill at once, without waiting for the owner's answer. A character
  // that is already down (dead, or back but not yet healed) shows no second death.
  if (motor_->IsAlive() && val >= motor_->playerInfo.hitPoints) PlayKillFX();
  if (view_) view_->RPC("DamageRPC", RpcTarget::All, val, fromWhom);
}

void PlayerHealth::DamageRPC(float dmg, int fromWhom, const NetMessageInfo& info) {
  // NaN compares false with everything and would slip past the sign test alone, while a negative
  // value would raise the hit points in the subtraction below.
  if (!std::isfinite(dmg) || dmg < 0) {
    Log::Warn("damage " + std::to_string(dmg) + " from actor " + std::to_string(info.sender.actorNumber) +
              " refused");
    return;
  }
  // The attacker must be driven by the device that reports the hit; a view of someone else
  // earns no credit (the hit itself still lands).
  if (NetworkView* attacker = fromWhom != 0 ? Network::GetView(fromWhom) : nullptr;
      attacker && Network::inRoom() && attacker->owner().actorNumber != info.sender.actorNumber) {
    Log::Warn("actor " + std::to_string(info.sender.actorNumber) + " reported a hit by view " +
              std::to_string(fromWhom) + ", which it does not drive; no credit");
    fromWhom = 0;
  }
  // Recorded on each copy, before the owner check, because each device settles the killer for
  // itself: UpdateHP copies lastDamagedMeViewId into lastKillerId when the zero arrives.
  if (!motor_->IsThisIdKillerAssist(fromWhom)) motor_->myDamagers.push_back(fromWhom);
  motor_->lastDamagedMeViewId = fromWhom;
  // The other copies stop here and wait for the owner's UpdateHP, so there is a single place where
  // hit points are counted down.
  if (!motor_->IsMine()) return;
  PlayerInfo& hp = motor_->playerInfo;
  if (hp.hitPoints <= 0) return;  // a dead character takes no more damage
  // Floored at zero: 30 left and a hit of 45 gives 0, not -15.
  hp.hitPoints = std::max(hp.hitPoints - dmg, 0.0f);
  motor_->DamagedBySomeone.Invoke(motor_, fromWhom);
  // The owner does not call OnDie here; its death too starts from UpdateHP, as on the other
  // devices.
  view_->RPC("UpdateHP", RpcTarget::All, hp.hitPoints);
}

// --- hit points --------------------------------------------------------------------------------

void PlayerHealth::ApplyHeal(float val) {
  if (!motor_ || !motor_->IsMine() || !std::isfinite(val)) return;
  PlayerInfo& info = motor_->playerInfo;
  // Capped at the maximum: 50 plus 40 with a maximum of 70 gives 70.
  info.hitPoints = std::min(info.hitPoints + val, static_cast<float>(info.max_hp));
  // Without a view the value still goes through UpdateHP, so the dead flag and the window follow
  // it.
  if (view_)
    view_->RPC("UpdateHP", RpcTarget::All, info.hitPoints);
  else
    UpdateHP(info.hitPoints);
}

void PlayerHealth::UpdateHP(float newHP) {
  if (!std::isfinite(newHP)) return;
  PlayerInfo& info = motor_->playerInfo;
  // The upper bound is kept from going negative because std::clamp is undefined when its high
  // limit is below its low one.
  info.hitPoints = std::clamp(newHP, 0.0f, static_cast<float>(std::max(info.max_hp, 0)));
  // Any value above zero ends the death, which is how the heal at the end of a respawn revives
  // each copy.
  if (info.hitPoints > 0) {
    dead_ = false;
  } else if (!dead_) {
    // A second zero (nothing between) does not kill twice.
    motor_->lastKillerId = motor_->lastDamagedMeViewId;
    // Must come after lastKillerId is set, since OnDie points the killer camera by it.
    OnDie();
  }
  if (motor_->IsMine())
    if (ICharacterWindow* w = CharacterSeams::Current().window) w->UpdateHP(info.hitPoints);
}

// --- death -------------------------------------------------------------------------------------

void PlayerHealth::OnDie() {
  // Set before the steps below, so that a zero arriving while they run cannot start a second
  // death.
  dead_ = true;
  bool mine = motor_->IsMine();
  // The seat is left while the body is still enabled; without a camera service the motor is told
  // directly.
  if (mine && motor_->isInCar) {
    if (ICharacterCameras* cams = CharacterSeams::Current().cameras)
      cams->GetOutFromCar();
    else
      motor_->OnLeaveCar(motor_->mySittingCarViewId);
  }
  if (mine) {
    if (PlayerWeaponManager* set = weapons())
      if (BaseWeaponScript* w = set->CurrentWeapon.get()) w->ResetAmmoCount();
    // Sent by the owner alone: OnDie runs on each device, and if each one broadcast, the kill line
    // would appear once per device.
    if (view_) view_->RPC("WriteChatFragMsgR", RpcTarget::All, motor_->lastDamagedMeViewId, motor_->ViewId());
    motor_->StopShooting();
    CharacterSeams::StopInput();
  }
  // Stays off until RespawnCRT turns it on again, so the character is moved to its spawn point
  // with the controller disabled.
  EnableBody(false);
  if (mine)
    if (auto* audio = gameObject()->GetComponentInChildren<CharacterAudioController>(true))
      audio->PlayDeathSound();
  if (auto* anim = gameObject()->GetComponentInChildren<CharacterAnimation>(true)) anim->OnDie();
  // Listeners run with dead_ already set and the hit points at zero.
  motor_->PlayerCrashed.Invoke(motor_);
  if (ICharacterMatch* match = CharacterSeams::Current().match) match->OnPlayerKilled(motor_);
  motor_->isNowShooting = false;
  if (ICharacterHud* hud = CharacterSeams::Current().hud) hud->ShowHUDofPlayer(motor_, false);
  if (mine) PointKillerCamera();
  // Does nothing on the attacker's device if ApplyDamage already showed the effect there.
  PlayKillFX();
}

void PlayerHealth::PointKillerCamera() {
  ICharacterCameras* cams = CharacterSeams::Current().cameras;
  if (!cams) return;
  NetworkView* killer = motor_->lastKillerId != 0 ? Network::GetView(motor_->lastKillerId) : nullptr;
  // With no killer, or one whose view is gone, the camera looks at the character's own body.
  cams->ActivateKillercamera(killer ? killer->transform() : transform());
}

void PlayerHealth::EnableBody(bool enable) {
  if (motor_->characterController) motor_->characterController->SetEnabled(enable);
}

void PlayerHealth::PlayKillFX() {
  if (killFXPlayed_) return;
  // Stays set until RespawnRPC clears it, so the early call from ApplyDamage and the later one
  // from OnDie give one effect.
  killFXPlayed_ = true;
  if (auto* clothing = gameObject()->GetComponentInChildren<PlayerClothingManager>(true))
    clothing->HideAll(true);
  if (WeaponsPoolManager* pools = WeaponsPoolManager::instance())
    if (GameObject* fx = pools->PlayPlayerKillFX()) {
      // The height follows the character's scale: at a vertical scale of 2 the effect sits 2 units
      // above the feet.
      fx->transform()->SetPosition(transform()->position() +
                                   Vector3::up() * (KILL_FX_HEIGHT * transform()->lossyScale().y));
      // Kept so that RespawnRPC can let go of the effect.
      motor_->killFXgo.Reset(fx);
    }
  const auto& clips = motor_->killSXs;
  if (motor_->BonusAudioSource && !clips.empty())
    motor_->BonusAudioSource->PlayOneShot(clips[Random::Range(0, static_cast<int>(clips.size()))]);
}

void PlayerHealth::WriteChatFragMsgR(int killerViewId, int targetViewId) {
  CharacterMotor* killer = CharacterOfView(killerViewId);
  CharacterMotor* victim = CharacterOfView(targetViewId);
  // A death with nobody to credit has no killer character, so a fall writes no line.
  if (!killer || !victim || !motor_->chatController) return;
  motor_->chatController->AddSimpleMessage(FragMessage(killer->playerInfo.name, TeamRelColor(killer->myTeam),
                                                       victim->playerInfo.name, TeamRelColor(victim->myTeam)),
                                           false);
}

// --- counters ------------------------------------------------------------------------------------

void PlayerHealth::SynsProps() {
  if (!view_ || !motor_->IsMine()) return;
  const PlayerInfo& info = motor_->playerInfo;
  // The argument order must match the handler registered in Awake: kills, assists, deaths, score.
  // Kills live on the motor, the rest in its PlayerInfo.
  view_->RPC("SynsPropsR", RpcTarget::Others, motor_->fragsCount, info.killAssistsCount, info.deathCount,
             info.score);
}

void PlayerHealth::SynsPropsR(int killsCount, int assistsCount, int deathsCount, int score) {
  motor_->fragsCount = killsCount;
  motor_->playerInfo.deathCount = deathsCount;
  motor_->playerInfo.killAssistsCount = assistsCount;
  motor_->SetScore(score);
  if (ICharacterHud* hud = CharacterSeams::Current().hud) hud->UpdateFragsCount();
}

// --- respawn -----------------------------------------------------------------------------------

void PlayerHealth::Respawn() {
  if (!motor_ || !motor_->IsMine()) return;
  gameObject()->SetActive(true);
  if (view_)
    view_->RPC("RespawnRPC", RpcTarget::All);
  else
    RespawnRPC();
  if (PlayerWeaponManager* set = weapons())
    if (BaseWeaponScript* w = set->CurrentWeapon.get()) w->ResetAmmoCount();
}

// Clears the traces of the last life at once; what needs waiting is left to the sequence.
void PlayerHealth::RespawnRPC() {
  motor_->myDamagers.clear();
  motor_->killFXgo.Reset();
  killFXPlayed_ = false;
  StartSequence(RespawnCRT());
}

// Moves the character while it is still hidden, shows it a frame later and heals it after
// RESPAWN_HEAL_DELAY. After a death the hit points stay 0 until that heal, so DamageRPC ignores
// hits in between and dead_ remains true.
Sequence PlayerHealth::RespawnCRT() {
  motor_->lastDamagedMeViewId = 0;
  if (auto* anim = gameObject()->GetComponentInChildren<CharacterAnimation>(true)) anim->OnRespawn();
  // Only the owner picks the point; a random draw on each device could give different places.
  if (motor_->IsMine())
    if (ICharacterArena* arena = CharacterSeams::Current().arena) {
      GameMode mode = MatchState::Current().gameType;
      bool byTeam = mode == GameMode::TeamFight || mode == GameMode::CaptureFlag;
      Transform* point = byTeam ? arena->TeamRespawnPoint(motor_->myTeam) : arena->RandomRespawnPoint();
      if (point) transform()->SetPosition(point->position());
    }
  if (PlayerWeaponManager* set = weapons()) set->OnRespawn();
  motor_->PlayerRespawned.Invoke(motor_);
  co_await WaitFrame{};
  if (auto* clothing = gameObject()->GetComponentInChildren<PlayerClothingManager>(true))
    clothing->HideAll(false);
  EnableBody(true);
  co_await WaitSeconds{RESPAWN_HEAL_DELAY};
  // The owner's heal reaches the other copies through UpdateHP, so they must not heal themselves.
  if (motor_->IsMine()) HealFully();
  if (ICharacterHud* hud = CharacterSeams::Current().hud) hud->ShowHUDofPlayer(motor_, true);
}

// Asks for a whole bar whatever is left and relies on the cap in ApplyHeal: 0 or 20 plus 70 both
// end at 70.
void PlayerHealth::HealFully() {
  float full = static_cast<float>(motor_->playerInfo.max_hp);
  if (motor_->damageReciver)
    motor_->damageReciver->Heal(full);
  else
    ApplyHeal(full);
}

}  // namespace bf
