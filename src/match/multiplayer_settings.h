// How this device reaches the multiplayer service: the application id (installed by the boot
// from the remote parameters), the server address (empty: the embedded server on this
// machine) and the game version number the service matches players on.
#pragma once

#include "platform/core/device.h"
#include "platform/net/network_client.h"

namespace bf {

struct MultiplayerSettings {
  static constexpr int DEFAULT_NETWORK_GAME_VERSION = 1;

  // appId, serverAddress ("host:port"), keep-alive; appVersion is filled in at connection.
  ConnectSettings connect;
  int networkGameVersion = DEFAULT_NETWORK_GAME_VERSION;

  static MultiplayerSettings& Current() { return Device::Current().Get<MultiplayerSettings>(); }
};

}  // namespace bf
