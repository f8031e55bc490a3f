/*
 * Answers HTTP requests on a loopback socket with nodes of a JSON document held in memory. Open
 * loads the document, binds the socket and only then starts the thread, which takes one connection
 * at a time: ReadHead collects the request head, Respond turns its first line into a status and
 * body, and SendAll writes them back. The tree does not change while the thread runs, so it is
 * read without a lock.
 */
#include "brawlfield/local_database.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

namespace bf::app {

namespace {

constexpr size_t MAX_REQUEST_HEAD = 8 * 1024;
constexpr int READ_TIMEOUT_MS = 2000;

const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 404:
      return "Not Found";
    default:
      return "Method Not Allowed";
  }
}

// Reads up to the end of the request head; false on timeout, close or an oversized head.
bool ReadHead(int fd, std::string& head) {
  char buf[1024];
  while (head.find("\r\n\r\n") == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    // The size is checked before each read, so a head can pass 8192 bytes by up to one buffer. The
    // timeout applies to each wait, not to the whole request.
    if (head.size() > MAX_REQUEST_HEAD || poll(&p, 1, READ_TIMEOUT_MS) <= 0) return false;
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return false;
    head.append(buf, static_cast<size_t>(n));
  }
  return true;
}

void SendAll(int fd, const std::string& bytes) {
  for (size_t sent = 0; sent < bytes.size();) {
    // A send may take only part of the bytes, so the loop goes on from there. MSG_NOSIGNAL turns a
    // closed peer into an error instead of a SIGPIPE.
    ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

}  // namespace

LocalDatabase::~LocalDatabase() {
  stop_ = true;
  // The thread must end before its listener is closed; the poll timeout in Serve lets it notice
  // the flag without a new connection.
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) close(listener_);
}

bool LocalDatabase::Open(const std::string& documentPath, std::string* error) {
  std::ifstream in(documentPath, std::ios::binary);
  tree_ = bf::Json::parse(in, nullptr, false);
  if (!in.is_open() || tree_.is_discarded()) {
    if (error) *error = "cannot read the database document " + documentPath;
    return false;
  }
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  // The port in addr is still zero, so bind picks a free one and getsockname writes it back.
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(listener_, 16) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    if (error) *error = "cannot open a loopback socket for the local database";
    return false;
  }
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { Serve(); });
  return true;
}

std::string LocalDatabase::host() const { return "http://127.0.0.1:" + std::to_string(port_); }

LocalDatabase::Answer LocalDatabase::Respond(const bf::Json& tree, const std::string& method,
                                             const std::string& target) {
  if (method != "GET") return {405, R"({"error":"the local database is read-only"})"};
  std::string path = target.substr(0, target.find('?'));
  const std::string suffix = ".json";
  if (path.empty() || path.front() != '/' || path.size() < suffix.size() ||
      path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
    return {400, R"({"error":"not a node address"})"};
  path.resize(path.size() - suffix.size());
  const bf::Json* node = &tree;
  // For "/a/b.json?x=1" the path is now "/a/b": the keys are "a" and "b", then `at` is 5, past the
  // end. "/.json" leaves "/", whose empty key is skipped, so the whole tree is returned.
  for (size_t at = 1; at <= path.size() && node;) {
    size_t slash = path.find('/', at);
    std::string key = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
    at = slash == std::string::npos ? path.size() + 1 : slash + 1;
    if (key.empty()) continue;
    auto it = node->is_object() ? node->find(key) : node->end();
    node = node->is_object() && it != node->end() ? &*it : nullptr;
  }
  // Like the real database: an absent node reads as null.
  return {200, node ? node->dump() : "null"};
}

void LocalDatabase::Serve() {
  while (!stop_) {
    pollfd p{listener_, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ServeOne(fd);
    close(fd);
  }
}

void LocalDatabase::ServeOne(int fd) {
  std::string head;
  Answer answer{400, R"({"error":"bad request"})"};
  if (ReadHead(fd, head)) {
    std::string line = head.substr(0, head.find("\r\n"));
    // "GET /a/b.json HTTP/1.1" has its spaces at 3 and 13, so the target is the 9 characters
    // between them. Without two spaces the prepared 400 stays.
    size_t s1 = line.find(' '), s2 = line.find(' ', s1 + 1);
    if (s1 != std::string::npos && s2 != std::string::npos)
      answer = Respond(tree_, line.substr(0, s1), line.substr(s1 + 1, s2 - s1 - 1));
  }
  SendAll(fd, "HTTP/1.1 " + std::to_string(answer.status) + " " + Reason(answer.status) +
                  "\r\nContent-Type: application/json\r\nContent-Length: " +
                  std::to_string(answer.body.size()) + "\r\nConnection: close\r\n\r\n" + answer.body);
}

}  // namespace bf::app
