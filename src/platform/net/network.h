// The game's static gateway to the multiplayer service, over the current device's
// NetworkClient (created on first use).
#pragma once

#include <string>

#include "platform/net/embedded_server.h"
#include "platform/net/network_client.h"
#include "platform/net/network_view.h"

namespace bf {

class Network {
 public:
  static NetworkClient& client();
  static NetworkEvents& events() { return client().events; }

  static bool ConnectUsingSettings(const ConnectSettings& settings) { return client().Connect(settings); }
  static void Disconnect() { client().Disconnect(); }
  static ClientState state() { return client().state(); }
  static bool isConnected() { return client().isConnected(); }
  static bool inLobby() { return client().inLobby(); }
  static bool inRoom() { return client().inRoom(); }

  static bool JoinLobby() { return client().JoinLobby(); }
  static bool LeaveLobby() { return client().LeaveLobby(); }
  static const std::vector<RoomInfo>& GetRoomList() { return client().roomList(); }

  static bool CreateRoom(const std::string& name, const RoomOptions& options) {
    return client().CreateRoom(name, options);
  }
  static bool JoinRoom(const std::string& name, const std::string& password = "") {
    return client().JoinRoom(name, password);
  }
  // Fails with NetFailure::NoMatch when no open, visible, unlocked room with free seats has
  // these property values (and this maximum, when not 0).
  static bool JoinRandomRoom(const NetProps& expected = {}, int expectedMaxPlayers = 0) {
    return client().JoinRandomRoom(expected, expectedMaxPlayers);
  }
  static bool LeaveRoom() { return client().LeaveRoom(); }
  static const NetRoom* room() { return client().room(); }
  static void SetRoomProperties(const NetProps& props) { client().SetRoomProperties(props); }

  static const std::string& nickName() { return client().nickName(); }
  static void SetNickName(const std::string& name) { client().SetNickName(name); }
  static NetPlayer localPlayer() { return client().localPlayer(); }
  static bool isMasterClient() { return client().isMasterClient(); }

  static double time() { return client().ServerTime(); }
  static void LoadLevel(const std::string& scene) { client().LoadLevel(scene); }

  static GameObject* Instantiate(const std::string& templateName, const Vector3& position,
                                 const Quaternion& rotation, uint8_t group = 0, const NetArray& data = {}) {
    return client().Instantiate(templateName, position, rotation, group, data);
  }
  static void Destroy(GameObject* go) { client().Destroy(go); }
  static NetworkView* GetView(int viewId) { return client().FindView(viewId); }

  // The process's embedded server on 127.0.0.1, started on first call; 0 on failure (or when
  // no factory is installed). It takes the shared port when one is set and free, else a free
  // port of its own. When the shared port is taken (another copy of the game on this machine
  // hosts there) no server starts and that port is returned, so the copies play together.
  static uint16_t EmbeddedServerPort();
  // 0 (the default) keeps the embedded server on a free port of its own.
  static void ShareEmbeddedServerOn(uint16_t port);
  static void StopEmbeddedServer();
  // Who makes the embedded server: the executable that links the room service.
  static void SetEmbeddedServerFactory(EmbeddedServerFactory factory);

  // The clock of the network clients created from now on and of the embedded server started
  // from now on; empty: the steady clock. A game that runs faster than real time hands its
  // game clock here, so the room's clock keeps pace with its matches.
  static void UseLocalClock(LocalClock clock);
  static LocalClock localClock();
};

}  // namespace bf
