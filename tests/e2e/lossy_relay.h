// A UDP relay on loopback that loses datagrams at random, both ways: the games talk to its
// address and it forwards to the server, each game through a socket of its own, so the server
// still tells the games apart. Runs on its own thread until destroyed.
#pragma once

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <thread>

namespace bf::test {

class LossyRelay {
 public:
  // Forwards to 127.0.0.1:`serverPort`, dropping each datagram with probability `loss`.
  LossyRelay(uint16_t serverPort, double loss, uint32_t seed);
  ~LossyRelay();
  LossyRelay(const LossyRelay&) = delete;
  LossyRelay& operator=(const LossyRelay&) = delete;

  // "127.0.0.1:PORT" for the games; empty when the relay could not open its socket.
  std::string address() const;
  uint64_t forwarded() const { return forwarded_; }
  uint64_t dropped() const { return dropped_; }

 private:
  void Run();
  int BackSocketFor(const sockaddr_in& game);
  bool Lose();

  uint16_t serverPort_;
  double loss_;
  std::mt19937 random_;
  int front_ = -1;
  uint16_t frontPort_ = 0;
  std::map<uint64_t, int> backs_;  // game address -> its socket towards the server
  std::map<int, sockaddr_in> gameOf_;
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> forwarded_{0}, dropped_{0};
  std::thread thread_;
};

}  // namespace bf::test
