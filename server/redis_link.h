// Shares this server's workers (address, load, rooms) with the other servers of one Redis and
// reads theirs into the RoomDirectory. Every worker's listing is a key that expires unless
// renewed, so a server that dies drops out of every lobby after the key lifetime. Runs on its
// own thread: Redis never holds up a tick.
#pragma once

#include <hiredis/hiredis.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "server/room_directory.h"

namespace bf::server {

class RedisLink {
 public:
  RedisLink(RoomDirectory& directory, std::string publicHost, double keySeconds);
  ~RedisLink();
  RedisLink(const RedisLink&) = delete;
  RedisLink& operator=(const RedisLink&) = delete;

  // "redis://HOST:PORT"; false (with `error`) when it is malformed or Redis does not answer.
  bool Connect(const std::string& url, std::string* error);
  void Start();
  // Stops and removes this server's keys: the others drop it at once.
  void Stop();
  // One exchange: publish ours, read theirs. False when Redis failed (tried again later).
  bool Sync();

 private:
  bool Reconnect();
  redisReply* Command(const char* format, ...);
  void Loop();

  RoomDirectory& directory_;
  std::string publicHost_;
  double keySeconds_;
  std::string host_;
  int port_ = 6379;
  redisContext* redis_ = nullptr;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool warned_ = false;
};

// Splits "redis://HOST:PORT" (the port is optional); false when it is not that.
bool ParseRedisUrl(const std::string& url, std::string& host, int& port);

}  // namespace bf::server
