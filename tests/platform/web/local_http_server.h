// A small HTTP/1.1 server on 127.0.0.1 for tests: records every request and answers through a
// handler, which can also delay, trickle, hang or drop the answer. One thread per connection;
// everything stops when the server goes.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace bf::test {

// One request as received. Headers keep their order, spelling and duplicates; lookups ignore case.
struct HttpRecord {
  std::string method, target, body;
  std::vector<std::pair<std::string, std::string>> headers;
  // Gives the first match, or an empty string for a missing header as well as an empty one;
  // HasHeader tells them apart.
  std::string Header(const std::string& name) const {
    for (auto& [n, v] : headers)
      if (Lower(n) == Lower(name)) return v;
    return "";
  }
  bool HasHeader(const std::string& name) const {
    return std::any_of(headers.begin(), headers.end(),
                       [&](auto& h) { return Lower(h.first) == Lower(name); });
  }
  static std::string Lower(std::string s) {
    // The cast matters because std::tolower is undefined for negative char values.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }
};

struct HttpReply {
  // Hang sends nothing and holds the connection until the client closes it or the server stops.
  // Drop closes it without a byte. delayMs applies to all three modes.
  enum class Mode { Answer, Hang, Drop };
  int status = 200;
  std::string reason = "OK";
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  Mode mode = Mode::Answer;
  int delayMs = 0;       // before answering
  int chunks = 1;        // the body goes out in this many pieces ...
  int chunkPauseMs = 0;  // ... with this pause between them
};

// The acceptor and connection threads share the handler, the records and the thread list under
// mutex_. The handler runs on connection threads without that lock, possibly several at once, so
// it must guard its own state but may call back into the server.
class LocalHttpServer {
 public:
  using Handler = std::function<HttpReply(const HttpRecord&)>;

  explicit LocalHttpServer(Handler handler = [](const HttpRecord&) { return HttpReply{.body = "ok"}; })
      : handler_(std::move(handler)) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is left at 0, so the system picks a free one, which getsockname then reads back.
    bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(listener_, 64);
    socklen_t len = sizeof addr;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
  }
  // The acceptor is joined first so that no connection can be added afterwards. The threads are
  // joined outside the lock because Serve needs mutex_ to finish. A running delayMs is slept out
  // in full, so it holds up the destructor.
  ~LocalHttpServer() {
    stop_ = true;
    acceptor_.join();
    close(listener_);
    std::vector<std::thread> threads;
    {
      std::lock_guard lock(mutex_);
      threads.swap(connections_);
    }
    for (auto& t : threads) t.join();
  }

