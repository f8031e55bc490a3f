// A read-only stand-in for the remote JSON database on 127.0.0.1: serves the nodes of a JSON
// document (the shipped assets/params.json) to GET requests for "/path/to/node.json", so the
// game starts on a machine without network. Other methods are refused.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/core/json.h"

namespace bf::app {

class LocalDatabase {
 public:
  LocalDatabase() = default;
  ~LocalDatabase();
  LocalDatabase(const LocalDatabase&) = delete;
  LocalDatabase& operator=(const LocalDatabase&) = delete;

  // Reads the document and starts listening on a free loopback port; false (with `error`) when
  // the document is unreadable or no socket could be opened.
  bool Open(const std::string& documentPath, std::string* error);
  // "http://127.0.0.1:PORT", the database host to give the client.
  std::string host() const;

  // The answer to one request line's method and target: status and body.
  struct Answer {
    int status;
    std::string body;
  };
  static Answer Respond(const bf::Json& tree, const std::string& method, const std::string& target);

 private:
  void Serve();
  void ServeOne(int fd);

  bf::Json tree_;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace bf::app
