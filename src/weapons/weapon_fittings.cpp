/*
 * Completes a weapon with its sound and with the extra parts its family needs. FitOut gives every
 * weapon a voice, then tests its type and calls the matching helper. The helpers read
 * bulletPivots, attackDist and weaponClass and search the model for parts by name, so all of these
 * must be in place beforehand.
 */
#include "weapons/weapon_fittings.h"

#include "content/model_kit.h"
#include "content/palette.h"
#include "content/weapon_model.h"
#include "platform/core/game_object.h"
#include "platform/render/particle_system.h"
#include "weapons/arm_grenade_launcher.h"
#include "weapons/bow.h"
#include "weapons/flame_thrower_gun.h"
#include "weapons/mini_rpg.h"
#include "weapons/weapon_clips.h"
#include "weapons/weapon_sound.h"

namespace bf::weapon_fittings {

namespace {

using K = content::ShapeKind;

// Falls back to the weapon's own object when there is no first pivot, so callers always have
// something to attach to.
GameObject* Muzzle(BaseWeaponScript& w) {
  if (!w.bulletPivots.empty() && w.bulletPivots.front()) return w.bulletPivots.front().get();
  return w.gameObject();
}

ParticleSystem* Flame(GameObject& at, const char* name, float speed, float size, float rate, float angle) {
  GameObject* go = GameObject::Create(name, at.transform());
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->loop = true;
  // Keeps the flame from starting by itself when the weapon appears.
  ps->playOnAwake = false;
  ps->shape = ParticleSystem::Shape::Cone;
  ps->angle = angle;
  ps->radius = 0.03f;
  ps->rateOverTime = rate;
  ps->startSpeed = MinMax(speed * 0.8f, speed);
  ps->startLifetime = MinMax(0.25f, 0.45f);
  ps->startSize = MinMax(size * 0.5f, size);
  ps->startColor = Color::FromRGB(0xFFE082);
  ps->startColorAlt = Color::FromRGB(0xFF9800);
  ps->additive = true;
  ps->gravityModifier = -0.15f;
  ps->drag = 0.5f;
  ps->simulationSpace = ParticleSystem::Space::World;
  ps->sizeOverLifeEnd = 3.0f;
  ps->colorOverLife = true;
  ps->colorOverLifeStart = Color::white();
  ps->colorOverLifeEnd = Color{0.85f, 0.25f, 0.05f, 0};
  return ps;
}

// The jet's speed is derived from the attack distance: with attackDist 5 the fastest particles
// leave at 13 and, living 0.45 s, cover 5.85 before drag shortens that.
void FitFlameThrower(FlameThrowerGun& f) {
  GameObject* muzzle = Muzzle(f);
  f.fireFlameIdle.Reset(Flame(*muzzle, "FireFlameIdle", 0.4f, 0.08f, 30, 8));
  // Reaches about its attack distance in the particles' life.
  ParticleSystem* attack = Flame(*muzzle, "FireFlameAttack", f.attackDist * 2.6f, 0.45f, 160, 12);
  attack->additive = false;  // a dense jet would burn out to white if it added up its light
  f.fireFlameAttack.Reset(attack);
}

void FitBow(Bow& b) {
  GameObject& root = *b.gameObject();
  b.arrow.Reset(content::FindDeep(root, "Arrow"));
  if (GameObject* string = content::FindDeep(root, "String")) {
    auto* line = string->AddComponent<BowLine>();
    // Without an arrow in the model the string still gets its BowLine, only with no point to look
    // at.
    if (GameObject* arrow = b.arrow.get()) line->lookPoint.Reset(arrow);
  }
}

void FitLauncher(ArmGrenadeLauncher& l) {
  l.grenadeBulletPlaceholder.Reset(
      content::AddPart(*Muzzle(l), "LoadedGrenade",
                       {K::Sphere, {0, 0, -0.05f}, {0.12f, 0.12f, 0.14f}, content::palette::Olive}));
}

// The flame thrower is tested before the melee class, so its type decides first. Branches that set
// no volume keep the WeaponSound default.
void FitVoice(BaseWeaponScript& w) {
  auto* voice = w.gameObject()->AddComponent<WeaponSound>();
  if (dynamic_cast<FlameThrowerGun*>(&w)) {
    voice->clip = weapon_clips::Flame();
  } else if (w.weaponClass == WeaponClass::Melee) {
    voice->clip = weapon_clips::Swing();
    voice->volume = 0.5f;
  } else if (dynamic_cast<ArmGrenadeLauncher*>(&w) || dynamic_cast<MiniRPG*>(&w)) {
    voice->clip = weapon_clips::Pop();
  } else {
    voice->clip = AudioClips::Shot();
    voice->volume = 0.45f;
  }
}

}  // namespace

void FitOut(BaseWeaponScript& w) {
  FitVoice(w);
  // Separate tests rather than a chain; a cast to a family the weapon does not belong to gives
  // null and is skipped.
  if (auto* f = dynamic_cast<FlameThrowerGun*>(&w)) FitFlameThrower(*f);
  if (auto* b = dynamic_cast<Bow*>(&w)) FitBow(*b);
  if (auto* l = dynamic_cast<ArmGrenadeLauncher*>(&w)) FitLauncher(*l);
  if (auto* r = dynamic_cast<MiniRPG*>(&w))
    r->missileInBarrel.Reset(content::FindDeep(*w.gameObject(), "Rocket"));
}

}  // namespace bf::weapon_fittings
