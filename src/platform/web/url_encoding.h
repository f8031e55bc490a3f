// Percent-encoding of text placed inside a URL (RFC 3986): everything but letters, digits and
// "-._~" becomes %XX, so a value can never end its query parameter or start another one.
#pragma once

#include <string>
#include <string_view>

namespace bf {

class UrlEncoding {
 public:
  static std::string Encode(std::string_view text);
};

}  // namespace bf
