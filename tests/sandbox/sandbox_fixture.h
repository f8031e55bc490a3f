// Sandbox rooms over the in-memory service: devices play the sandbox on Cyberpunk with their
// characters' hands, and read what each device sees of the spawned objects.
#pragma once

#include "character/net_fixture.h"

#include <string>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "sandbox/inventory_connection_line.h"
#include "sandbox/inventory_object.h"
#include "sandbox/inventory_templates.h"
#include "sandbox/player_inventary_manager.h"
#include "sandbox/sandbox_seams.h"
#include "sandbox/sandbox_world.h"

namespace bf::test {

// The message strip of a device.
class StripRecorder : public ICharacterWindow {
 public:
  void LogMessage(const std::string& text) override { lines.push_back(text); }
  std::vector<std::string> lines;
};

// A zombie figure stands in for the zombies of survival, which live in a module above.
inline void RegisterStubZombies() {
  for (const char* name : {"ZombieWalker", "ZombieBrute"})
    if (!ObjectTemplates::Exists(name))
      ObjectTemplates::Register(name, [](GameObject& go) {
        go.AddComponent<NetworkView>();
        go.AddComponent<BoxCollider>(Vector3{0.7f, 1.8f, 0.7f}, Vector3{0, 0.9f, 0});
      });
}

class SandboxTest : public NetCharacterTest {
 public:
  SandboxTest() { RegisterStubZombies(); }

  // The sandbox is played on Yard, where every category may be built.
  bool Host(Device& d) {
    RoomOptions options = Room(GameMode::Sandbox);
    options.customRoomProperties["map"] = NetValue(MapID::Yard);
    return InLobby(d) && sim.CreateRoom(d, "arena", options) && WaitInMatch(d);
  }
  bool Match(std::vector<Device*> devices) {
    if (!Host(*devices.front())) return false;
    for (size_t i = 1; i < devices.size(); ++i)
      if (!Join(*devices[i])) return false;
    return match_probe::AllSeeAll(sim, devices);
  }

  Device& Builder(const std::string& name) {
    Device& d = Player(name, GameMode::Sandbox);
    sim.On(d, [&] { CharacterSeams::Current().window = &strips_[name]; });
    return d;
  }
  std::vector<std::string>& StripOf(const std::string& name) { return strips_[name].lines; }

  PlayerInventaryManager* Hands(Device& d) {
    return sim.On(d, [] { return PlayerInventaryManager::Ours(); });
  }
  PlayerInventaryManager* HandsOf(Device& viewer, Device& owner) {
    CharacterMotor* m = CharacterOf(viewer, owner);
    return m ? m->GetComponent<PlayerInventaryManager>() : nullptr;
  }
  static const InventoryObjectTemplate& Item(const std::string& name) {
    const InventoryObjectTemplate* item = InventoryTemplates::Find(name);
    EXPECT_NE(item, nullptr) << name;
    return *item;
  }
  // Spawns `name` from `d`'s inventory and lets it go; its view id, or 0 when refused.
  int Spawn(Device& d, const std::string& name, bool release = true) {
    int id = sim.On(d, [&] {
      PlayerInventaryManager* hands = PlayerInventaryManager::Ours();
      if (!hands || !hands->CreateItem(Item(name))) return 0;
      InventoryObject* held = hands->currentItemObject.get();
      int viewId = held && held->view() ? held->view()->viewID() : 0;
      if (release) hands->DeselectCurrentItem();
      return viewId;
    });
    sim.Run(10);
    return id;
  }
  InventoryObject* ObjectOn(Device& d, int id) {
    return sim.On(d, [&]() -> InventoryObject* {
      NetworkView* v = Network::GetView(id);
      return v ? v->GetComponent<InventoryObject>() : nullptr;
    });
  }
  Vector3 PosOn(Device& d, int id) {
    InventoryObject* o = ObjectOn(d, id);
    return o ? sim.On(d, [&] { return o->transform()->position(); }) : Vector3{};
  }
  int OwnerOf(Device& d, int id) {
    return sim.On(d, [&] {
      NetworkView* v = Network::GetView(id);
      return v ? v->owner().actorNumber : -1;
    });
  }
  int Actor(Device& d) { return sim.ClientOf(d).localActor(); }
  int CountOn(Device& d) {
    return sim.On(d, [] { return static_cast<int>(SandboxWorld::Objects().size()); });
  }
  SandboxArena& ArenaOf(Device& d) {
    return *sim.On(d, [] { return &SandboxSeams::Current().arena; });
  }

 private:
  std::map<std::string, StripRecorder> strips_;
};

}  // namespace bf::test
