// Fuzzes the room server with what one hostile peer sends, next to a well-behaved one that
// owns a spawned object; the input is split into packets on both channels.
#include <cstddef>
#include <cstdint>

#include "platform/net/wire/memory_transport.h"
#include "server/room_server.h"

using namespace bf::net;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryNetwork net;
  auto transport = net.Listen("s");
  bf::server::ServerConfig config;
  config.log = [](int, const std::string&) {};
  bf::server::RoomServer server(*transport, config, [&] { return net.now(); });
  auto good = net.Connect("s");
  auto bad = net.Connect("s");
  auto step = [&] {
    net.Advance(0.01);
    server.Tick();
    good->Poll([](const NetEvent&) {});
    bad->Poll([](const NetEvent&) {});
  };
  step();
  for (ClientTransport* c : {good.get(), bad.get()}) {
    Bytes p;
    HelloMsg hello;
    hello.appId = "fuzz";
    AppendMessage(p, hello);
    AppendMessage(p, JoinRoomMsg{"r", ""});
    if (c == good.get()) {
      p.clear();
      AppendMessage(p, hello);
      CreateRoomMsg create;
      create.name = "r";
      AppendMessage(p, create);
    }
    c->Send(Channel::Reliable, p);
    step();
  }
  Bytes spawn;
  InstantiateMsg m;
  m.templateName = "T";
  m.viewIds = {1001};
  AppendMessage(spawn, m);
  good->Send(Channel::Reliable, spawn);
  step();
  // Packets: [length byte][channel bit in the top][bytes...]
  size_t i = 0;
  while (i < size) {
    size_t n = data[i] & 0x7f;
    Channel ch = (data[i] & 0x80) ? Channel::Stream : Channel::Reliable;
    ++i;
    n = std::min(n, size - i);
    Bytes packet;
    if (ch == Channel::Reliable) packet.push_back(PROTOCOL_VERSION);
    packet.insert(packet.end(), data + i, data + i + n);
    bad->Send(ch, packet);
    i += n;
    step();
  }
  step();
  return 0;
}
