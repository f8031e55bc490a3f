// Settings of the remote database client for the current device: the default database host
// and the secret the token generator signs with. The secret is never logged.
#pragma once

#include <string>

#include "platform/core/device.h"

namespace bf {

struct FirebaseSettings {
  // Host name (and port) of the default database. Without a scheme requests use https; a
  // host given as "http://127.0.0.1:8080" is reached over plain http (local servers, tests).
  std::string defaultHost;
  std::string tokenSecret;

  static FirebaseSettings& Current() { return Device::Current().Get<FirebaseSettings>(); }
};

}  // namespace bf
