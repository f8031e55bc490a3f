// The server's batched socket layer: datagrams queued until a flush leave intact and in order,
// arrivals read many at a time are handed to ENet one by one (oversized junk skipped), a wait
// never sleeps on what was already read, and ENet hosts speaking through it deliver everything.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "server/datagram_batch.h"
#include "server/enet_socket_batching.h"
#include "server/server_runner.h"
#include "server/status_page.h"

namespace bf::server {
namespace {

// Exercises the batched socket layer over loopback UDP, from the bottom up. The first tests drive
// a DatagramBatch directly, with plain UdpSocket objects as the far end. The next ones go through
// ENet's socket functions and then through whole ENet hosts, where this clock reading sets the
// deadline. The last one feeds fixed figures to the status page and looks for them in its text.
double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A non-blocking UDP socket bound to a free loopback port.
struct UdpSocket {
  int fd = -1;
  sockaddr_in address{};
  UdpSocket() {
    fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still zero here, which lets the kernel choose a free one. getsockname then
    // writes the chosen port back, so `address` is what other sockets can send to.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t len = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &len);
    int bytes = 8 << 20;  // room for a full batch of small datagrams
    // The FORCE option may exceed the system's limit but needs privilege; without it the plain
    // option is used, which the kernel caps.
    if (setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) != 0)
      setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
  }
  ~UdpSocket() { close(fd); }
  void SendTo(const sockaddr_in& to, const std::string& bytes) const {
    sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  }
  // The next datagram waiting, or "" (nothing waits).
  std::string Read() const {
    // Larger than any UDP payload, so a datagram is never cut short here.
    std::vector<char> buffer(65536);
    ssize_t n = recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
    // An empty datagram and a failed read both come back as "", so the tests send only datagrams
    // with content.
    return n > 0 ? std::string(buffer.data(), static_cast<size_t>(n)) : std::string();
  }
};

TEST(DatagramBatch, QueuedDatagramsLeaveTogetherIntactAndInOrder) {
  UdpSocket from, to;
  DatagramBatch batch(from.fd);
  // The second entry has an empty head, so a zero-length part must add nothing and must not end
  // the datagram early.
  const std::vector<std::pair<std::string, std::string>> datagrams = {
      {"header", "payload one"}, {"", "x"}, {"two parts ", std::string(1300, 'z')}};
  for (const auto& [head, tail] : datagrams) {
    iovec parts[2] = {{const_cast<char*>(head.data()), head.size()},
                      {const_cast<char*>(tail.data()), tail.size()}};
    // Queue reports the full size of the parts although nothing has left yet, as a direct send
    // would: 6 + 11 = 17 for the first entry.
    EXPECT_EQ(batch.Queue(&to.address, parts, 2), static_cast<ssize_t>(head.size() + tail.size()));
  }
  EXPECT_EQ(to.Read(), "") << "nothing leaves before the flush";
  batch.SendQueued();
  for (const auto& [head, tail] : datagrams) EXPECT_EQ(to.Read(), head + tail);
  EXPECT_EQ(to.Read(), "");
  const DatagramBatchStats s = batch.stats();
  EXPECT_EQ(s.sent, 3u);
  EXPECT_EQ(s.sendCalls, 1u);
  EXPECT_FALSE(batch.HasQueued());
}

TEST(DatagramBatch, FullQueueSendsBeforeTakingMore) {
  UdpSocket from, to;
  DatagramBatch batch(from.fd);
  // Three more than the queue holds, so Queue itself has to send a full load along the way.
  const size_t total = DatagramBatch::SEND_SLOTS + 3;
  for (size_t i = 0; i < total; ++i) {
    // `text` is gone after each pass while its datagram may still be queued, so the numbers read
    // at the end are right only if Queue keeps its own copy of the bytes.
    std::string text = std::to_string(i);
    iovec part{text.data(), text.size()};
    batch.Queue(&to.address, &part, 1);
  }
  // Only the full load has been sent; the last three still wait for the explicit flush.
  EXPECT_EQ(batch.stats().sent, DatagramBatch::SEND_SLOTS);
  batch.SendQueued();
  for (size_t i = 0; i < total; ++i) ASSERT_EQ(to.Read(), std::to_string(i));
}

TEST(DatagramBatch, ArrivalsComeOneByOneWithTheirSenderAndOversizedJunkIsSkipped) {
  UdpSocket server, player, flooder;
  player.SendTo(server.address, "first");
  flooder.SendTo(server.address, std::string(DatagramBatch::MAX_DATAGRAM + 900, 'j'));
  player.SendTo(server.address, "second");
  flooder.SendTo(server.address, std::string(200, 'k'));  // fits the batch, not the caller's buffer

  DatagramBatch batch(server.fd);
  char buffer[128];
  iovec into{buffer, sizeof buffer};
  sockaddr_in sender{};
  ssize_t n = batch.Next(&sender, &into, 1);
  ASSERT_EQ(std::string(buffer, static_cast<size_t>(n)), "first");
  EXPECT_EQ(sender.sin_port, player.address.sin_port);
  EXPECT_TRUE(batch.HasArrivals()) << "the rest was read in the same call";
  // The oversized datagram lay between these two. Next passes over it within the call instead of
  // returning it cut short or reporting that nothing is left.
  n = batch.Next(&sender, &into, 1);
  ASSERT_EQ(std::string(buffer, static_cast<size_t>(n)), "second");
  // The 200-byte datagram does not fit the 128-byte buffer, so it is dropped as well and the
  // result is 0, the same as when nothing waits.
  EXPECT_EQ(batch.Next(&sender, &into, 1), 0);
  const DatagramBatchStats s = batch.stats();
  // Dropped datagrams count as received too: two delivered and two oversized make four.
  EXPECT_EQ(s.received, 4u);
  EXPECT_EQ(s.oversized, 2u);
  EXPECT_LE(s.receiveCalls, 2u);
}

// ENet's own calls, as its hosts make them, reach the batched layer.
TEST(EnetSocketBatching, WaitSendsWhatIsQueuedAndDoesNotSleepOnWhatWasRead) {
  ASSERT_EQ(enet_initialize(), 0);
  ENetAddress bindTo{};
  enet_address_set_host_ip(&bindTo, "127.0.0.1");
  ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  ASSERT_EQ(enet_socket_bind(s, &bindTo), 0);
  enet_socket_set_option(s, ENET_SOCKOPT_NONBLOCK, 1);
  ENetAddress bound{};
  enet_socket_get_address(s, &bound);
  UdpSocket peer;

  // ENet keeps the host in network byte order but the port in the machine's own order, so only the
  // port is converted.
  ENetAddress peerAddress{peer.address.sin_addr.s_addr, ntohs(peer.address.sin_port)};
  std::string hello = "hello";
  ENetBuffer out{hello.data(), hello.size()};
  EXPECT_EQ(enet_socket_send(s, &peerAddress, &out, 1), 5);
  EXPECT_EQ(peer.Read(), "");
  // The field goes in as what to wait for and comes back as what happened, so it has to be set
  // again before each wait.
  enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
  enet_socket_wait(s, &condition, 0);
  EXPECT_EQ(peer.Read(), "hello") << "a wait sends what is queued first";

  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = bound.host;
  to.sin_port = htons(bound.port);
  for (const char* text : {"a", "b", "c"}) peer.SendTo(to, text);
  char buffer[64];
  ENetBuffer in{buffer, sizeof buffer};
  ENetAddress from{};
  // Taking "a" also reads "b" and "c" into the batch, which sets up the waits below.
  ASSERT_EQ(enet_socket_receive(s, &from, &in, 1), 1);
  EXPECT_EQ(buffer[0], 'a');
  EXPECT_EQ(from.port, ntohs(peer.address.sin_port));
  // The kernel's queue is empty now; the two read along must still count as arrived.
  ENetSocketSet set;
  ENET_SOCKETSET_EMPTY(set);
  ENET_SOCKETSET_ADD(set, s);
  // With the kernel's queue empty, a plain select would sleep the whole 5000 ms and return 0. The
  // answer 1 has to come from the datagrams already read.
  EXPECT_EQ(enet_socketset_select(s, &set, nullptr, 5000), 1);
  EXPECT_TRUE(ENET_SOCKETSET_CHECK(set, s));
  condition = ENET_SOCKET_WAIT_RECEIVE;
  EXPECT_EQ(enet_socket_wait(s, &condition, 5000), 0);
  EXPECT_EQ(condition, static_cast<enet_uint32>(ENET_SOCKET_WAIT_RECEIVE));
  std::string rest;
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(enet_socket_receive(s, &from, &in, 1), 1);
    rest += buffer[0];
  }
  EXPECT_EQ(rest, "bc");
  EXPECT_EQ(enet_socket_receive(s, &from, &in, 1), 0);
  enet_socket_destroy(s);
}

