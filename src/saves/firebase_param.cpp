/*
 * Builds query text by value: Add leaves its own object unchanged, so one partial query can be the
 * base of several others. The number and bool overloads turn their value into unquoted text and
 * pass it to the string overload, which encodes it and joins it on.
 */
#include "saves/firebase_param.h"

#include <charconv>

#include "platform/web/url_encoding.h"

namespace bf {

FirebaseParam FirebaseParam::Add(const std::string& text) const {
  return FirebaseParam(Param.empty() ? text : Param + "&" + text);
}

FirebaseParam FirebaseParam::Add(const std::string& header, const std::string& value, bool quoted) const {
  // The quotes go on before encoding, so they travel inside the value: orderBy with name becomes
  // orderBy=%22name%22.
  std::string shown = quoted ? "\"" + value + "\"" : value;
  return Add(UrlEncoding::Encode(header) + "=" + UrlEncoding::Encode(shown));
}

FirebaseParam FirebaseParam::Add(const std::string& header, int value) const {
  return Add(header, std::to_string(value), false);
}

FirebaseParam FirebaseParam::Add(const std::string& header, int64_t value) const {
  return Add(header, std::to_string(value), false);
}

FirebaseParam FirebaseParam::Add(const std::string& header, float value) const {
  // The shortest text that reads back as the same float ("0.1", "1.5", "100").
  char buf[32];
  auto result = std::to_chars(buf, buf + sizeof buf, value);
  return Add(header, std::string(buf, result.ptr), false);
}

FirebaseParam FirebaseParam::Add(const std::string& header, bool value) const {
  return Add(header, std::string(value ? "True" : "False"), false);
}

}  // namespace bf
