/*
 * Percent-encodes text byte by byte, so a UTF-8 character gives one %XX per byte: é, bytes C3 A9,
 * becomes %C3%A9.
 */
#include "platform/web/url_encoding.h"

namespace bf {

namespace {
bool Unreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

std::string UrlEncoding::Encode(std::string_view text) {
  static const char* DIGITS = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up would give a negative index into DIGITS.
    auto u = static_cast<unsigned char>(c);
    if (Unreserved(c)) {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(DIGITS[u >> 4]);
      out.push_back(DIGITS[u & 15]);
    }
  }
  return out;
}

}  // namespace bf