// A server host and many clients talk through the batched layer: every reliable message comes
// back in order, and the server's datagrams leave many to a call.
TEST(EnetSocketBatching, HostsDeliverEverythingThroughBatches) {
  ASSERT_EQ(enet_initialize(), 0);
  // Echoes would arrive without batching too, so the send figures at the end mean something only
  // if it is on.
  ASSERT_TRUE(EnetSocketBatchingEnabled());
  constexpr int CLIENTS = 24, MESSAGES = 40;
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  ENetHost* server = enet_host_create(&address, CLIENTS + 1, 2, 0, 0);
  ASSERT_NE(server, nullptr);
  // The host was created with port 0; this reads back the port it was given, which the clients
  // need in order to connect.
  enet_socket_get_address(server->socket, &address);
  // The figures are not tied to one host, so the checks at the end use only what was added after
  // this point.
  const DatagramBatchStats before = EnetSocketBatchStats();

  struct Client {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool connected = false;
    int sent = 0;
    std::vector<std::string> echoes;
  };
  std::vector<Client> clients(CLIENTS);
  for (Client& c : clients) {
    c.host = enet_host_create(nullptr, 1, 2, 0, 0);
    c.peer = enet_host_connect(c.host, &address, 2, 0);
  }
  auto done = [&] {
    for (const Client& c : clients)
      if (static_cast<int>(c.echoes.size()) < MESSAGES) return false;
    return true;
  };
  // If messages stop coming through, the loop ends after 20 seconds and the checks below fail,
  // rather than the test hanging.
  const double end = Now() + 20;
  while (!done() && Now() < end) {
    ENetEvent ev;
    while (enet_host_service(server, &ev, 0) > 0) {
      if (ev.type != ENET_EVENT_TYPE_RECEIVE) continue;
      if (ev.channelID == 0) {  // echo reliable messages; drop the unreliable filler
        enet_peer_send(ev.peer, 0,
                       enet_packet_create(ev.packet->data, ev.packet->dataLength, ENET_PACKET_FLAG_RELIABLE));
      }
      // A received packet belongs to the receiver. The echo above copied its bytes, so it can be
      // destroyed now.
      enet_packet_destroy(ev.packet);
    }
    enet_host_flush(server);
    for (int i = 0; i < CLIENTS; ++i) {
      Client& c = clients[i];
      while (enet_host_service(c.host, &ev, 0) > 0) {
        if (ev.type == ENET_EVENT_TYPE_CONNECT) c.connected = true;
        if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
          c.echoes.emplace_back(reinterpret_cast<char*>(ev.packet->data), ev.packet->dataLength);
          enet_packet_destroy(ev.packet);
        }
      }
      // One message per client in each pass, and none before the connection is up, spreads the
      // traffic over many service calls.
      if (c.connected && c.sent < MESSAGES) {
        // The text carries the client and the message number, such as "3:0", so an echo sent to
        // the wrong client or out of order shows up.
        std::string text = std::to_string(i) + ":" + std::to_string(c.sent++);
        enet_peer_send(c.peer, 0, enet_packet_create(text.data(), text.size(), ENET_PACKET_FLAG_RELIABLE));
        std::string filler(100, 'f');
        enet_peer_send(c.peer, 1, enet_packet_create(filler.data(), filler.size(), 0));
      }
      enet_host_flush(c.host);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (int i = 0; i < CLIENTS; ++i) {
    // An ASSERT, because the loop below indexes `echoes` up to MESSAGES.
    ASSERT_EQ(clients[i].echoes.size(), static_cast<size_t>(MESSAGES)) << "client " << i;
    for (int m = 0; m < MESSAGES; ++m)
      EXPECT_EQ(clients[i].echoes[m], std::to_string(i) + ":" + std::to_string(m));
  }
  for (Client& c : clients) enet_host_destroy(c.host);
  enet_host_destroy(server);
  const DatagramBatchStats after = EnetSocketBatchStats();
  const uint64_t sent = after.sent - before.sent, calls = after.sendCalls - before.sendCalls;
  EXPECT_EQ(after.sendLost, before.sendLost);
  // More than two datagrams per call on average: 480 datagrams would have to leave in fewer than
  // 240 calls.
  EXPECT_GT(sent, 2 * calls) << "the server's " << CLIENTS << " peers share its send calls";
}

// Operators see how many datagrams went per system call.
TEST(EnetSocketBatching, StatusPageShowsTheSocketFigures) {
  RunnerOptions o;
  o.enet.bindAddress = "127.0.0.1";
  o.config.log = [](int, const std::string&) {};
  // Fixed figures take the place of real traffic. `sendLost` is not set, so only the type line of
  // its metric is looked for.
  o.socketStats = [] {
    DatagramBatchStats s;
    s.sent = 900, s.sendCalls = 3, s.received = 50, s.receiveCalls = 10, s.oversized = 2;
    return s;
  };
  ServerRunner runner;
  std::string error;
  ASSERT_TRUE(runner.Open(o, &error)) << error;
  StatusPage page(runner);
  const std::string metrics = page.Metrics();
  for (const char* line :
       {"brawlfield_datagrams_out_total 900\n", "brawlfield_datagram_send_calls_total 3\n",
        "brawlfield_datagrams_in_total 50\n", "brawlfield_datagram_receive_calls_total 10\n",
        "brawlfield_datagrams_oversized_total 2\n", "# TYPE brawlfield_datagrams_lost_total counter\n"})
    EXPECT_NE(metrics.find(line), std::string::npos) << line << metrics;
  // Datagrams per call, out and in: 900 / 3 = 300.0 and 50 / 10 = 5.0.
  EXPECT_NE(page.Page().find("300.0 / 5.0"), std::string::npos);
}

}  // namespace
}  // namespace bf::server
