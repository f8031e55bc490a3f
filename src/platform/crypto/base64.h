// Base64 (RFC 4648 section 4, padded) and Base64URL (section 5, without padding) over OpenSSL.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bf {

class Base64 {
 public:
  static std::string Encode(std::string_view bytes);
  // Nullopt for text that is not canonical padded Base64 (wrong alphabet, length or padding).
  static std::optional<std::string> Decode(std::string_view text);
};

class Base64Url {
 public:
  // Standard Base64 cut at the first "=", with "+" as "-" and "/" as "_".
  static std::string Encode(std::string_view bytes);
  // Accepts text with or without padding; nullopt for anything else.
  static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace bf
