// Devices of one room over the in-memory service, each with the rooms controller and a side
// picker in place of the match window, playing a mode on Cyberpunk.
#pragma once

#include <gtest/gtest.h>

#include "match/match_probe.h"
#include "match/match_room_options.h"
#include "match/side_picker.h"

#include <string>

#include "character/character_motor.h"
#include "data/data_model.h"
#include "data/game_config_data.h"
#include "data/storage_controller.h"
#include "match/game_controller.h"
#include "match/match_scene.h"
#include "match/multiplayer_controller.h"
#include "platform/core/game_object.h"
#include "sim/sim_harness.h"

namespace bf::test {

class ModesTest : public ::testing::Test {
 protected:
  static constexpr int FPS = match_probe::FPS;
  ModesTest() { RegisterMatchScenes(); }

  sim::SimHarness sim;

  Device& Player(const std::string& name, GameMode mode) {
    Device& d = sim.AddDevice(name);
    sim.On(d, [&] {
      GameObject::Create("DataModel")->AddComponent<DataModel>();  // the team colours
      GameObject::Create("MultiplayerController")->AddComponent<MultiplayerController>();
      MultiplayerController::gameType() = mode;
      StorageController::SetPlayerName(name);
      SidePicker::Install();
    });
    EXPECT_TRUE(sim.Connect(d, name));
    return d;
  }
  bool Host(Device& d, int maxPlayers = 10) {
    GameMode mode = sim.On(d, [] { return MultiplayerController::gameType(); });
    return match_probe::InLobby(sim, d) && sim.CreateRoom(d, "modes", MatchRoomOptions(mode, maxPlayers)) &&
           match_probe::InMatch(sim, d);
  }
  bool Join(Device& d) {
    return match_probe::InLobby(sim, d) && sim.JoinRoom(d, "modes") && match_probe::InMatch(sim, d);
  }
  GameController* GC(Device& d) { return match_probe::Controller(sim, d); }
  CharacterMotor* Ours(Device& d) { return GC(d)->OurPlayer; }
  CharacterMotor* CharacterOf(Device& viewer, Device& owner) {
    return match_probe::CharacterOf(sim, viewer, owner);
  }
  // Puts `d`'s own character at `at` and lets the others see it there.
  void Teleport(Device& d, Vector3 at, int frames = 20) {
    sim.On(d, [&] { Ours(d)->transform()->SetPosition(at); });
    sim.Run(frames);
  }
};

}  // namespace bf::test
