// Fuzzes the codec and every message decoder on the packets a client receives, through the
// message table the client and the server dispatch with.
#include <cstddef>
#include <cstdint>

#include "platform/net/wire/wire_messages.h"

using namespace bf::net;

namespace {
void DecodeAny(MsgType type, std::span<const uint8_t> p) {
  auto ignore = [](const auto&) {};
  if (ServerMessages::Decode(type, p, ignore) != DecodeResult::Unknown) return;
  if (ClientMessages::Decode(type, p, ignore) != DecodeResult::Unknown) return;
  WireReader r(p);
  r.Values();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> in(data, size);
  ForEachMessage(in, DecodeAny);
  // The same bytes as a message payload of each type, and as stream packets.
  if (size > 0) DecodeAny(static_cast<MsgType>(data[0]), in.subspan(1));
  double ts = 0;
  ForEachStreamDown(in, ts, [](const StreamEntry&) {});
  ForEachStreamUp(in, [](const StreamEntry&) {});
  return 0;
}
