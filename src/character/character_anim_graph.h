// The character's animator graph: legs by "Speed_f" (with jump, climb, seat and jet-pack
// poses), the upper body's idle, attack, reload and grenade throw for the held weapon, and
// death. Its clips carry the pose channels the procedural body reads and the events that fire
// shots, melee hits, throws and reloads, timed from each weapon's catalog values.
#pragma once

#include <string>
#include <vector>

#include "platform/anim/animator_controller.h"

namespace bf {

struct CatalogContent;
struct WeaponTemplate;

namespace anim {
// Parameters.
inline constexpr const char* SPEED = "Speed_f";
inline constexpr const char* IS_ATTACK = "IsAttack";
inline constexpr const char* DEATH = "Death_b";
inline constexpr const char* WEAPON_INDEX = "WeaponIndex";
inline constexpr const char* ATTACK_INDEX = "AttackIndex";  // which weapon's firing cycle plays
inline constexpr const char* JUMP = "Jump";                 // trigger
inline constexpr const char* CLIMB = "Climb_b";
inline constexpr const char* SIT = "Sit_b";
inline constexpr const char* FLY = "Fly_b";

// Layers and states.
inline constexpr const char* BASE_LAYER = "Base";
inline constexpr const char* TOP_LAYER = "TopMovement";
inline constexpr const char* DEATH_LAYER = "Death";
inline constexpr const char* TOP_ATTACK = "TopMovement.Attack";
inline constexpr const char* TOP_IDLE = "TopMovement.Idle";
inline constexpr const char* TOP_RELOAD = "TopMovement.Reload";
inline constexpr const char* DEATH_DEATH = "Death.Death";
inline constexpr const char* DEATH_ALIVE = "Death.Alive";
inline constexpr const char* GRENADE_THROW = "GrenadeThrow";

// Clip events.
inline constexpr const char* SHOOT_EVENT = "ShootEvent";
inline constexpr const char* MELEE_ATTACK_EVENT = "MeleeAttackEvent";
inline constexpr const char* TWROW_GRENADE_EVENT = "TwrowGrenadeEvent";
inline constexpr const char* TWROW_GRENADE_EVENT_END = "TwrowGrenadeEventEnd";
inline constexpr const char* SHOOT_CYCLE_ENDED = "ShootCycleEnded";
inline constexpr const char* PLAY_SHOOT_SOUND = "PlayShootSound";
inline constexpr const char* PLAY_RELOAD_SOUND = "PlayReloadSound";
inline constexpr const char* HIDE_CURRENT_GUN = "HideCurrentGun";
inline constexpr const char* ON_RELOAD_FINISHED = "OnReloadFinished";
inline constexpr const char* SHOW_ARROW = "ShowArrow";
inline constexpr const char* HIDE_ARROW = "HideArrow";

// Pose channels, degrees for angles and body units for heights.
inline constexpr const char* LEFT_LEG = "LeftLeg.pitch";
inline constexpr const char* RIGHT_LEG = "RightLeg.pitch";
inline constexpr const char* LEFT_ARM = "LeftArm.pitch";
inline constexpr const char* LEFT_ARM_YAW = "LeftArm.yaw";
inline constexpr const char* RIGHT_ARM = "RightArm.pitch";
inline constexpr const char* RIGHT_ARM_YAW = "RightArm.yaw";
inline constexpr const char* BODY_PITCH = "Body.pitch";    // whole body about the feet; -90 lies on its back
inline constexpr const char* BODY_HEIGHT = "Body.height";  // whole body up (+) or down (-)
}  // namespace anim

// What the graph needs to know of one weapon to time its firing cycle.
struct WeaponAnimTiming {
  std::string gunId;
  float animIndex = 0;         // "WeaponIndex" while held: the hold and reload pose set
  float shootDuration = 0.1f;  // one firing cycle, seconds
  bool isLoopShooting = false;
  bool hasShootCycle = false;
  bool melee = false;
  bool bow = false;

  static WeaponAnimTiming Of(const WeaponTemplate& weapon);
};

std::vector<WeaponAnimTiming> WeaponAnimTimings(const CatalogContent& catalog);

// Seconds of the grenade throw and where in it the grenade leaves the hand and the throw ends.
inline constexpr float GRENADE_THROW_LENGTH = 1.0f;
inline constexpr float GRENADE_RELEASE_TIME = 0.45f;
inline constexpr float GRENADE_THROW_END_TIME = 0.85f;
// Reload seconds of a pose set (the catalog carries no reload time).
float ReloadLength(float animIndex);

// The graph for a set of weapons; "AttackIndex" i plays the cycle of weapons[i].
AnimatorControllerRef BuildCharacterAnimGraph(const std::vector<WeaponAnimTiming>& weapons);
// The graph for the catalog's weapons, built once per catalog and device.
AnimatorControllerRef CharacterAnimGraph(const CatalogContent& catalog);
// The "AttackIndex" of a weapon id in a graph; -1 when the graph has no cycle for it.
int AttackIndexOf(const AnimatorController& graph, const std::string& gunId);

}  // namespace bf
