// Renders a weapon effect in a map scene as the local player sees it in third person, and
// writes a PNG: weapon_fx_shot [--map MAP] [--effect grenade|molotov|smoke|barrel|rocket|flame]
// [--after FRAMES] [--out FILE]. The blast goes off (or the flame thrower fires) a few metres in
// front of our character; the picture is taken `after` frames later.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

#include "camera_input/match_cameras.h"
#include "character/character_motor.h"
#include "character/character_template.h"
#include "match/arena_script.h"
#include "match/game_controller.h"
#include "match/match_scene.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/render_system.h"
#include "weapons/arm_grenade.h"
#include "weapons/base_weapon_script.h"
#include "weapons/damage_reciver2.h"
#include "weapons/player_weapon_manager.h"
#include "weapons/weapon_templates.h"
#include "weapons/weapons_pool_manager.h"

// AddressSanitizer looks this hook up by name for its default options, hence the C linkage. With
// leak detection off, memory still held at exit does not turn a good run into a failed one.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

struct ShotOptions {
  std::string map = "Yard", effect = "grenade", out = "weapon_fx.png";
  int after = 6;
};

// Walks the arguments two at a time, flag then value. An unknown flag returns false, which main
// answers with the usage text and exit code 2; options that are not given keep the defaults of
// ShotOptions.
bool Parse(int argc, char** argv, ShotOptions& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i], v = argv[i + 1];
    if (a == "--map")
      o.map = v;
    else if (a == "--effect")
      o.effect = v;
    else if (a == "--out")
      o.out = v;
    else if (a == "--after")
      o.after = std::atoi(v.c_str());
    else
      return false;
  }
  return true;
}

// Hands back the player the game already has, otherwise builds one and stores it in the game
// controller. The result can be null, with no controller or no template instance, so callers must
// check it.
bf::CharacterMotor* SpawnOurPlayer() {
  bf::GameController* gc = bf::GameController::instance();
  if (!gc) return nullptr;
  if (gc->OurPlayer) return gc->OurPlayer;
  bf::Vector3 at;
  bf::Quaternion facing;
  // Only a respawn point that is found overwrites `at` and `facing`; without an arena or a point
  // they keep their default-constructed values.
  if (bf::ArenaScript* arena = bf::ArenaScript::instance())
    if (bf::Transform* p = arena->GetTeamRespawnPoint(bf::TeamID::None))
      at = p->position(), facing = p->rotation();
  bf::GameObject* go =
      bf::ObjectTemplates::Instantiate(bf::CharacterTemplates::DefaultTemplateName(), at, facing);
  if (go) gc->OurPlayer = go->GetComponent<bf::CharacterMotor>();
  return gc->OurPlayer;
}

bf::PlayerWeaponManager* WeaponsOf(bf::CharacterMotor* me) {
  return me->gameObject()->GetComponentInChildren<bf::PlayerWeaponManager>(true);
}

// Sets the effect off in front of `me`.
void Start(const std::string& effect, bf::CharacterMotor* me) {
  bf::Transform* t = me->transform();
  // For a character at the origin with forward (0, 0, 1) and right (1, 0, 0) this gives (1.5, 0.3,
  // 7).
  bf::Vector3 ahead = t->position() + t->forward() * 7 + t->right() * 1.5f + bf::Vector3(0, 0.3f, 0);
  bf::WeaponsPoolManager* pools = bf::WeaponsPoolManager::instance();
  // Detonates the grenade in the same frame it is spawned. Both the object and its component may
  // be null, and then nothing happens.
  auto grenade = [&](bf::BulletType type) {
    bf::GameObject* go = pools->SpawnGrenade(ahead, bf::Quaternion::identity(), static_cast<uint8_t>(type));
    if (auto* g = go ? go->GetComponent<bf::ArmGrenade>() : nullptr) g->Explode();
  };
  // The names are tested one after another with no fallback. "flame" matches none of them, because
  // main drives that effect through Flame instead.
  if (effect == "grenade") grenade(bf::BulletType::Grenade);
  if (effect == "molotov") grenade(bf::BulletType::MolotovGrenade);
  if (effect == "smoke") grenade(bf::BulletType::SmokeGrenade);
  if (effect == "rocket") pools->ShowBulletHitFX(ahead, bf::Vector3::up(), bf::BulletType::Missile_1);
  if (effect == "barrel") {
    // Takes the 0.3 lift back off, so the barrel stands at the height of the character's own
    // position.
    bf::GameObject* barrel = bf::ObjectTemplates::Instantiate(
        "ExplodableBarrel", ahead - bf::Vector3(0, 0.3f, 0), bf::Quaternion::identity());
    if (auto* r = barrel ? barrel->GetComponent<bf::DamageReciver2>() : nullptr) r->Damage(100, 0);
  }
}

// The flame thrower in our hands, firing at the point ahead every frame.
void Flame(bf::CharacterMotor* me, bool start) {
  bf::PlayerWeaponManager* set = WeaponsOf(me);
  if (!set) return;
  // No service here: the weapon is drawn directly instead of through its remote call.
  if (start) set->CreateWeaponRPC(static_cast<uint8_t>(std::max(set->IndexOf("flame_thrower"), 0)));
  bf::BaseWeaponScript* w = set->CurrentWeapon.get();
  // If the name was not found, slot 0 was drawn instead; this check keeps another weapon from
  // firing in its place.
  if (!w || w->gunId() != "flame_thrower") return;
  // Shooting is started once, on the first call, while a bullet is pushed on every call.
  if (start) w->StartShooting(0);
  w->PushBullet();
}

}  // namespace

// Exit codes tell the failures apart: 2 for bad arguments, 3 for no renderer, 4 for a map that
// does not load, 5 for a picture that cannot be saved.
int main(int argc, char** argv) {
  ShotOptions o;
  if (!Parse(argc, argv, o)) {
    std::cerr << "usage: weapon_fx_shot [--map MAP] [--effect KIND] [--after FRAMES] [--out FILE]\n";
    return 2;
  }
  bf::Device device;
  bf::WindowOptions window{.headless = true, .width = 1280, .height = 720, .screenshotPath = o.out};
  if (!bf::AttachRenderer(device, window)) {
    std::cerr << "no OpenGL renderer available\n";
    return 3;
  }
  {
    // The setup calls below take no device argument, so they run inside this scope. Templates and
    // scenes are registered before the map is loaded by name.
    bf::Device::Scope scope(device);
    bf::PlayerPrefs::UseStore(std::make_unique<bf::PreferenceStore>());
    bf::RegisterWeaponTemplates();
    bf::RegisterMatchScenes();
    bf::SetupMatchCameras({.startCamera = bf::CameraMode::TPS});
    if (!device.scenes().LoadNow(o.map)) return 4;
  }
  // Frames before this one let the scene run, the character spawn at frame 30 and the flame
  // thrower fire from frame 50. With the default `after` of 6 the loop covers frames 0 to 95.
  const int startAt = 90;
  bf::CharacterMotor* me = nullptr;
  for (int i = 0; i < startAt + o.after; ++i) {
    device.Tick(1.0f / 60.0f);
    bf::Device::Scope scope(device);
    if (i == 30) me = SpawnOurPlayer();
    // Nothing can be set off until the character exists; if spawning failed, the remaining frames
    // still tick and the picture is still written.
    if (!me) continue;
    if (o.effect == "flame" && i >= startAt - 40) Flame(me, i == startAt - 40);
    if (i == startAt) Start(o.effect, me);
  }
  return bf::SaveScreenshot(device, o.out) ? 0 : 5;
}
