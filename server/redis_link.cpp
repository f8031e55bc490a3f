/*
 * Publishes each local worker as an expiring Redis key and copies the other servers' keys into the
 * directory. Connect does a first exchange on the caller's thread, Start repeats it on its own
 * thread, and Stop joins that thread before deleting the keys. The connection has no lock: it
 * relies on Connect, the thread and the end of Stop using it one after another. mutex_ covers only
 * stop_.
 */
#include "server/redis_link.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdarg>
#include <memory>
#include <vector>

namespace bf::server {

namespace {
constexpr const char* KEY_PREFIX = "brawlfield:worker:";
// Only a hint to Redis: one SCAN reply may hold more or fewer keys, even none, before the end.
constexpr int SCAN_BATCH = 500;

struct ReplyDeleter {
  void operator()(redisReply* r) const {
    if (r) freeReplyObject(r);
  }
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;
}  // namespace

bool ParseRedisUrl(const std::string& url, std::string& host, int& port) {
  const std::string scheme = "redis://";
  if (url.rfind(scheme, 0) != 0) return false;
  std::string rest = url.substr(scheme.size());
  if (auto slash = rest.find('/'); slash != std::string::npos) rest.resize(slash);
  port = 6379;
  if (auto colon = rest.rfind(':'); colon != std::string::npos) {
    std::string digits = rest.substr(colon + 1);
    // At most five digits keeps stoi from overflowing; 99999 gets through here and fails the range
    // test at the end.
    if (digits.empty() || digits.size() > 5 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
      return false;
    port = std::stoi(digits);
    rest.resize(colon);
  }
  host = rest;
  return !host.empty() && port > 0 && port < 65536;
}

RedisLink::RedisLink(RoomDirectory& directory, std::string publicHost, double keySeconds)
    : directory_(directory), publicHost_(std::move(publicHost)), keySeconds_(std::max(1.0, keySeconds)) {}

RedisLink::~RedisLink() {
  Stop();
  if (redis_) redisFree(redis_);
}

bool RedisLink::Connect(const std::string& url, std::string* error) {
  if (!ParseRedisUrl(url, host_, port_)) {
    if (error) *error = "bad Redis address \"" + url + "\" (expected redis://HOST:PORT)";
    return false;
  }
  if (!Reconnect() || !Sync()) {
    if (error) *error = "Redis at " + host_ + ":" + std::to_string(port_) + " does not answer";
    return false;
  }
  return true;
}

// Leaves redis_ either connected or null, which Command relies on. A failed attempt can still
// return a context holding the error, and that must be freed too. The two seconds limit the
// connecting and, through redisSetTimeout, each later command.
bool RedisLink::Reconnect() {
  if (redis_) redisFree(redis_);
  timeval timeout{2, 0};
  redis_ = redisConnectWithTimeout(host_.c_str(), port_, timeout);
  if (!redis_ || redis_->err) {
    if (redis_) redisFree(redis_);
    redis_ = nullptr;
    return false;
  }
  redisSetTimeout(redis_, timeout);
  return true;
}

// The caller owns the reply. Null means the exchange itself failed, after which hiredis cannot
// reuse the context; an error answered by Redis comes back as a normal reply, so callers check its
// type as well.
redisReply* RedisLink::Command(const char* format, ...) {
  if (!redis_ && !Reconnect()) return nullptr;
  va_list args;
  va_start(args, format);
  void* reply = redisvCommand(redis_, format, args);
  va_end(args);
  if (!reply) {  // the connection broke: a fresh one next time
    redisFree(redis_);
    redis_ = nullptr;
  }
  return static_cast<redisReply*>(reply);
}

bool RedisLink::Sync() {
  long long ttlMs = static_cast<long long>(keySeconds_ * 1000);
  // A copy, so filling in the public host does not touch the directory.
  for (DirectorySource s : directory_.LocalSources()) {
    if (s.address.host.empty()) s.address.host = publicHost_;
    std::string key = KEY_PREFIX + s.id, value = EncodeSource(s);
    // %b takes pointer and length, so zero bytes in the encoded listing survive. Value and
    // lifetime go in one command, so no key is ever left without an expiry.
    Reply r(Command("SET %b %b PX %lld", key.data(), key.size(), value.data(), value.size(), ttlMs));
    if (!r || r->type == REDIS_REPLY_ERROR) return false;
  }
  // Every other server's workers: their keys, then their listings.
  std::string own = KEY_PREFIX + directory_.serverId() + "/";
  std::vector<std::string> keys;
  std::string cursor = "0";
  do {
    Reply r(Command("SCAN %s MATCH %s* COUNT %d", cursor.c_str(), KEY_PREFIX, SCAN_BATCH));
    if (!r || r->type != REDIS_REPLY_ARRAY || r->elements != 2) return false;
    // Copied because the reply is freed at the end of each pass, before the loop condition reads
    // the cursor.
    cursor.assign(r->element[0]->str, r->element[0]->len);
    const redisReply* found = r->element[1];
    for (size_t i = 0; i < found->elements; ++i) {
      std::string key(found->element[i]->str, found->element[i]->len);
      // The slash at the end of `own` matters: without it, server "a1" would also skip the keys of
      // "a10".
      if (key.rfind(own, 0) != 0) keys.push_back(std::move(key));
    }
  } while (cursor != "0");
  // SCAN may return a key twice. Sorting also gives the listings a steady order, which
  // ReplaceRemote needs as it compares them position by position.
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  std::vector<DirectorySource> remote;
  for (const std::string& key : keys) {
    Reply r(Command("GET %b", key.data(), key.size()));
    if (!r) return false;
    if (r->type != REDIS_REPLY_STRING) continue;  // expired meanwhile
    DirectorySource s;
    if (DecodeSource(std::string_view(r->str, r->len), s))
      remote.push_back(std::move(s));
    else
      spdlog::warn("[server] Redis key {} holds no worker listing; ignored", key);
  }
  // Reached only when every read succeeded; after a failure the directory keeps the listings of
  // the last full exchange.
  directory_.ReplaceRemote(std::move(remote));
  return true;
}

void RedisLink::Start() {
  if (thread_.joinable()) return;
  stop_ = false;
  thread_ = std::thread([this] { Loop(); });
}

// Exchanges at least once a second: a lifetime of 15 s still gives 1 s, one of 1.5 s gives 0.5 s.
// The lock is released during Sync, so Stop can set stop_ while Redis is slow, though its join
// still waits for that exchange.
void RedisLink::Loop() {
  // Renewed three times per key lifetime: one lost exchange never lets a live server expire.
  auto interval = std::chrono::duration<double>(std::min(1.0, keySeconds_ / 3));
  std::unique_lock lock(mutex_);
  while (!stop_) {
    lock.unlock();
    bool ok = Sync();
    if (!ok && !warned_) spdlog::warn("[server] Redis at {}:{} does not answer; retrying", host_, port_);
    if (ok && warned_) spdlog::info("[server] Redis at {}:{} answers again", host_, port_);
    warned_ = !ok;
    lock.lock();
    // Tests stop_ before sleeping, so a Stop that came during Sync is not slept through.
    wake_.wait_for(lock, interval, [this] { return stop_; });
  }
}

void RedisLink::Stop() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (!thread_.joinable()) return;
  thread_.join();
  for (const DirectorySource& s : directory_.LocalSources()) {
    std::string key = KEY_PREFIX + s.id;
    // The result is ignored: a key that could not be deleted expires by itself.
    Reply r(Command("DEL %b", key.data(), key.size()));
  }
}

}  // namespace bf::server
