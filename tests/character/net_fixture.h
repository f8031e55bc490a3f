// Characters over the in-memory service: devices join one room, load the map scene (with the
// projectile pools), spawn their characters and see each other's. Plus stand-ins for what sits
// around a character in a match: a chat that records its lines and a vehicle seat.
#pragma once

#include "match/match_probe.h"
#include "match/match_room_options.h"
#include "match/side_picker.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "character/character_motor.h"
#include "character/character_replication.h"
#include "character/player_health.h"
#include "data/storage_controller.h"
#include "match/game_controller.h"
#include "match/match_scene.h"
#include "match/multiplayer_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/templates.h"
#include "platform/net/network_view.h"
#include "sim/sim_harness.h"
#include "weapons/weapons_pool_manager.h"

namespace bf::test {

constexpr int FPS = 60;

class ChatRecorder : public Component, public ICharacterChat {
 public:
  void AddSimpleMessage(const std::string& message, bool sync) override {
    if (!sync) lines.push_back(message);
  }
  std::vector<std::string> lines;
};

// A vehicle seat of a chosen kind (the vehicles themselves come later).
class StubSeat : public Component, public IPlayerSittableVehicle {
 public:
  VehicleType type = VehicleType::Car;
  CharacterMotor* driver = nullptr;
  VehicleType vehicleType() const override { return type; }
  void SetDriver(CharacterMotor* d) override { driver = d; }
};

inline void RegisterStubVehicles() {
  for (VehicleType type : {VehicleType::Car, VehicleType::Moto})
    ObjectTemplates::Register("Stub" + EnumName(type), [type](GameObject& go) {
      go.AddComponent<NetworkView>();
      go.AddComponent<StubSeat>()->type = type;
    });
}

class NetCharacterTest : public ::testing::Test {
 public:
  NetCharacterTest() : NetCharacterTest(server::ServerConfig{}) {}
  // A room service of other limits (tests that send much more than a player would).
  explicit NetCharacterTest(server::ServerConfig config) : sim(std::move(config)) {
    RegisterMatchScenes();
    RegisterStubVehicles();
  }

  sim::SimHarness sim;

  // A device in the lobby, playing `mode`, whose map scenes get the projectile pools.
  Device& Player(const std::string& name, GameMode mode, net::LinkSettings link = {}) {
    Device& d = sim.AddDevice(name, link);
    sim.On(d, [&] {
      GameObject::Create("MultiplayerController")->AddComponent<MultiplayerController>();
      MultiplayerController::gameType() = mode;
      StorageController::SetPlayerName(name);
      test::SidePicker::Install();
      Device::Current().scenes().sceneLoaded.Subscribe([](const std::string&) {
        if (!WeaponsPoolManager::instance()) GameObject::Create("Pools")->AddComponent<WeaponsPoolManager>();
      });
      // Every character's lines go to a recorder of the lines written here (instead of the chat).
      GameController::PlayerJoined().Subscribe([](CharacterMotor* m) {
        if (!m->gameObject()->GetComponent<ChatRecorder>())
          m->chatController = m->gameObject()->AddComponent<ChatRecorder>();
      });
    });
    EXPECT_TRUE(sim.Connect(d, name));
    return d;
  }
  static RoomOptions Room(GameMode mode) { return test::MatchRoomOptions(mode); }
  GameController* GC(Device& d) { return match_probe::Controller(sim, d); }
  CharacterMotor* Ours(Device& d) { return GC(d)->OurPlayer; }
  bool WaitInMatch(Device& d) { return match_probe::InMatch(sim, d); }
  bool InLobby(Device& d) { return match_probe::InLobby(sim, d); }
  bool Host(Device& d) {
    GameMode mode = sim.On(d, [] { return MultiplayerController::gameType(); });
    return InLobby(d) && sim.CreateRoom(d, "arena", Room(mode)) && WaitInMatch(d);
  }
  bool Join(Device& d) { return InLobby(d) && sim.JoinRoom(d, "arena") && WaitInMatch(d); }
  // Hosts on the first device, joins the others, and waits until everyone sees everyone.
  bool Match(std::vector<Device*> devices) {
    if (!Host(*devices.front())) return false;
    for (size_t i = 1; i < devices.size(); ++i)
      if (!Join(*devices[i])) return false;
    return match_probe::AllSeeAll(sim, devices);
  }
  // The character of `owner` as seen on `viewer`.
  CharacterMotor* CharacterOf(Device& viewer, Device& owner) {
    return match_probe::CharacterOf(sim, viewer, owner);
  }
  // A hit found on `attacker`'s device on `victim`'s body (or head).
  void Hit(Device& attacker, Device& victim, float damage, BodyPart part = BodyPart::Body) {
    CharacterMotor* target = CharacterOf(attacker, victim);
    ASSERT_NE(target, nullptr);
    const char* box = part == BodyPart::Head ? "HeadHitBox" : "BodyHitBox";
    sim.On(attacker, [&] {
      GameObject* go = nullptr;
      for (auto* r : target->gameObject()->GetComponentsInChildren<IDamageReciver>(true))
        if (auto* c = dynamic_cast<Component*>(r); c && c->gameObject()->name() == box) go = c->gameObject();
      ASSERT_NE(go, nullptr);
      go->GetComponent<IDamageReciver>()->Damage(damage, Ours(attacker)->ViewId());
    });
  }
  // A vehicle of `type` spawned by `d`, and `d`'s character seated in it.
  int Seat(Device& d, VehicleType type) {
    int id = sim.On(d, [&] {
      GameObject* car = Network::Instantiate("Stub" + EnumName(type), Ours(d)->transform()->position(),
                                             Quaternion::identity());
      return car->GetComponent<NetworkView>()->viewID();
    });
    sim.Run(10);
    sim.On(d, [&] { Ours(d)->OnEnterCar(id); });
    sim.Run(10);
    return id;
  }
  double ServerTime(Device& d) {
    return sim.On(d, [] { return Network::time(); });
  }
  std::vector<std::string> ChatOf(Device& viewer, Device& owner) {
    CharacterMotor* m = CharacterOf(viewer, owner);
    auto* chat = m ? m->gameObject()->GetComponent<ChatRecorder>() : nullptr;
    return chat ? chat->lines : std::vector<std::string>{};
  }
};

}  // namespace bf::test
