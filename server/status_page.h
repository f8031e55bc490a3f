// The operators' view of a running server on its own HTTP port: a status page that refreshes
// itself ("/") and the same figures in Prometheus text format ("/metrics").
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace bf::server {

class ServerRunner;

class StatusPage {
 public:
  explicit StatusPage(const ServerRunner& runner);
  ~StatusPage();
  // Binds (port 0: any free one) and serves on its own thread; false (with `error`) when the
  // port cannot be bound.
  bool Listen(const std::string& bind, uint16_t port, std::string* error);
  void Stop();
  uint16_t port() const { return port_; }

  std::string Metrics();
  std::string Page();

 private:
  const ServerRunner& runner_;
  std::unique_ptr<httplib::Server> http_;
  std::thread thread_;
  uint16_t port_ = 0;
};

// Escapes text for HTML and for a Prometheus label value.
std::string HtmlEscape(const std::string& text);
std::string LabelEscape(const std::string& text);

}  // namespace bf::server
