// A device with the catalog, the projectile pools, a physics world and an offline network
// client, plus stand-ins for what sits around the weapons: a character root with its weapon
// container, hit-point owners, the in-match window, the damage numbers and a weapon sound.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/data_model.h"
#include "data/storage_controller.h"
#include "platform/core/device.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/pool/object_pool.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/particle_system.h"
#include "weapons/damage_reciver2.h"
#include "weapons/player_weapon_manager.h"
#include "weapons/weapon_templates.h"
#include "weapons/weapons_pool_manager.h"
#include "weapons/weapons_seams.h"

namespace bf::test {

// Owns hit points; records every hit.
class HitRecorder : public Component, public IDestroyable {
 public:
  // Keeps each hit as a pair of amount and attacker id, in the order of arrival, so tests can
  // check both the sequence and the sum.
  void ApplyDamage(float val, int fromWhom) override { hits.push_back({val, fromWhom}); }
  void ApplyHeal(float val) override { healed += val; }
  // Adds up the amounts only: hits of 25 and 30 give 55, whoever dealt them. Healing is kept apart
  // in `healed` and is not subtracted.
  float Total() const {
    float t = 0;
    for (auto& h : hits) t += h.first;
    return t;
  }
  std::vector<std::pair<float, int>> hits;
  float healed = 0;
};

// A hit box that forwards to a hit-point owner elsewhere (like a body part).
class ForwardTo : public Component, public IDamageReciver {
 public:
  // `target` is used without a check and is not owned, so a test must set it before anything can
  // hit or heal this box.
  void Damage(float val, int fromWhom) override { target->ApplyDamage(val, fromWhom); }
  void Heal(float val) override { target->ApplyHeal(val); }
  IDestroyable* target = nullptr;
};

// Stands in for the match window. Ammo counts are kept as a full history, while the other calls
// overwrite the last value, so only the latest state can be checked.
class FakeWindow : public IWeaponsWindow {
 public:
  void SetAmmo(int count) override { ammo.push_back(count); }
  void ShowCrosshair(bool show) override { crosshair = show; }
  // Stored in the order of the arguments; the list stays empty until the first call, which tells
  // "never reported" from three zeros.
  void SetGrenades(int g, int s, int m) override { grenades = {g, s, m}; }
  void SetShootBtnMode(ShootBtnMode mode) override { btnMode = mode; }
  void ShowSniperModeBtn(bool show) override { sniper = show; }
  std::vector<int> ammo;
  bool crosshair = false, sniper = false;
  std::vector<int> grenades;
  ShootBtnMode btnMode = ShootBtnMode::ShootOnDown;
};

// Keeps each damage number with the point it was shown at, in call order.
class FakeNumbers : public IDamageNumbers {
 public:
  void ShowTextDamage(float dmg, Vector3 point) override { shown.push_back({dmg, point}); }
  std::vector<std::pair<float, Vector3>> shown;
};

// Plays nothing, only keeps state. No clip ever runs out here, so `playing` stays true from Play
// until Stop, with or without looping. One-shots are listed by name and leave `playing` and
// `plays` alone.
class FakeSound : public Component, public IWeaponSound {
 public:
  void Play() override { playing = true, ++plays; }
  void PlayOneShot(const std::string& clip) override { oneShots.push_back(clip); }
  void Stop() override { playing = false; }
  bool isPlaying() const override { return playing; }
  void SetLoop(bool l) override { looping = l; }
  bool loop() const override { return looping; }
  bool playing = false, looping = false;
  int plays = 0;
  std::vector<std::string> oneShots;
};

// Answers whether the character is in attack mode; off until a test switches it on.
class FakeHolder : public Component, public IWeaponHolder {
 public:
  bool IsInAttackMode() const override { return attack; }
  bool attack = false;
};

class WeaponsTest : public ::testing::Test {
 protected:
  // The scope is entered before the body runs, so the calls below find this fixture's device. The
  // catalog and pools are made in one build, the fakes are plugged in next, and one tick then runs
  // before the test body starts.
  WeaponsTest() : scope_(device_) {
    PlayerPrefs::UseStore(std::make_unique<PreferenceStore>());
    RegisterWeaponTemplates();
    // The results of these two calls are dropped; they are made only so that the client and the
    // physics world exist before any object is built.
    Network::client();
    PhysicsWorld::Current();
    World& world = device_.world();
    world.BeginBuild();
    catalog = GameObject::Create("DataModel")->AddComponent<DataModel>();
    pools = GameObject::Create("Pools")->AddComponent<WeaponsPoolManager>();
    world.EndBuild();
    WeaponsSeams::Current().gameWindow = &window;
    WeaponsSeams::Current().damageNumbers = &numbers;
    device_.Tick();
  }
  // The seams hold pointers to members of this fixture. Clearing them here, before those members
  // are destroyed, keeps the next test from reaching a dead window.
  ~WeaponsTest() override { WeaponsSeams::Current() = {}; }

  // A character root with a view and a weapon container holding every catalog weapon.
  PlayerWeaponManager* Character(int viewId = 7, const std::string& skin = "rooster") {
    // The whole character is put together inside one build, so the view id, skin and weapon hand
    // are in place before it ends. Tests with several characters must pass different view ids.
    World& world = device_.world();
    world.BeginBuild();
    GameObject* root = GameObject::Create("Character");
    root->AddComponent<NetworkView>()->SetSceneViewID(viewId);
    root->AddComponent<ShopItem>()->id = skin;
    root->AddComponent<FakeHolder>();
    GameObject* hand = GameObject::Create("WeaponHand", root->transform());
    hand->transform()->SetLocalPosition({0.3f, 1.2f, 0.4f});
    PlayerWeaponManager* set = WeaponTemplates::AttachWeaponSet(*root, *hand);
    world.EndBuild();
    return set;
  }

  // A box that owns hit points through its receiver.
  HitRecorder* Target(const std::string& name, Vector3 pos, Vector3 size = {1, 2, 1},
                      const std::string& tag = "") {
    // The receiver and the recorder sit on the same object, so damage taken by the box ends up in
    // the returned recorder. An empty tag leaves the object's default tag alone.
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    if (!tag.empty()) go->SetTag(tag);
    go->AddComponent<BoxCollider>(size);
    go->AddComponent<DamageReciver2>();
    return go->AddComponent<HitRecorder>();
  }
  // Has a collider but no damage receiver, so it can stop a shot without recording a hit.
  GameObject* Wall(const std::string& name, Vector3 pos, Vector3 size = {4, 4, 0.5f}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<BoxCollider>(size);
    return go;
  }

  // Advances by simulated time, for lifetimes and shot intervals; Frames counts ticks, for work
  // that only needs the next update.
  void Seconds(float s) { device_.RunSeconds(s); }
  void Frames(int n) { device_.RunFrames(n); }

  // Must be declared before `scope_`: members are built in this order and destroyed in reverse, so
  // the scope opens on a finished device and closes before the device goes away.
  Device device_;
  Device::Scope scope_;
  DataModel* catalog = nullptr;
  WeaponsPoolManager* pools = nullptr;
  FakeWindow window;
  FakeNumbers numbers;
};

}  // namespace bf::test
