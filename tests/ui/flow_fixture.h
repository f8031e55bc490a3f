// Matches over the in-memory service with the match screen and its panels on every device:
// devices join one room, choose their side through the team-selection panel, and play on
// with the death window, the kick window and the result tables. Coins start at 100.
#pragma once

#include <gtest/gtest.h>
#include "match/match_probe.h"
#include "match/match_room_options.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "camera_input/match_cameras.h"
#include "character/character_motor.h"
#include "character/player_health.h"
#include "data/game_config_data.h"
#include "data/local_store.h"
#include "data/preference_keys.h"
#include "data/storage_controller.h"
#include "match/game_controller.h"
#include "match/match_scene.h"
#include "match/multiplayer_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/input/screen.h"
#include "platform/net/network.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_query.h"
#include "sim/sim_harness.h"
#include "ui/match_panels.h"
#include "ui/team_selection_panel.h"

namespace bf::test {

constexpr int FPS = 60;
constexpr int START_COINS = 100;

class FlowTest : public ::testing::Test {
 protected:
  FlowTest() {
    RegisterMatchScenes();
    // Leaving a match lands in a bare menu scene.
    if (!SceneManager::Exists(GameController::MENU_SCENE))
      SceneManager::Register(GameController::MENU_SCENE, [] {});
  }

  sim::SimHarness sim;
  bool withControls = false;  // the on-screen controls too (pictures)

  // A device in the lobby, playing `mode`, with the match screen and cameras on every map.
  Device& Player(const std::string& name, GameMode mode, double levelDuration = 220.0) {
    Device& d = sim.AddDevice(name);
    sim.On(d, [&] {
      PlayerPrefs::UseStore(std::make_unique<PreferenceStore>());
      Screen::SetResolution(1280, 720, false);
      GameObject::Create("MultiplayerController")->AddComponent<MultiplayerController>();
      MultiplayerController::gameType() = mode;
      GameConfigData::Current().levelDuration = levelDuration;
      StorageController::SetPlayerName(name);
      LocalStore::SetCurrencyBalance(START_COINS);
      SetupMatchCameras({.controls = withControls});
      SetupMatchPanels();
    });
    EXPECT_TRUE(sim.Connect(d, name));
    return d;
  }
  static RoomOptions Room(GameMode mode, int maxPlayers = 10) {
    return test::MatchRoomOptions(mode, maxPlayers);
  }

  GameController* GC(Device& d) { return match_probe::Controller(sim, d); }
  CharacterMotor* Ours(Device& d) {
    GameController* gc = GC(d);
    return gc ? gc->OurPlayer : nullptr;
  }
  MatchPanels& Panels(Device& d) {
    return sim.On(d, [] { return std::ref(MatchPanels::Current()); });
  }
  TeamSelectionPanel* Selection(Device& d) { return Panels(d).teamSelection.get(); }
  MultiplayerController* Rooms(Device& d) {
    return sim.On(d, [] { return MultiplayerController::instance(); });
  }
  TeamID ChosenTeam(Device& d) { return Rooms(d)->playerSelectedTeamID; }
  bool InLobby(Device& d) { return match_probe::InLobby(sim, d); }
  // In the room with the map scene up (the side may still be open).
  bool EnterRoom(Device& d, bool create, int maxPlayers = 10) {
    GameMode mode = sim.On(d, [] { return MultiplayerController::gameType(); });
    if (!InLobby(d)) return false;
    bool in = create ? sim.CreateRoom(d, "flow", Room(mode, maxPlayers)) : sim.JoinRoom(d, "flow");
    return in && sim.RunUntil([&] { return GC(d) && Selection(d); }, 5 * FPS);
  }
  bool WaitInMatch(Device& d) { return match_probe::InMatch(sim, d); }
  // In the room, on `team` (chosen on the panel for the team modes), with our character.
  bool Enter(Device& d, bool create, TeamID team = TeamID::None) {
    if (!EnterRoom(d, create)) return false;
    if (team != TeamID::None) {
      sim.Run(static_cast<int>(TeamSelectionPanel::LIST_DELAY * FPS) + 2);
      sim.On(d, [&] { Selection(d)->JoinTeam(team); });
    }
    return WaitInMatch(d);
  }
  // Everyone sees everyone's character.
  bool AllSeeAll(const std::vector<Device*>& devices) { return match_probe::AllSeeAll(sim, devices); }
  CharacterMotor* CharacterOf(Device& viewer, Device& owner) {
    return match_probe::CharacterOf(sim, viewer, owner);
  }
  // `attacker` deals a lethal hit (the death plays on every device a round trip later) to `victim`'s
  // character, found on the attacker's device.
  void Kill(Device& attacker, Device& victim) {
    CharacterMotor* target = CharacterOf(attacker, victim);
    ASSERT_NE(target, nullptr);
    sim.On(attacker, [&] { target->ApplyDamage(10000.0f, Ours(attacker)->ViewId()); });
  }
  // Our kills on `d`, told to the others as the counters are.
  void SetKills(Device& d, int kills) {
    sim.On(d, [&] {
      Ours(d)->fragsCount = kills;
      Ours(d)->health()->SynsProps();
    });
  }
  // Runs until the next match end on `d`.
  bool RunToMatchEnd(Device& d, double maxSeconds = 240) {
    int ends = 0;
    auto id = sim.On(d, [&] { return GameController::MatchFinidhed().Subscribe([&ends] { ends++; }); });
    bool ok = sim.RunUntil([&] { return ends > 0; }, static_cast<int>(maxSeconds * FPS));
    sim.On(d, [&] { GameController::MatchFinidhed().Unsubscribe(id); });
    return ok;
  }
  int Coins(Device& d) {
    return sim.On(d, [] { return LocalStore::currencyBalance(); });
  }
  int Exp(Device& d) {
    return sim.On(d, [] { return PlayerPrefs::GetInt(PrefKeys::PlayerExp); });
  }
  int Wins(Device& d) {
    return sim.On(d, [] { return PlayerPrefs::GetInt(PrefKeys::MultScore); });
  }
  // Widgets by name on a device.
  std::string TextOf(Device& d, const std::string& name) {
    return sim.On(d, [&] {
      Text* t = ui::Find<Text>(name);
      return t ? t->text : "<missing " + name + ">";
    });
  }
  bool Shown(Device& d, const std::string& name) {
    return sim.On(d, [&] {
      auto* rt = ui::Find<RectTransform>(name);
      return rt && rt->gameObject()->activeInHierarchy();
    });
  }
  // A tap on a widget, as a finger would press it.
  void Tap(Device& d, const std::string& name) {
    sim.On(d, [&] {
      Canvas::ForceUpdateCanvases();
      auto* rt = ui::Find<RectTransform>(name);
      ASSERT_NE(rt, nullptr) << name;
      ASSERT_TRUE(rt->gameObject()->activeInHierarchy()) << name;
      ui::TapObject(d, rt->gameObject());
    });
  }
  std::string Scene(Device& d) {
    return sim.On(d, [] { return SceneManager::ActiveSceneName(); });
  }
};

}  // namespace bf::test
