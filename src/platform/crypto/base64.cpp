/*
 * Converts raw bytes to and from Base64 text with OpenSSL's block functions. The URL variant works
 * on top of the standard one: it swaps two characters and drops or restores the padding, so
 * length, alphabet and canonical checks stay in Base64::Decode.
 */
#include "platform/crypto/base64.h"

#include <openssl/evp.h>

#include <algorithm>

namespace bf {

namespace {

bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
  // Four characters for each started group of three bytes: 4 bytes give 4 * ((4 + 2) / 3) = 8. The
  // NUL that EVP_EncodeBlock adds lands on the string's own terminator.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  if (bytes.empty()) return out;
  int n =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                      reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  std::string_view body = text.substr(0, text.size() - padding);
  // Rejects "=" inside the body, and whitespace, which EVP_DecodeBlock would otherwise trim at the
  // ends.
  if (!std::all_of(body.begin(), body.end(), IsBase64Char)) return std::nullopt;
  if (text.empty()) return std::string();
  std::string out(text.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock counts padding as decoded zero bytes: "TQ==" returns 3, less 2 leaves the
  // single byte "M". "TR==" also yields "M" but encodes back to "TQ==", so the next check refuses
  // it.
  out.resize(static_cast<size_t>(n) - padding);
  // Canonical form only: the unused bits before the padding must be zero.
  if (Encode(out) != text) return std::nullopt;
  return out;
}

std::string Base64Url::Encode(std::string_view bytes) {
  std::string out = Base64::Encode(bytes);
  out.erase(std::find(out.begin(), out.end(), '='), out.end());
  for (char& c : out) {
    if (c == '+')
      c = '-';
    else if (c == '/')
      c = '_';
  }
  return out;
}

std::optional<std::string> Base64Url::Decode(std::string_view text) {
  std::string standard(text);
  for (char& c : standard) {
    if (c == '-')
      c = '+';
    else if (c == '_')
      c = '/';
    else if (c == '+' || c == '/')
      return std::nullopt;
  }
  // One leftover character carries 6 bits, too few for a byte.
  if (standard.size() % 4 == 1) return std::nullopt;
  // Length 6 gets two "=", length 8 none. Text that already has "=" is left alone, so partial
  // padding such as "TQ=" fails the length check in Base64::Decode.
  if (standard.find('=') == std::string::npos) standard.append((4 - standard.size() % 4) % 4, '=');
  return Base64::Decode(standard);
}

}  // namespace bf
