// HMAC-SHA256 message authentication (OpenSSL), used to sign access tokens.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace bf {

class HmacSha256 {
 public:
  static constexpr size_t SIZE = 32;
  using Digest = std::array<uint8_t, SIZE>;

  // The MAC of `message` under `key` (both taken as raw bytes).
  static Digest Compute(std::string_view key, std::string_view message);
  // The same, as a string of 32 raw bytes (ready for Base64).
  static std::string ComputeBytes(std::string_view key, std::string_view message);
  // Lower-case hex of a digest.
  static std::string ToHex(const Digest& digest);
};

}  // namespace bf
