/*
 * Computes HMAC-SHA256 through OpenSSL's one-shot call and offers the result as an array, a raw
 * byte string or hex. Compute does the work, and ComputeBytes only repackages its digest.
 */
#include "platform/crypto/hmac_sha256.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace bf {

HmacSha256::Digest HmacSha256::Compute(std::string_view key, std::string_view message) {
  Digest out{};
  unsigned int length = 0;
  // OpenSSL wants a non-null key pointer even for an empty key.
  static const unsigned char EMPTY = 0;
  const auto* keyBytes = key.empty() ? &EMPTY : reinterpret_cast<const unsigned char*>(key.data());
  // Writes straight into the array, whose 32 bytes match the SHA-256 output size.
  HMAC(EVP_sha256(), keyBytes, static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(message.data()), message.size(), out.data(), &length);
  return out;
}

std::string HmacSha256::ComputeBytes(std::string_view key, std::string_view message) {
  Digest d = Compute(key, message);
  // The explicit size matters, as a digest may contain zero bytes.
  return std::string(reinterpret_cast<const char*>(d.data()), d.size());
}

std::string HmacSha256::ToHex(const Digest& digest) {
  static const char* DIGITS = "0123456789abcdef";
  std::string out;
  out.reserve(digest.size() * 2);
  for (uint8_t b : digest) {
    // High half first: 0xAB gives "a" (10), then "b" (11).
    out.push_back(DIGITS[b >> 4]);
    out.push_back(DIGITS[b & 15]);
  }
  return out;
}

}  // namespace bf
