/*
 * Turns the network layer's callbacks into game events and room requests, and takes the device
 * from connecting to a loaded map. Awake claims the device's instance slot and subscribes; from
 * then on a connection leads to the lobby, a join or creation leads to OnJoinedRoom, and that
 * reads the map out of the room and loads its scene. Choices made beforehand (map, room name,
 * password) wait in fields until CreateRoomWithSelectedParams turns them into room options. The
 * instance pointer and the static events live in a per-device object and the mode in MatchState,
 * so neither is tied to this component.
 */
#include "match/multiplayer_controller.h"

#include "data/match_state.h"

#include <algorithm>
#include <cstdlib>

#include "data/storage_controller.h"
#include "match/multiplayer_settings.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/net/network.h"

namespace bf {

namespace {

const char* const MENU_SCENE = "MainMenu";

// Room property keys (the wire format of rooms).
const char* const PROP_MODE = "mode";
const char* const PROP_MAP = "map";
const char* const PROP_PASS = "pass";
const char* const PROP_START_TIME = "starttime";

}  // namespace

// --- static state ------------------------------------------------------------------------

MultiplayerControllerStatics& MultiplayerController::Statics() {
  return Device::Current().Get<MultiplayerControllerStatics>();
}
MultiplayerController* MultiplayerController::instance() { return Statics().instance; }
GameMode& MultiplayerController::gameType() { return MatchState::Current().gameType; }
Event<>& MultiplayerController::NetworkConnected() { return Statics().NetworkConnected; }
Event<>& MultiplayerController::MasterClientChanged() { return Statics().MasterClientChanged; }
Event<>& MultiplayerController::JoinedToLobby() { return Statics().JoinedToLobby; }
Event<>& MultiplayerController::RoomPropertiesChanged() { return Statics().RoomPropertiesChanged; }

void MultiplayerController::ConnectionLog(const std::string& line) {
  Log::Info(line);
  Statics().ConnectionLogLine.Invoke(line);
}

// --- lifecycle -----------------------------------------------------------------------------

void MultiplayerController::Awake() {
  MultiplayerControllerStatics& s = Statics();
  // A second copy goes away before it subscribes; otherwise each service callback would be handled
  // twice, and a failed quick join would ask for two rooms.
  if (s.instance && s.instance != this) {
    Device::Current().world().Destroy(gameObject());
    return;
  }
  s.instance = this;
  gameObject()->MarkDontDestroyOnLoad();
  networkGameVersion_ = MultiplayerSettings::Current().networkGameVersion;
  SubscribeToService();
}

void MultiplayerController::OnDestroy() {
  MultiplayerControllerStatics& s = Statics();
  // A rejected duplicate is destroyed too, and must not clear the pointer to the instance that
  // stays.
  if (s.instance == this) s.instance = nullptr;
}

void MultiplayerController::SubscribeToService() {
  if (subscribed_) return;
  subscribed_ = true;
  NetworkEvents& ev = Network::events();
  ev.Connected.Subscribe(this, [] {
    ConnectionLog("Connected to the multiplayer service");
    NetworkConnected().Invoke();
  });
  // Being connected is not enough to pick a room: the lobby is asked for here, and its JoinedLobby
  // callback then raises JoinedToLobby.
  ev.ConnectedToMaster.Subscribe(this, [] { Network::JoinLobby(); });
  ev.JoinedLobby.Subscribe(this, [] {
    ConnectionLog("JoinedLobby");
    JoinedToLobby().Invoke();
  });
  ev.RoomListUpdated.Subscribe(this, [this] { RoomListUpdated.Invoke(); });
  ev.JoinRandomFailed.Subscribe(this, [this](NetFailure code, const std::string& text) {
    ConnectionLog("Random join failed: " + text);
    // Finding no room is the normal way to a new one. The mode is read from gameType() at this
    // moment, not from the arguments of the quick join, so gameType() must be set to the same mode
    // before joining, as RoomEntry does.
    if (code == NetFailure::NoMatch) CreateRoomWithSelectedParams(MaxPlayersCountPerMode(gameType()));
  });
  ev.JoinRoomFailed.Subscribe(this, [this](NetFailure code, const std::string& text) {
    // Stored before the event is raised, so that a JoinRoomFailed handler can already read the
    // reason.
    lastJoinRoomFailure = code;
    JoinRoomFailed.Invoke();
    ConnectionLog("Join room failed: " + text);
  });
  ev.CreateRoomFailed.Subscribe(this, [this](NetFailure, const std::string& text) {
    Log::Warn("room creation failed: " + text);
    CreateRoomFailed.Invoke();
  });
  ev.CreatedRoom.Subscribe(this, [] { Log::Debug("OnCreatedRoom"); });
  ev.JoinedRoom.Subscribe(this, [this] { OnJoinedRoom(); });
  ev.LeftRoom.Subscribe(this, [] {
    Log::Info("OnLeftRoom");
    // Leaving a room ends in the menu whichever way it began, including when OnJoinedRoom turns a
    // room down for its map.
    SceneManager::LoadScene(MENU_SCENE);
  });
  ev.ConnectionLost.Subscribe(this, [this](net::DisconnectReason why) {
    // Stays set until ConnectToNetwork starts a new connection, so it can still be read after the
    // event has passed.
    connectionLost = true;
    ConnectionLog(std::string("connection lost (") + net::DisconnectText(why) + ")");
    ConnectionLost.Invoke();
  });
  ev.ConnectionFailed.Subscribe(this, [this] {
    ConnectionFailed.Invoke();
    ConnectionLog("Connection fail, try again");
  });
  ev.MasterClientSwitched.Subscribe(this, [](NetPlayer) { MasterClientChanged().Invoke(); });
  ev.RoomPropertiesUpdated.Subscribe(this, [](const NetProps&) { RoomPropertiesChanged().Invoke(); });
  ev.PlayerEnteredRoom.Subscribe(this, [](NetPlayer p) { Log::Debug("player connected: " + p.nickName); });
  ev.PlayerLeftRoom.Subscribe(this, [](NetPlayer p) { Log::Debug("player disconnected: " + p.nickName); });
}

// --- connection ----------------------------------------------------------------------------

std::string MultiplayerController::GameVersionText() const {
  return "v" + std::to_string(networkGameVersion_);
}

void MultiplayerController::ConnectToNetwork() {
  // With a connection already up only the lobby is asked for, so callers may use this method
  // without checking the state first.
  if (Network::isConnected()) {
    Network::JoinLobby();
    return;
  }
  // A connection on its way ends in the lobby by itself.
  if (Network::state() != ClientState::Disconnected) return;
  ConnectionLog("Connecting...");
  connectionLost = false;
  // A copy: the version is filled in for this connection only and the shared settings stay as
  // configured.
  ConnectSettings settings = MultiplayerSettings::Current().connect;
  settings.appVersion = GameVersionText();
  // A start refused on the spot raises the same event as a failure reported later, so listeners
  // need one handler for both.
  if (!Network::ConnectUsingSettings(settings)) {
    ConnectionFailed.Invoke();
    Log::Error("Fail");
  }
}

void MultiplayerController::DisconnectFromNetwork() {
  if (Network::state() != ClientState::Disconnected) Network::Disconnect();
}

// --- rooms -----------------------------------------------------------------------------------

uint8_t MultiplayerController::MaxPlayersCountPerMode(GameMode mode) {
  // Both the quick join and the room made when none fits take their size from here, so the two
  // agree: 14 for the team battle royale, 10 for the other modes.
  switch (mode) {
    case GameMode::BattleRoyaleTeams:
      return 14;
    case GameMode::BattleRoyalePvP:  // a battle royale of one would be over before it began
      return DEFAULT_MAX_PLAYER_COUNT;
    default:
      return 10;
  }
}

void MultiplayerController::JoinRandomGame() { JoinRandomRoom(gameType()); }

void MultiplayerController::JoinRandomRoom(GameMode mode, std::optional<MapID> map) {
  // Locked rooms never take part: their "pass" is empty on the wire too, and the service
  // leaves every room with a password out of quick joins.
  NetProps expected{{PROP_MODE, NetValue(mode)}, {PROP_PASS, NetValue("")}};
  // Without a map the key is left out altogether, which leaves the map open; the mode and the
  // empty "pass" are still required.
  if (map) expected[PROP_MAP] = NetValue(*map);
  Network::JoinRandomRoom(expected, MaxPlayersCountPerMode(mode));
}

void MultiplayerController::JoinRandomRoomWithThisName(const std::string& roomName,
                                                       const std::string& roomPassword) {
  Network::JoinRoom(roomName, roomPassword);
}

void MultiplayerController::CreateRoom(const std::string& roomname, int maxPlayers,
                                       const std::string& roomPassword) {
  // Kept in the field because the overload called next takes no password; the creation reads it
  // from there.
  password = roomPassword;
  CreateRoom(roomname, maxPlayers, false);
}

void MultiplayerController::CreateRoom(const std::string& roomname, int maxPlayers, bool /*isSavedGame*/) {
  // Clamped before the narrowing: 300 becomes 255 and -5 becomes 0, where a bare cast of 300 would
  // wrap round to 44.
  MAX_PLAYER_COUNT = static_cast<uint8_t>(std::clamp(maxPlayers, 0, 255));
  newGameRoomName = roomname;
  CreateRoomWithSelectedParams(MAX_PLAYER_COUNT);
}

void MultiplayerController::CreateRoomWithSelectedParams(uint8_t maxPlayers) {
  Log::Info("CreateRoomWithSelectedParams");
  std::string name;
  // Unset and empty differ: unset passes an empty name on, while an empty string is replaced by
  // the player's name, so "Ann" gets "Ann'game".
  if (newGameRoomName)
    name = newGameRoomName->empty() ? StorageController::PlayerName() + "'game" : *newGameRoomName;
  RoomOptions options;
  options.maxPlayers = maxPlayers;
  options.isOpen = true;
  options.isVisible = true;
  // The password stays with the service, which checks it at join; the lobby shows only that
  // the room is locked, so the listed "pass" is always empty.
  options.customRoomProperties = {
      {PROP_MODE, NetValue(gameType())}, {PROP_MAP, NetValue(selectedMapID)}, {PROP_PASS, NetValue("")}};
  // The start time is listed for the lobby although it has no value yet; the properties set above
  // leave it out.
  options.customRoomPropertiesForLobby = {PROP_START_TIME, PROP_MODE, PROP_MAP, PROP_PASS};
  options.password = password;
  // Cleared before the outcome is known, so that even a refused creation cannot lock the next room
  // with an old password.
  password.clear();
  if (!Network::CreateRoom(name, options)) {
    Log::Warn("room creation refused: not connected");
    CreateRoomFailed.Invoke();
  }
}

void MultiplayerController::OnJoinedRoom() {
  const NetRoom* room = Network::room();
  if (!room) return;
  auto it = room->customProperties.find(PROP_MAP);
  // Stays unset unless the property holds a usable number, or text that is one; an unset map leads
  // to leaving the room below.
  std::optional<MapID> map;
  if (it != room->customProperties.end()) {
    const NetValue& v = it->second;
    if (v.IsNumber()) {
      map = EnumFromInt<MapID>(v.AsInt(-1));
    } else if (const std::string* text = v.get<std::string>()) {
      char* end = nullptr;
      long n = std::strtol(text->c_str(), &end, 10);
      // The whole text has to be a number: "3" passes, while "3a" stops at the "a" and is dropped.
      // Empty text needs its own test, because strtol then also leaves `end` at the terminator.
      if (end && *end == '\0' && !text->empty()) map = EnumFromInt<MapID>(n);
    }
  }
  Log::Info("JoinedRoom " + room->name);
  Statics().ConnectionLogLine.Invoke("JoinedRoom " + room->name);
  if (!map) {
    // A room without a map of ours cannot be played: back to the menu instead of nowhere.
    Log::Error("room \"" + room->name + "\" has no valid \"map\"; leaving it");
    Network::LeaveRoom();
    return;
  }
  LoadLocation(*map);
}

void MultiplayerController::LoadLocation(MapID mapID) {
  // The enumerator's name is the scene's name, so renaming a MapID value means renaming its scene
  // as well.
  std::string scene = EnumName(mapID);
  Log::Info("LoadLocation " + scene);
  Network::LoadLevel(scene);
}

// --- match --------------------------------------------------------------------------------

void MultiplayerController::JoinToTeam(TeamID teamID) {
  playerSelectedTeamID = teamID;
  if (auto& ready = Statics().completlyConnected) ready();
}

std::string MultiplayerController::GetTeamCustomName(TeamID team) {
  return team == TeamID::None ? "none" : EnumName(team);
}

void MultiplayerController::OnGameSceneLeave() {
  // The team belongs to one match; without the reset the next one would start with the old side.
  // Leaving the room then brings the LeftRoom callback, which loads the menu.
  playerSelectedTeamID = TeamID::None;
  if (Network::state() != ClientState::Disconnected) Network::LeaveRoom();
}

}  // namespace bf
