/*
 * Builds the objects a shot needs, from the slug in flight to the hole, blast or fire it leaves
 * behind. RegisterAll walks the table in Entries and hands each name with its build function to
 * ObjectTemplates; the build functions combine small helpers that attach shapes, bodies, particle
 * systems, lights and sounds to the GameObject they are given. What sets one projectile apart from
 * another is mostly plain field values, so tuning means editing numbers in a recipe or in its
 * table row. Names reads the same table, so the list of names cannot drift from what gets
 * registered.
 */
#include "weapons/projectile_templates.h"

#include <functional>
#include <initializer_list>

#include "content/model_kit.h"
#include "content/palette.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "weapons/arm_grenade.h"
#include "weapons/arrow.h"
#include "weapons/blast_flash.h"
#include "weapons/burning_ground.h"
#include "weapons/effect_sound.h"
#include "weapons/explosion.h"
#include "weapons/grenade_bullet.h"
#include "weapons/recycle_afte_time.h"
#include "weapons/weapon_clips.h"

namespace bf::projectile_templates {

namespace {

using content::AddPart;
using content::Part;
using K = content::ShapeKind;

// Projectiles never stop each other's line casts.
void Projectile(GameObject& go) { go.SetLayer(LayerMask::IgnoreRaycastLayer); }

// A trigger that follows its transform and meets static scenery.
void TriggerBody(GameObject& go, float radius) {
  go.AddComponent<SphereCollider>(radius)->SetIsTrigger(true);
  go.AddComponent<Rigidbody>()->SetIsKinematic(true);
}

// Unlike TriggerBody this sets neither the trigger nor the kinematic flag, so both stay at their
// component defaults, and it gives the body a mass: 0.5 for the grenade shell, 0.4 for a hand
// grenade.
void PhysicalBody(GameObject& go, float radius, float mass) {
  go.AddComponent<SphereCollider>(radius);
  go.AddComponent<Rigidbody>()->SetMass(mass);
}

// The end colour is the start colour with alpha 0, so the streak fades towards its tail without
// changing hue. Its length follows from speed times the 0.08 s it lasts: about 12 units at a speed
// of 150 and 7.2 at 90. The bullet keeps a reference to the trail in `tr`.
void Tracer(GunBullet& b, Color color, float width) {
  auto* tr = b.gameObject()->AddComponent<TrailRenderer>();
  tr->time = 0.08f;
  tr->startWidth = width;
  tr->startColor = color;
  tr->endColor = {color.r, color.g, color.b, 0};
  tr->additive = true;
  b.tr.Reset(tr);
}

// Adds no collider and no rigidbody, unlike the arrow and the missile, and leaves isCollider at
// its default. `color` serves both the slug and its tracer, so the two cannot end up mismatched.
void GunBulletTemplate(GameObject& go, BulletType type, float speed, Color color) {
  Projectile(go);
  // The capsule is longest along Y; the 90 degree turn about X lays it along Z, the direction of
  // flight. The arrow and the missile turn their parts the same way.
  AddPart(go, "Slug", {K::Capsule, {}, {0.05f, 0.3f, 0.05f}, color, {90, 0, 0}});
  auto* b = go.AddComponent<GunBullet>();
  b->type = type;
  b->speed = speed;
  b->lifeTime = GUN_BULLET_LIFETIME;
  Tracer(*b, color, type == BulletType::BlasterBullet ? 0.12f : 0.05f);
}

void ArrowTemplate(GameObject& go) {
  Projectile(go);
  AddPart(go, "Shaft", {K::Cylinder, {}, {0.03f, 0.7f, 0.03f}, content::palette::Wood, {90, 0, 0}});
  // Read as full lengths, the 0.7 shaft ends at z 0.35 while the 0.1 tip, centred at 0.38, starts
  // at 0.33, so the two overlap by 0.02 and show no gap. Change the shaft's length and this offset
  // together.
  AddPart(go, "Tip", {K::Cone, {0, 0, 0.38f}, {0.06f, 0.1f, 0.06f}, content::palette::Steel, {90, 0, 0}});
  TriggerBody(go, 0.08f);
  auto* a = go.AddComponent<Arrow>();
  a->type = BulletType::Arrow;
  a->speed = ARROW_SPEED;
  a->lifeTime = 4;
  a->isCollider = true;
  a->makesHole = false;
}

void MissileTemplate(GameObject& go) {
  Projectile(go);
  AddPart(go, "Body", {K::Cylinder, {}, {0.14f, 0.5f, 0.14f}, content::palette::Steel, {90, 0, 0}});
  // Same overlap as on the arrow: the body ends at z 0.25 and the nose, 0.16 long around 0.3,
  // begins at 0.22.
  AddPart(go, "Nose", {K::Cone, {0, 0, 0.3f}, {0.14f, 0.16f, 0.14f}, content::palette::Tomato, {90, 0, 0}});
  TriggerBody(go, 0.2f);
  auto* m = go.AddComponent<Missile>();
  m->type = BulletType::Missile_1;
  m->speed = MISSILE_SPEED;
  // Together with the speed this bounds the reach: 40 units a second for 3 seconds is 120 units of
  // straight flight.
  m->lifeTime = MISSILE_LIFETIME;
  m->isCollider = true;
  auto* smoke = go.AddComponent<TrailRenderer>();
  smoke->time = 0.4f;
  smoke->startWidth = 0.25f;
  smoke->startColor = Color::FromRGB(0xDDDDDD);
}

// The shell gets a PhysicalBody where the missile gets a trigger. The blast radius is set here,
// but no damage value is, so that stays at the component's default.
void GrenadeShellTemplate(GameObject& go) {
  Projectile(go);
  AddPart(go, "Shell", {K::Sphere, {}, {0.16f, 0.16f, 0.2f}, content::palette::Olive});
  PhysicalBody(go, 0.1f, 0.5f);
  auto* g = go.AddComponent<GrenadeBullet>();
  g->type = BulletType::GrenadeGunBullet;
  g->speed = GRENADE_SHELL_SPEED;
  g->lifeTime = 5;
  g->damageRadius = 4;
  g->isCollider = true;
}

// T is the grenade component to attach and has to offer `type`, `damage` and `isCollider`. Speed
// and lifetime are not touched, so T's own defaults hold for every grenade built here.
template <class T>
void HandGrenadeTemplate(GameObject& go, BulletType type, Color color, float damage) {
  Projectile(go);
  AddPart(go, "Body", {K::Sphere, {}, {0.18f, 0.22f, 0.18f}, color});
  AddPart(go, "Pin", {K::Cylinder, {0, 0.13f, 0}, {0.05f, 0.05f, 0.05f}, content::palette::Steel});
  PhysicalBody(go, 0.11f, 0.4f);
  auto* g = go.AddComponent<T>();
  g->type = type;
  g->damage = damage;
  g->isCollider = true;
}

// The recipes fill this by position, so the order of the fields is part of its contract: a field
// inserted in the middle would shift the values of every braced list below. Trailing fields may be
// left out and then take the defaults; the first burst of BloodParticles, for instance, stops
// after gravity and so is not additive and lasts 0.5.
struct Burst {
  Color color;
  int count;
  MinMax speed;
  MinMax lifetime;
  MinMax size;
  float gravity = 0;
  bool additive = false;
  float duration = 0.5f;
  float endSize = 1.0f;           // size at the end of a particle's life, times its start size
  Color colorAlt = {0, 0, 0, 0};  // when set, each particle picks between the two colours
};

// Sets up a system that plays once: it does not loop and its steady rate is 0, so the single burst
// entry at time 0 is the only source of particles.
void BurstOn(GameObject& go, const Burst& b) {
  auto* ps = go.AddComponent<ParticleSystem>();
  ps->loop = false;
  ps->duration = b.duration;
  ps->rateOverTime = 0;
  ps->bursts = {{0.0f, b.count, 1, 0.1f}};
  ps->startSpeed = b.speed;
  ps->startLifetime = b.lifetime;
  ps->startSize = b.size;
  ps->startColor = b.color;
  // Alpha 0 stands for "no second colour", which is the field's default. The fallback repeats the
  // main colour, so picking between the two then makes no difference; a fully transparent second
  // colour cannot be asked for.
  ps->startColorAlt = b.colorAlt.a > 0 ? b.colorAlt : b.color;
  ps->gravityModifier = b.gravity;
  ps->additive = b.additive;
  ps->shape = ParticleSystem::Shape::Sphere;
  ps->radius = 0.1f;
  ps->simulationSpace = ParticleSystem::Space::World;
  ps->sizeOverLifeEnd = b.endSize;
  // Over life the colour keeps its hue and only fades out.
  ps->colorOverLife = true;
  ps->colorOverLifeStart = Color::white();
  ps->colorOverLifeEnd = {1, 1, 1, 0};
}

// One burst per part of an effect: the first on the effect's own object, the others on
// children, which play along with it.
void BurstTemplate(GameObject& go, std::initializer_list<Burst> parts) {
  bool first = true;
  for (const Burst& b : parts) {
    BurstOn(first ? go : *GameObject::Create("Part", go.transform()), b);
    first = false;
  }
}

// A single glowing sprite that lights the spot for an instant.
Burst Flash(Color color, float size, float seconds) {
  // One particle with zero speed, so it stays where it appears, and equal minimum and maximum make
  // its life and size exact. It swells to 1.4 times its size: the flash of a scale 1 blast goes
  // from 5 to 7 within 0.1 s.
  return {color, 1, {0, 0}, {seconds, seconds}, {size, size}, 0, true, 0.2f, 1.4f};
}

// A fire or smoke that keeps burning for its effect lifetime.
void PlumeTemplate(GameObject& go, Color color, float rate, float size) {
  // Particles start between 60 and 100 percent of `size`, so the 0.7 of CarFire gives 0.42 to 0.7.
  // The number alive settles near rate times average life: 30 a second for 1.5 s is about 45. The
  // slightly negative gravity makes them drift upwards.
  auto* ps = go.AddComponent<ParticleSystem>();
  ps->loop = true;
  ps->rateOverTime = rate;
  ps->startSpeed = MinMax(0.5f, 1.5f);
  ps->startLifetime = MinMax(1.0f, 2.0f);
  ps->startSize = MinMax(size * 0.6f, size);
  ps->startColor = color;
  ps->shape = ParticleSystem::Shape::Hemisphere;
  ps->radius = 1.5f;
  ps->gravityModifier = -0.05f;
  ps->simulationSpace = ParticleSystem::Space::World;
  ps->colorOverLife = true;
  ps->colorOverLifeStart = color;
  ps->colorOverLifeEnd = {color.r, color.g, color.b, 0};
}

// A light that flares with the effect (or flickers with a fire).
void FlashLight(GameObject& go, Color color, float range, float intensity, bool flicker) {
  // The light itself starts at intensity 0; the wanted strength goes to BlastFlash together with
  // the choice to flicker. Explosions pass false, the pool of fire passes true.
  auto* light = go.AddComponent<Light>();
  light->type = LightType::Point;
  light->color = color;
  light->range = range;
  light->intensity = 0;
  auto* flash = go.AddComponent<BlastFlash>();
  flash->intensity = intensity;
  flash->flicker = flicker;
}

// The clip pointer is taken by value and moved into the component, so the samples stay shared
// instead of being copied for each effect.
void Sound(GameObject& go, AudioClipPtr clip, float volume) {
  auto* sound = go.AddComponent<EffectSound>();
  sound->clip = std::move(clip);
  sound->volume = volume;
}

// A glowing ball that starts at the blast's size and shrinks away.
void Fireball(GameObject& go, float size, Color color, float seconds) {
  // The centre is raised by a fifth of the size, 0.6 for a ball of 3, so that more of it shows
  // above the ground.
  GameObject* ball = AddPart(go, "Fireball", {K::Sphere, {0, size * 0.2f, 0}, {size, size, size}, color});
  if (auto* r = ball->GetComponent<MeshRenderer>()) {
    // Assigning the glow material replaces the whole material, so the transparent flag has to be
    // set after it or it would be lost. The colours passed in have an alpha below 1.
    r->material = Material::Glow(color, 1.0f);
    r->material.transparent = true;
  }
  auto* shrink = ball->AddComponent<Explosion>();
  shrink->duration = seconds;
  // The ball is only a part of the effect, so it must not be recycled by itself when its shrinking
  // ends.
  shrink->recycleAtEnd = false;
  // Starts slowly and then speeds up: at 30 percent of the time, 0.135 s of a 0.45 s ball, only 15
  // percent of the change has happened, which keeps the ball large while the flash is bright.
  shrink->animationCurve = AnimationCurve({{0, 0}, {0.3f, 0.15f}, {1, 1}});
}

// A blast: a white flash, a fireball with a hot core shrinking away, flying flames and sparks,
// a dark rising cloud, debris, a flare of light and the bang. `scale` 1 is a hand grenade's.
void ExplosionTemplate(GameObject& go, float scale) {
  // `scale` stretches sizes, speeds and the reach of the light, but not particle counts, lifetimes
  // or light intensity. Sparks and debris scale in speed only and keep their small size. At the
  // 1.4 of CarExplosion the flash starts at 7 instead of 5 and the fastest flames leave at 11.2
  // instead of 8.
  BurstTemplate(go, {Flash(Color::FromRGB(0xFFF8E1), 5.0f * scale, 0.1f),
                     // Flames: opaque oranges and reds that grow as they slow down.
                     {Color::FromRGB(0xFF8F00),
                      40,
                      {3 * scale, 8 * scale},
                      {0.35f, 0.7f},
                      {0.7f * scale, 1.4f * scale},
                      -0.25f,
                      false,
                      0.5f,
                      1.8f,
                      Color::FromRGB(0xE64A19)},
                     // Sparks: small and bright, thrown far.
                     {Color::FromRGB(0xFFE082),
                      30,
                      {8 * scale, 16 * scale},
                      {0.25f, 0.5f},
                      {0.1f, 0.18f},
                      0.8f,
                      true,
                      0.5f,
                      0.5f},
                     {Color{0.2f, 0.18f, 0.18f, 0.9f},
                      20,
                      {1 * scale, 3 * scale},
                      {1.3f, 2.2f},
                      {1.0f * scale, 1.8f * scale},
                      -0.12f,
                      false,
                      0.5f,
                      2.6f,
                      Color{0.38f, 0.35f, 0.33f, 0.85f}},
                     {content::palette::Charcoal,
                      16,
                      {6 * scale, 12 * scale},
                      {0.6f, 1.1f},
                      {0.12f, 0.22f},
                      1.6f,
                      false,
                      0.5f,
                      1.0f}});
  // The pale core, 1.8 across, sits inside the orange ball of 3.0 and is gone after 0.25 s, while
  // the outer ball lasts until 0.45 s.
  Fireball(go, 3.0f * scale, Color{1.0f, 0.45f, 0.08f, 0.92f}, 0.45f);
  Fireball(go, 1.8f * scale, Color{1.0f, 0.9f, 0.45f, 0.95f}, 0.25f);
  FlashLight(go, Color::FromRGB(0xFF9A40), 9 * scale, 2.5f, false);
  Sound(go, AudioClips::Explosion(), 1);
}

// A thick grey screen that hides whoever stands in it for most of its 14 seconds.
void SmokeCloudTemplate(GameObject& go) {
  // The last particles appear at 9 s and live 5 s at most, which is where the 14 seconds come
  // from; lengthen either number and the effect's lifetime has to grow with it. At 28 a second and
  // an average life of 4 s, about 112 puffs hang in the air at once.
  auto* ps = go.AddComponent<ParticleSystem>();
  ps->loop = false;  // stops pouring after 9 s and thins out before it is recycled
  ps->duration = 9;
  ps->rateOverTime = 28;
  // Gives some cover straight away; at the steady rate alone the first 25 puffs would take almost
  // a second.
  ps->bursts = {{0.0f, 25, 1, 0.1f}};
  ps->startSpeed = MinMax(0.4f, 1.6f);
  ps->startLifetime = MinMax(3.0f, 5.0f);
  ps->startSize = MinMax(2.5f, 4.0f);
  ps->startColor = Color{0.86f, 0.88f, 0.9f, 0.9f};
  ps->startColorAlt = Color{0.7f, 0.73f, 0.76f, 0.9f};
  ps->shape = ParticleSystem::Shape::Hemisphere;
  ps->radius = 2.5f;
  ps->gravityModifier = -0.02f;
  ps->drag = 0.4f;
  ps->simulationSpace = ParticleSystem::Space::World;
  ps->sizeOverLifeEnd = 1.6f;
  ps->colorOverLife = true;
  ps->colorOverLifeStart = Color::white();
  ps->colorOverLifeEnd = {1, 1, 1, 0};
  Sound(go, weapon_clips::Pop(), 0.7f);
}

// A pool of fire that burns for its six seconds: flames, embers, a flickering light and, on
// the thrower's device, the burn of whoever stands in it.
void FireTemplate(GameObject& go) {
  // The plume supplies looping, shape, rate and sizes. The block after it overwrites colours,
  // speed, life, gravity and radius, so it must stay after this call or the plume's values would
  // win.
  PlumeTemplate(go, Color::FromRGB(0xFF6D00), 70, 1.0f);
  if (auto* ps = go.GetComponent<ParticleSystem>()) {
    ps->startColorAlt = Color::FromRGB(0xFFB300);
    ps->colorOverLifeStart = Color::white();
    ps->colorOverLifeEnd = Color{0.7f, 0.15f, 0.05f, 0};  // yellow flames turn red as they die
    ps->startSpeed = MinMax(1.0f, 2.5f);
    ps->startLifetime = MinMax(0.5f, 1.1f);
    ps->gravityModifier = -0.2f;
    ps->radius = 2.0f;
  }
  // The embers need a child of their own because `go` already carries the flames' system. They are
  // a single burst of 30 at the start and live for one second at most.
  BurstOn(*GameObject::Create("Embers", go.transform()),
          {Color::FromRGB(0xFFE082), 30, {2, 5}, {0.5f, 1.0f}, {0.08f, 0.14f}, -0.3f, true, 0.5f, 0.5f});
  FlashLight(go, Color::FromRGB(0xFF8A3D), 7, 1.6f, true);
  Sound(go, weapon_clips::Flame(), 0.8f);
  go.AddComponent<BurningGround>();
}

// A disc 0.01 thick, turned so that its flat face looks along Z. The offset of 0.005 is half that
// thickness, so its back lies on the object's origin plane and the visible face stands 0.01 in
// front of the surface, which avoids flickering against it.
void HoleTemplate(GameObject& go, Color color, float size, float seconds) {
  AddPart(go, "Decal", {K::Cylinder, {0, 0, 0.005f}, {size, 0.01f, size}, color, {90, 0, 0}});
  go.AddComponent<RecycleAfteTime>()->time = seconds;
}

// One row of the table: the name a template is registered under and the function that fills in its
// object.
struct Entry {
  std::string name;
  std::function<void(GameObject&)> build;
};

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. The strings are the keys the templates are registered under, so renaming one means
// changing whoever asks for it. The lambdas capture nothing; they only bind the fixed arguments
// that tell apart rows sharing a recipe.
const std::vector<Entry>& Entries() {
  namespace pal = content::palette;
  static const std::vector<Entry> entries = {
      {"GunBullet",
       [](GameObject& g) { GunBulletTemplate(g, BulletType::GunBullet, GUN_BULLET_SPEED, pal::Sun); }},
      {"BlasterBullet",
       [](GameObject& g) {
         GunBulletTemplate(g, BulletType::BlasterBullet, BLASTER_BULLET_SPEED, Color::FromRGB(0x40E0FF));
       }},
      {"Arrow", ArrowTemplate},
      {"Missile_1", MissileTemplate},
      {"GrenadeGunBullet", GrenadeShellTemplate},
      {"Grenade",
       [](GameObject& g) { HandGrenadeTemplate<ArmGrenade>(g, BulletType::Grenade, pal::Olive, 60); }},
      {"SmokeGrenade",
       [](GameObject& g) { HandGrenadeTemplate<ArmGrenade>(g, BulletType::SmokeGrenade, pal::Steel, -1); }},
      {"MolotovGrenade",
       [](GameObject& g) {
         HandGrenadeTemplate<ArmGrenade>(g, BulletType::MolotovGrenade, pal::Tomato, 30);
       }},
      {"BulletHole", [](GameObject& g) { HoleTemplate(g, pal::Charcoal, 0.12f, 5); }},
      {"PlayerHitBulletHole", [](GameObject& g) { HoleTemplate(g, Color::FromRGB(0x8E1B1B), 0.1f, 1); }},
      {"BloodParticles",
       [](GameObject& g) {
         BurstTemplate(g, {{Color::FromRGB(0xE53935), 18, {1.5f, 4}, {0.3f, 0.6f}, {0.14f, 0.26f}, 1.0f},
                           Flash(Color::FromRGB(0xFFF3E0), 0.8f, 0.08f),
                           {Color{0.95f, 0.5f, 0.5f, 0.85f},
                            4,
                            {0.2f, 0.6f},
                            {0.3f, 0.5f},
                            {0.35f, 0.5f},
                            0,
                            false,
                            0.5f,
                            2.0f}});
       }},
      {"BulletParticles",
       [](GameObject& g) {
         // Built like the blood effect: flying bits, a short flash and a pale puff. Here the puff
         // more than doubles in size and drifts up slightly, while the additive sparks fall.
         BurstTemplate(g, {{Color::FromRGB(0xFFE082), 14, {3, 7}, {0.15f, 0.35f}, {0.1f, 0.18f}, 0.8f, true},
                           Flash(Color::FromRGB(0xFFF3C4), 0.8f, 0.07f),
                           {Color{0.92f, 0.92f, 0.92f, 0.85f},
                            5,
                            {0.3f, 1.0f},
                            {0.35f, 0.6f},
                            {0.35f, 0.55f},
                            -0.05f,
                            false,
                            0.5f,
                            2.2f}});
       }},
      {"Missile1Explosion", [](GameObject& g) { ExplosionTemplate(g, 0.9f); }},
      {"GrenadeExplosion", [](GameObject& g) { ExplosionTemplate(g, 1.0f); }},
      {"SmokeGrenadeExplosion", SmokeCloudTemplate},
      {"MolotovGrenadeExplosion", FireTemplate},
      {"CarFire", [](GameObject& g) { PlumeTemplate(g, Color::FromRGB(0xFF7043), 30, 0.7f); }},
      {"CarExplosion", [](GameObject& g) { ExplosionTemplate(g, 1.4f); }},
      {"PlayerKillFX",
       [](GameObject& g) {
         // A cartoon poof: a flash, a white cloud and the feathers flying off.
         BurstTemplate(
             g,
             {{pal::Snow, 60, {2.5f, 7}, {0.9f, 1.6f}, {0.25f, 0.45f}, 0.35f, false, 1.5f, 0.7f, pal::Sun},
              Flash(Color::FromRGB(0xFFF8E1), 3.0f, 0.15f),
              {Color{1, 1, 1, 0.95f}, 16, {1, 2.6f}, {0.6f, 1.1f}, {0.9f, 1.5f}, -0.05f, false, 1.0f, 2.0f}});
       }},
  };
  return entries;
}

}  // namespace

// Only passes the build functions on; none of them is called in this loop.
void RegisterAll() {
  for (const Entry& e : Entries()) ObjectTemplates::Register(e.name, e.build);
}

const std::vector<std::string>& Names() {
  // Copied from the table once, in table order, by a lambda that is called on the spot. It reads
  // Entries directly, so it does not depend on RegisterAll having run.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Entry& e : Entries()) out.push_back(e.name);
    return out;
  }();
  return names;
}

}  // namespace bf::projectile_templates
