/*
 * Passes datagrams between the games and one server and drops a random share of them. A datagram
 * reaching the front socket goes to the server through the sender's own back socket, and a reply
 * arriving there goes back to the game recorded for that socket. While the relay thread runs, only
 * it touches the maps and the random generator, so they need no lock; the stop flag and the
 * counters are atomic because other threads use them.
 */
#include "e2e/lossy_relay.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace bf::test {

namespace {

sockaddr_in Loopback(uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  return a;
}

// Port 0 lets the system pick a free port. The socket is non-blocking because Run() reads until
// nothing is left.
int OpenSocket() {
  int s = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
  sockaddr_in any = Loopback(0);
  if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0) {
    close(s);
    return -1;
  }
  return s;
}

// The 32-bit address sits above the 16-bit port, so two different senders never share a key.
uint64_t Key(const sockaddr_in& a) { return (uint64_t(a.sin_addr.s_addr) << 16) | a.sin_port; }

}  // namespace

LossyRelay::LossyRelay(uint16_t serverPort, double loss, uint32_t seed)
    : serverPort_(serverPort), loss_(loss), random_(seed) {
  front_ = OpenSocket();
  if (front_ < 0) return;
  sockaddr_in bound{};
  socklen_t len = sizeof bound;
  // Port 0 was asked for, so the real port is known only after the bind.
  getsockname(front_, reinterpret_cast<sockaddr*>(&bound), &len);
  frontPort_ = ntohs(bound.sin_port);
  thread_ = std::thread([this] { Run(); });
}

LossyRelay::~LossyRelay() {
  stop_ = true;
  // Join before closing: Run() would otherwise poll descriptors that are closed or already reused.
  // An idle poll wakes within 20 ms and sees the flag.
  if (thread_.joinable()) thread_.join();
  for (auto& [key, s] : backs_) close(s);
  if (front_ >= 0) close(front_);
}

std::string LossyRelay::address() const {
  return front_ < 0 ? "" : "127.0.0.1:" + std::to_string(frontPort_);
}

bool LossyRelay::Lose() {
  bool lost = std::uniform_real_distribution<double>(0, 1)(random_) < loss_;
  // Counts the decision, not the result of the sendto that follows.
  ++(lost ? dropped_ : forwarded_);
  return lost;
}

int LossyRelay::BackSocketFor(const sockaddr_in& game) {
  auto it = backs_.find(Key(game));
  if (it != backs_.end()) return it->second;
  int s = OpenSocket();
  if (s < 0) return -1;
  backs_[Key(game)] = s;
  gameOf_[s] = game;
  return s;
}

void LossyRelay::Run() {
  const sockaddr_in server = Loopback(serverPort_);
  std::vector<uint8_t> buffer(65536);
  while (!stop_) {
    // Rebuilt each round, because BackSocketFor() may have added a socket for a new game.
    std::vector<pollfd> fds{{front_, POLLIN, 0}};
    for (auto& [s, game] : gameOf_) fds.push_back({s, POLLIN, 0});
    if (poll(fds.data(), fds.size(), 20) <= 0) continue;
    for (const pollfd& p : fds) {
      if (!(p.revents & POLLIN)) continue;
      sockaddr_in from{};
      socklen_t len = sizeof from;
      ssize_t n;
      // An empty datagram gives 0 and is still passed on; only a negative result ends the loop.
      while ((n = recvfrom(p.fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from),
                           &len)) >= 0) {
        if (p.fd == front_) {
          int back = BackSocketFor(from);
          if (back >= 0 && !Lose())
            sendto(back, buffer.data(), n, 0, reinterpret_cast<const sockaddr*>(&server), sizeof server);
        } else if (!Lose()) {
          const sockaddr_in& game = gameOf_[p.fd];
          sendto(front_, buffer.data(), n, 0, reinterpret_cast<const sockaddr*>(&game), sizeof game);
        }
        // recvfrom overwrites len with the size of the sender's address, so it is reset for the
        // next call.
        len = sizeof from;
      }
    }
  }
}

}  // namespace bf::test
