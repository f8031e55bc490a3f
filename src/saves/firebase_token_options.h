// Options of an access token for the remote database: validity window and the admin and
// debug flags.
#pragma once

#include <chrono>
#include <optional>

namespace bf {

class FirebaseTokenOptions {
 public:
  using DateTime = std::chrono::system_clock::time_point;

  std::optional<DateTime> expires;
  std::optional<DateTime> notBefore;
  bool admin = false;
  bool debug = false;

  FirebaseTokenOptions() = default;
  FirebaseTokenOptions(std::optional<DateTime> expires, std::optional<DateTime> notBefore, bool admin,
                       bool debug)
      : expires(expires), notBefore(notBefore), admin(admin), debug(debug) {}
};

}  // namespace bf
