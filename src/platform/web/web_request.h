// What an HTTP request asks for and what comes back: method, address, headers, body, limits;
// status, body, headers and the error text (empty on success).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bf {

enum class HttpMethod { Get, Post, Put, Patch, Delete, Head };

struct WebHeader {
  std::string name;
  std::string value;
};

struct WebRequest {
  static constexpr size_t DEFAULT_MAX_RESPONSE_BYTES = 16u << 20;
  static constexpr size_t MAX_BODY_BYTES = 16u << 20;

  HttpMethod method = HttpMethod::Get;
  std::string url;  // http or https only
  std::vector<WebHeader> headers;
  std::string body;
  double timeoutSeconds = 60.0;  // the whole transfer; 0 = no limit
  double connectTimeoutSeconds = 15.0;
  size_t maxResponseBytes = DEFAULT_MAX_RESPONSE_BYTES;
  int maxRedirects = 5;

  static WebRequest Get(std::string url);
  static WebRequest Post(std::string url, std::string body, std::vector<WebHeader> headers = {});
  static const char* MethodName(HttpMethod method);
  // Why the request cannot be sent (bad scheme, a header with a line break ...); "" if fine.
  std::string Problem() const;
};

struct WebResponse {
  long statusCode = 0;  // 0 when no answer arrived
  std::string text;     // the body
  std::vector<WebHeader> headers;
  // Empty when an answer with a status below 400 arrived; otherwise what went wrong
  // ("404 Not Found", "Operation timed out after ...", "Could not connect ...").
  std::string error;

  bool ok() const { return error.empty(); }
  // The first header of that name, any case; nullptr when absent.
  const std::string* Header(std::string_view name) const;
};

struct WebProgress {
  uint64_t downloaded = 0;
  uint64_t downloadTotal = 0;  // 0 when the server did not say
  uint64_t uploaded = 0;
  uint64_t uploadTotal = 0;
  // Share of the download done, 0..1 (0 while the size is unknown).
  float fraction() const;
  bool operator==(const WebProgress&) const = default;
};

}  // namespace bf
