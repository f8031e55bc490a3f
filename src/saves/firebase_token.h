// Signed access tokens for the remote database (HS256 JSON Web Tokens). The secret comes from
// the FirebaseSettings::tokenSecret setting unless given; it is never logged or put in an
// error text.
#pragma once

#include "platform/core/json.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "saves/firebase_token_options.h"

namespace bf {

// The token's data: a JSON object whose keys keep their insertion order.
using FirebaseTokenData = bf::OrderedJson;

class FirebaseTokenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FirebaseToken {
 public:
  static constexpr int32_t TOKEN_VERSION = 0;
  static constexpr size_t MAX_TOKEN_LENGTH = 1024;
  static constexpr size_t MAX_UID_LENGTH = 256;

  // Signs with the current device's FirebaseSettings::tokenSecret.
  FirebaseToken();
  explicit FirebaseToken(std::string firebaseSecret);

  // These throw FirebaseTokenError with the reason; callers on the main loop catch it or
  // use TryCreateToken.
  std::string CreateToken(const std::string& uid) const;
  std::string CreateToken(const char* uid) const { return CreateToken(std::string(uid)); }
  std::string CreateToken(const FirebaseTokenData& data) const;
  std::string CreateToken(const FirebaseTokenData& data, const FirebaseTokenOptions& options) const;
  // The token, or nullopt with the reason in `error`.
  std::optional<std::string> TryCreateToken(const FirebaseTokenData& data,
                                            const FirebaseTokenOptions& options, std::string& error) const;

  // Seconds since 1970-01-01 UTC used for "iat" (the system clock unless replaced).
  void SetClock(std::function<int64_t()> now) { now_ = std::move(now); }

 private:
  std::string _firebaseSecret;
  std::function<int64_t()> now_;
};

}  // namespace bf
