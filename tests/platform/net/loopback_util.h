// Helpers of the tests on real sockets: loopback ports, devices ticked in real time, and
// processes started and awaited with a bound.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/device.h"
#include "platform/net/network.h"

extern char** environ;

namespace bf {

inline double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

inline bool TickUntil(std::vector<Device*> devices, const std::function<bool()>& done, double seconds = 5.0) {
  double end = Now() + seconds;
  while (Now() < end) {
    for (Device* d : devices) d->Tick();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

inline ConnectSettings Loopback(uint16_t port) {
  ConnectSettings s;
  s.appId = "brawlfield-test";
  s.appVersion = "v1";
  s.serverAddress = "127.0.0.1:" + std::to_string(port);
  return s;
}

// A port nobody listens on right now (SOCK_DGRAM or SOCK_STREAM).
inline uint16_t FreePort(int type) {
  int fd = socket(AF_INET, type, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}
inline uint16_t FreeUdpPort() { return FreePort(SOCK_DGRAM); }

inline pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

// The exit code, or -1 (killed by a signal) / -2 (still running after `seconds`: killed).
inline int WaitExit(pid_t pid, double seconds) {
  double end = Now() + seconds;
  while (Now() < end) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -2;
}

}  // namespace bf
