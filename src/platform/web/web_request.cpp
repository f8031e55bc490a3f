/*
 * Builds requests, checks them before they are sent, and reads answers. Problem returns the first
 * reason to refuse a request, or an empty text, and WebClient::Start calls it before the worker
 * sees the request. Header names are compared without regard to case.
 */
#include "platform/web/web_request.h"

#include <algorithm>
#include <cctype>

namespace bf {

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool HasLineBreakOrNul(std::string_view text) {
  // The explicit length 3 keeps the NUL in the set; built from the bare literal, the view would
  // end before it.
  return text.find_first_of(std::string_view("\r\n\0", 3)) != text.npos;
}

bool IsToken(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) ||
           std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
  });
}

}  // namespace

WebRequest WebRequest::Get(std::string url) {
  WebRequest r;
  r.url = std::move(url);
  return r;
}

WebRequest WebRequest::Post(std::string url, std::string body, std::vector<WebHeader> headers) {
  WebRequest r;
  r.method = HttpMethod::Post;
  r.url = std::move(url);
  r.body = std::move(body);
  r.headers = std::move(headers);
  return r;
}

const char* WebRequest::MethodName(HttpMethod method) {
  switch (method) {
    case HttpMethod::Get:
      return "GET";
    case HttpMethod::Post:
      return "POST";
    case HttpMethod::Put:
      return "PUT";
    case HttpMethod::Patch:
      return "PATCH";
    case HttpMethod::Delete:
      return "DELETE";
    case HttpMethod::Head:
      return "HEAD";
  }
  return "GET";
}

std::string WebRequest::Problem() const {
  if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://"))
    return "only http and https addresses are allowed";
  // This includes NUL, at which the C string given to libcurl would end.
  if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; }))
    return "the address contains white space or control characters";
  for (const auto& h : headers) {
    if (!IsToken(h.name)) return "invalid header name";
    // A line break would end this header and let the rest of the value pass as another one.
    if (HasLineBreakOrNul(h.value)) return "header " + h.name + " contains a line break";
  }
  if (body.size() > MAX_BODY_BYTES)
    return "request body larger than " + std::to_string(MAX_BODY_BYTES) + " bytes";
  return "";
}

// The first match wins when a header is repeated. The pointer leads into headers, so it lasts only
// as long as they are unchanged.
const std::string* WebResponse::Header(std::string_view name) const {
  for (const auto& h : headers)
    if (EqualsNoCase(h.name, name)) return &h.value;
  return nullptr;
}

float WebProgress::fraction() const {
  // A total of 0 means the size is not known, and the division is avoided.
  if (downloadTotal == 0) return 0.0f;
  // 250 of 1000 gives 0.25; a count above the total is held at 1.
  return std::min(1.0f,
                  static_cast<float>(static_cast<double>(downloaded) / static_cast<double>(downloadTotal)));
}

}  // namespace bf
