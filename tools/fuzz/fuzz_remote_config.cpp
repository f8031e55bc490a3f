// Fuzzes the reader of the remote configuration document (the publisher's apps, the
// advertising pause).
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/device.h"
#include "platform/core/log.h"
#include "services/remote_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (bf::Log::SetLevel("off"), true);
  (void)quiet;
  bf::RemoteConfig::Parse(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