  int port() const { return port_; }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string url(const std::string& target = "/") const { return "http://" + host() + target; }
  void SetHandler(Handler h) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(h);
  }
  std::vector<HttpRecord> requests() const {
    std::lock_guard lock(mutex_);
    return records_;
  }
  // Counts all requests since the start, not since the call. A request counts once it is fully
  // read, before its handler runs, so the answer may still be pending.
  bool WaitForRequests(size_t n, double seconds = 10) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(seconds),
                             [&] { return records_.size() >= n; });
  }
  // Connections the client closed while the server was still holding them open.
  int closedByClient() const { return closedByClient_; }
  int maxConcurrent() const { return maxConcurrent_; }

 private:
  void AcceptLoop() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      // The 50 ms timeout lets the loop notice stop_; a plain blocking accept could wait forever.
      if (poll(&p, 1, 50) <= 0) continue;
      int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      std::lock_guard lock(mutex_);
      connections_.emplace_back([this, fd] { Serve(fd); });
    }
  }

  // Waits until the socket is readable; false on stop or timeout.
  bool WaitReadable(int fd, int totalMs) {
    // Sliced into 50 ms waits for the same reason. A closed connection also counts as readable,
    // and the recv that follows reports it.
    for (int waited = 0; waited < totalMs && !stop_; waited += 50) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 50) > 0) return true;
    }
    return false;
  }

  // Returns false when the client closes, stays silent for ten seconds or sends headers beyond the
  // size limit; such a request is never recorded.
  bool ReadRequest(int fd, HttpRecord& rec) {
    std::string data;
    char buf[8192];
    size_t headerEnd;
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
      if (data.size() > (64u << 10) || !WaitReadable(fd, 10000)) return false;
      ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return false;
      data.append(buf, static_cast<size_t>(n));
    }
    std::string head = data.substr(0, headerEnd);
    size_t lineEnd = head.find("\r\n");
    std::string requestLine = head.substr(0, lineEnd);
    size_t s1 = requestLine.find(' '), s2 = requestLine.rfind(' ');
    rec.method = requestLine.substr(0, s1);
    // In "POST /a?b=1 HTTP/1.1" the spaces are at 4 and 11, so the target is the 6 characters from
    // 5.
    rec.target = requestLine.substr(s1 + 1, s2 - s1 - 1);
    // `pos` stands on the line break before each header, hence the + 2. The last header has no
    // break after it, and `next` then ends the loop.
    for (size_t pos = lineEnd; pos != std::string::npos && pos < head.size();) {
      size_t next = head.find("\r\n", pos + 2);
      std::string line = head.substr(pos + 2, next == std::string::npos ? std::string::npos : next - pos - 2);
      if (size_t colon = line.find(':'); colon != std::string::npos) {
        size_t v = line.find_first_not_of(' ', colon + 1);
        rec.headers.emplace_back(line.substr(0, colon), v == std::string::npos ? "" : line.substr(v));
      }
      pos = next;
    }
    size_t length = rec.HasHeader("Content-Length") ? std::stoul(rec.Header("Content-Length")) : 0;
    // Part of the body may have arrived with the headers, so reading goes on from there.
    rec.body = data.substr(headerEnd + 4);
    while (rec.body.size() < length && rec.body.size() < (32u << 20)) {
      if (!WaitReadable(fd, 10000)) return false;
      ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return false;
      rec.body.append(buf, static_cast<size_t>(n));
    }
    return true;
  }

  void SendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      // send may take just part of the bytes. MSG_NOSIGNAL turns a closed connection into an error
      // instead of a signal that would end the test process.
      ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
  }

  void Answer(int fd, const HttpReply& r) {
    std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " + r.reason + "\r\n";
    // A Content-Length set by the handler replaces the computed one, so a test can announce a
    // length that differs from the body.
    bool hasLength = std::any_of(r.headers.begin(), r.headers.end(),
                                 [](auto& h) { return HttpRecord::Lower(h.first) == "content-length"; });
    for (auto& [n, v] : r.headers) head += n + ": " + v + "\r\n";
    if (!hasLength) head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
    SendAll(fd, head + "Connection: close\r\n\r\n");
    // Rounds up: 10 bytes in 3 chunks go out as 4, 4 and 2. These are plain pieces, not HTTP
    // chunked encoding.
    size_t piece =
        (r.body.size() + static_cast<size_t>(r.chunks) - 1) / static_cast<size_t>(std::max(1, r.chunks));
    for (size_t at = 0; at < r.body.size() && !stop_; at += piece) {
      if (at > 0) std::this_thread::sleep_for(std::chrono::milliseconds(r.chunkPauseMs));
      SendAll(fd, r.body.substr(at, piece));
    }
  }

  void Hang(int fd) {
    while (!stop_) {
      if (!WaitReadable(fd, 100)) continue;
      char c;
      // Bytes the client still sends are read and thrown away; 0 or an error means it has gone.
      if (recv(fd, &c, 1, 0) <= 0) {
        ++closedByClient_;
        return;
      }
    }
  }

  void Serve(int fd) {
    int now = ++concurrent_;
    // Raises the maximum without a lock: a failed exchange reloads `seen`, and the loop ends once
    // the value is stored or another thread has stored one at least as high.
    for (int seen = maxConcurrent_; now > seen && !maxConcurrent_.compare_exchange_weak(seen, now);) {
    }
    HttpRecord rec;
    if (ReadRequest(fd, rec)) {
      Handler handler;
      {
        std::lock_guard lock(mutex_);
        records_.push_back(rec);
        // Copied so that the handler runs without the lock: a slow one does not block other
        // connections, and SetHandler affects just later requests.
        handler = handler_;
      }
      changed_.notify_all();
      HttpReply reply = handler(rec);
      if (reply.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
      if (reply.mode == HttpReply::Mode::Answer) {
        // Done with the request before the client can see the answer and send its next one.
        --concurrent_;
        Answer(fd, reply);
        close(fd);
        return;
      }
      if (reply.mode == HttpReply::Mode::Hang) Hang(fd);
    }
    --concurrent_;
    close(fd);
  }

  Handler handler_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> closedByClient_{0}, concurrent_{0}, maxConcurrent_{0};
  std::thread acceptor_;
  mutable std::mutex mutex_;
  // Mutable, like the mutex, because const methods lock and wait on them.
  mutable std::condition_variable changed_;
  std::vector<std::thread> connections_;
  std::vector<HttpRecord> records_;
};

}  // namespace bf::test
