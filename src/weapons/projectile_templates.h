// The projectile and hit-effect templates the pool manager spawns: gun and blaster bullets with
// tracers, arrows, rockets, grenade shells and thrown grenades, holes and particle bursts.
#pragma once

#include <string>
#include <vector>

namespace bf::projectile_templates {

// Registers every template below under its name.
void RegisterAll();
const std::vector<std::string>& Names();

// Tunable values of the projectiles (template values).
inline constexpr float GUN_BULLET_SPEED = 150;
inline constexpr float GUN_BULLET_LIFETIME = 2;
inline constexpr float BLASTER_BULLET_SPEED = 90;
inline constexpr float MISSILE_SPEED = 40;
inline constexpr float MISSILE_LIFETIME = 3;
inline constexpr float ARROW_SPEED = 45;
inline constexpr float GRENADE_SHELL_SPEED = 28;

}  // namespace bf::projectile_templates
