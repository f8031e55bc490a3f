// Cost of one frame with ten characters firing automatic weapons: every shot takes a gun
// bullet from its pool, casts its line, lands on a target or a wall after its travel time and
// leaves its pooled hit effect. The shooters stand in a ring around a crate field.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "data/data_model.h"
#include "platform/core/device.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/pool/object_pool.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"
#include "weapons/base_grenade.h"
#include "weapons/base_weapon_script.h"
#include "weapons/damage_reciver2.h"
#include "weapons/player_weapon_manager.h"
#include "weapons/weapon_templates.h"
#include "weapons/weapons_pool_manager.h"

namespace bf {
namespace {

class Crate : public Component, public IDestroyable {
 public:
  void ApplyDamage(float val, int) override { taken += val; }
  void ApplyHeal(float) override {}
  float taken = 0;
};

// Pulls the trigger at the weapon's rate, as the firing animation's shot events would.
class AutoTrigger : public Component {
 public:
  PlayerWeaponManager* set = nullptr;
  float next = 0;
  long long shots = 0;
  void Update() override {
    BaseWeaponScript* w = set->CurrentWeapon.get();
    if (!w) return;
    next -= Time::deltaTime();
    while (next <= 0) {
      if (w->ammo() <= 0) w->OnReloadFinished();
      w->PushBullet();
      ++shots;
      next += w->shootDuration;
    }
  }
};

struct Scene {
  std::vector<AutoTrigger*> triggers;
};

Scene BuildScene(int shooters) {
  Scene scene;
  World& world = Device::Current().world();
  world.BeginBuild();
  GameObject::Create("DataModel")->AddComponent<DataModel>();
  GameObject::Create("Pools")->AddComponent<WeaponsPoolManager>();
  world.EndBuild();
  const char* guns[] = {"smg", "assault_rifle", "machine_gun"};
  for (int i = 0; i < 40; ++i) {  // crates in the middle, walls around
    GameObject* go = GameObject::Create("crate");
    go->transform()->SetPosition({float(i % 8) * 3 - 10, 1, float(i / 8) * 3 - 6});
    go->AddComponent<BoxCollider>(Vector3(1.2f, 2, 1.2f));
    go->AddComponent<DamageReciver2>();
    go->AddComponent<Crate>();
  }
  for (int i = 0; i < shooters; ++i) {
    float a = 2 * Mathf::PI * i / shooters;
    Vector3 pos{std::cos(a) * 35, 0, std::sin(a) * 35};
    world.BeginBuild();
    GameObject* root = GameObject::Create("Character");
    root->transform()->SetPosition(pos);
    root->transform()->SetRotation(Quaternion::LookRotation(-pos));
    root->AddComponent<NetworkView>()->SetSceneViewID(10 + i);
    root->AddComponent<ShopItem>()->id = "rooster";
    GameObject* hand = GameObject::Create("WeaponHand", root->transform());
    hand->transform()->SetLocalPosition({0.3f, 1.2f, 0.4f});
    PlayerWeaponManager* set = WeaponTemplates::AttachWeaponSet(*root, *hand);
    auto* trigger = root->AddComponent<AutoTrigger>();
    trigger->set = set;
    world.EndBuild();
    set->SelectWeapon(std::string(guns[i % 3]));
    set->bulletTargetPoint = Vector3{0, 1, 0} + Vector3{float(i % 5) - 2, 0, float(i % 3) - 1};
    scene.triggers.push_back(trigger);
  }
  GameObject* wall = GameObject::Create("wall");
  wall->transform()->SetPosition({0, -0.5f, 0});
  wall->AddComponent<BoxCollider>(Vector3(200, 1, 200));
  return scene;
}

void BM_TenCharactersFiring(benchmark::State& state) {
  RegisterWeaponTemplates();
  Device device;
  Device::Scope scope(device);
  PlayerPrefs::UseStore(std::make_unique<PreferenceStore>());
  Network::client();
  PhysicsWorld::Current();
  Scene scene = BuildScene(static_cast<int>(state.range(0)));
  device.RunSeconds(2);  // pools warm, effects cycling
  long long before = 0;
  for (auto* t : scene.triggers) before += t->shots;
  for (auto _ : state) device.Tick();
  long long shots = -before;
  for (auto* t : scene.triggers) shots += t->shots;
  state.counters["shots_per_frame"] = double(shots) / double(state.iterations());
  state.counters["bullets_out"] = ObjectPool::CountSpawned("GunBullet");
  state.counters["bullet_pool"] =
      ObjectPool::CountSpawned("GunBullet") + ObjectPool::CountWaiting("GunBullet");
}
BENCHMARK(BM_TenCharactersFiring)->Arg(10)->Unit(benchmark::kMicrosecond);

// Keeps `count` hand grenades in flight: each that goes off is replaced by a fresh throw from
// a ring around the crates, so the blasts, their effects and the radius damage keep running.
class GrenadeJuggler : public Component {
 public:
  int count = 20;
  long long thrown = 0;
  void Update() override {
    WeaponsPoolManager* pools = WeaponsPoolManager::instance();
    int flying = ObjectPool::CountSpawned(pools->GrenadeTemplate);
    for (; flying < count; ++flying) {
      float a = 2 * Mathf::PI * float(thrown % 20) / 20;
      Vector3 from{std::cos(a) * 14, 1.5f, std::sin(a) * 14};
      GameObject* go =
          pools->SpawnGrenade(from, Quaternion::LookRotation(-from), uint8_t(BulletType::Grenade));
      if (auto* g = go ? go->GetComponent<BaseGrenade>() : nullptr) g->Throw(13, 11);
      ++thrown;
    }
  }
};

// The same ten shooters, with twenty grenades always in flight and a hundred gun bullets
// pooled: the frame a busy match asks of the weapons.
void BM_TenCharactersTwentyGrenadesHundredProjectiles(benchmark::State& state) {
  RegisterWeaponTemplates();
  Device device;
  Device::Scope scope(device);
  PlayerPrefs::UseStore(std::make_unique<PreferenceStore>());
  Network::client();
  PhysicsWorld::Current();
  Scene scene = BuildScene(10);
  ObjectPool::CreatePool("GunBullet", 100);
  auto* juggler = GameObject::Create("Juggler")->AddComponent<GrenadeJuggler>();
  device.RunSeconds(3);  // grenades going off, effects cycling
  long long before = juggler->thrown;
  for (auto _ : state) device.Tick();
  state.counters["grenades_in_flight"] = ObjectPool::CountSpawned("Grenade");
  state.counters["blasts_per_s"] = double(juggler->thrown - before) / (double(state.iterations()) / 60.0);
  state.counters["bullet_pool"] =
      ObjectPool::CountSpawned("GunBullet") + ObjectPool::CountWaiting("GunBullet");
}
BENCHMARK(BM_TenCharactersTwentyGrenadesHundredProjectiles)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bf
BENCHMARK_MAIN();
