/*
 * Creates a particle system under each muzzle of a weapon and lists it there for later use. AddTo
 * applies the common settings first, then Burst, Flicker or Flame adds its own and may replace
 * them.
 */
#include "weapons/muzzle_flashes.h"

#include "platform/core/game_object.h"
#include "platform/render/particle_system.h"
#include "weapons/base_weapon_script.h"

namespace bf::muzzle_flashes {

namespace {

constexpr const char* FLASH_NAME = "MuzzleFlash";

void FadeOut(ParticleSystem& ps, float endSize) {
  ps.colorOverLife = true;
  ps.colorOverLifeStart = Color::white();
  ps.colorOverLifeEnd = {1, 1, 1, 0};
  ps.sizeOverLifeStart = 1.0f;
  ps.sizeOverLifeEnd = endSize;
}

// A few big glowing sprites at the muzzle, gone before the next shot.
void Burst(ParticleSystem& ps) {
  ps.loop = false;
  ps.duration = 0.05f;
  ps.rateOverTime = 0;
  ps.bursts = {{0.0f, 5, 1, 0.1f}};
  ps.startLifetime = MinMax(0.04f, 0.07f);
  ps.startSpeed = MinMax(0.5f, 2.5f);
  ps.startSize = MinMax(0.2f, 0.36f);
  ps.startColor = Color::FromRGB(0xFFD27A);
  ps.startColorAlt = Color::FromRGB(0xFF9A3C);
  ps.simulationSpace = ParticleSystem::Space::Local;
  FadeOut(ps, 0.5f);
}

void Flicker(ParticleSystem& ps) {
  Burst(ps);
  ps.loop = true;
  ps.duration = 1.0f;
  // Without this, the burst inherited from Burst would repeat with each one-second loop on top of
  // the steady rate.
  ps.bursts.clear();
  ps.rateOverTime = 45;
}

// Fire that leaves the nozzle, widens and rises as it burns out.
void Flame(ParticleSystem& ps) {
  ps.loop = true;
  ps.duration = 1.0f;
  ps.rateOverTime = 70;
  ps.startLifetime = MinMax(0.35f, 0.55f);
  ps.startSpeed = MinMax(7.0f, 10.0f);
  ps.startSize = MinMax(0.2f, 0.3f);
  ps.startColor = Color::FromRGB(0xFFD54F);
  ps.startColorAlt = Color::FromRGB(0xFF7043);
  // Replaces the wider 20 that AddTo set before.
  ps.angle = 8.0f;
  // Negative gravity makes the fire rise.
  ps.gravityModifier = -0.15f;
  ps.drag = 0.8f;
  // Fire already in the air stays on its path when the muzzle turns; the local space in Burst
  // keeps sparks on the gun.
  ps.simulationSpace = ParticleSystem::Space::World;
  FadeOut(ps, 4.0f);
}

}  // namespace

Kind KindOf(const std::string& model, bool isLoopSound) {
  // The model is tested first, so a flame thrower with a looped sound still gets the flame.
  if (model == "flamethrower") return Kind::Flame;
  return isLoopSound ? Kind::Flicker : Kind::Burst;
}

void AddTo(BaseWeaponScript& weapon, Kind kind) {
  for (auto& muzzle : weapon.bulletPivots) {
    GameObject* at = muzzle.get();
    if (!at) continue;
    auto* ps = GameObject::Create(FLASH_NAME, at->transform())->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->additive = true;
    ps->shape = ParticleSystem::Shape::Cone;
    ps->radius = 0.02f;
    ps->angle = 20.0f;
    if (kind == Kind::Flame)
      Flame(*ps);
    else if (kind == Kind::Flicker)
      Flicker(*ps);
    else
      Burst(*ps);
    ps->Stop(false, true);  // quiet until the first shot
    weapon.muzzleFlashes.emplace_back(ps);
  }
}

}  // namespace bf::muzzle_flashes
