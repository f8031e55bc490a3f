/*
 * Turns a data object and options into a three-part token: encoded header, encoded claims, and an
 * HMAC-SHA256 signature over both. The CreateToken overloads all end in TryCreateToken, which
 * reports a refusal as text; the throwing form wraps that text in FirebaseTokenError. The secret
 * and the data are checked before signing, while the length limit has to wait for the finished
 * token.
 */
#include "saves/firebase_token.h"

#include "platform/crypto/base64.h"
#include "platform/crypto/hmac_sha256.h"
#include "saves/firebase_settings.h"

namespace bf {

namespace {

int64_t SecondsSinceEpoch(std::chrono::system_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// Length in UTF-16 code units, as the database counts characters.
size_t Utf16Length(const std::string& text) {
  size_t units = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) == 0x80) continue;  // continuation byte
    // A lead byte of F0 or above starts a four-byte sequence, which needs a surrogate pair in
    // UTF-16. So the bytes C3 A9 count as 1 and F0 9F 98 80 count as 2.
    units += c >= 0xF0 ? 2 : 1;
  }
  return units;
}

// Null and {} both mean no data. An empty array does not, so it goes on to CheckData and is
// refused there.
bool IsEmpty(const FirebaseTokenData& data) { return data.is_null() || (data.is_object() && data.empty()); }

// The data must name a string "uid" of at most 256 characters; "" when it does.
std::string CheckData(const FirebaseTokenData& data) {
  // The order of the tests matters: data is const, so indexing cannot insert a missing key, and
  // contains must come first.
  if (!data.is_object() || !data.contains("uid") || !data["uid"].is_string())
    return "Data payload must contain a \"uid\" key with a string value.";
  if (Utf16Length(data["uid"].get<std::string>()) > FirebaseToken::MAX_UID_LENGTH)
    return "Data payload must contain a \"uid\" key that must not be longer than 256 characters.";
  return "";
}

}  // namespace

FirebaseToken::FirebaseToken() : FirebaseToken(FirebaseSettings::Current().tokenSecret) {}

FirebaseToken::FirebaseToken(std::string firebaseSecret) : _firebaseSecret(std::move(firebaseSecret)) {}

std::string FirebaseToken::CreateToken(const std::string& uid) const {
  FirebaseTokenData data = FirebaseTokenData::object();
  data["uid"] = uid;
  return CreateToken(data);
}

std::string FirebaseToken::CreateToken(const FirebaseTokenData& data) const {
  return CreateToken(data, FirebaseTokenOptions());
}

std::string FirebaseToken::CreateToken(const FirebaseTokenData& data,
                                       const FirebaseTokenOptions& options) const {
  std::string error;
  std::optional<std::string> token = TryCreateToken(data, options, error);
  if (!token) throw FirebaseTokenError(error);
  return *token;
}

// Judge the result by the returned optional, not by error: a successful call without data leaves
// whatever text error held before.
std::optional<std::string> FirebaseToken::TryCreateToken(const FirebaseTokenData& data,
                                                         const FirebaseTokenOptions& options,
                                                         std::string& error) const {
  if (_firebaseSecret.empty()) {
    // Anyone could sign the same token: refuse rather than hand out one that proves nothing.
    error =
        "no token secret is set (setting token-secret, BRAWLFIELD_TOKEN_SECRET); a token cannot be signed";
    return std::nullopt;
  }
  bool empty = IsEmpty(data);
  if (empty && !options.admin && !options.debug) {
    error = "data is empty and no options are set.  This token will have no effect on Firebase.";
    return std::nullopt;
  }
  FirebaseTokenData claims = FirebaseTokenData::object();
  claims["v"] = TOKEN_VERSION;
  // Only "iat" follows a clock set through SetClock; "exp" and "nbf" come from the options as
  // given.
  claims["iat"] = now_ ? now_() : SecondsSinceEpoch(std::chrono::system_clock::now());
  // An admin or debug token without data carries no user, so there is no uid to check.
  if (!empty) {
    error = CheckData(data);
    if (!error.empty()) return std::nullopt;
    claims["d"] = data;
  }
  // An option that is not set leaves its claim out altogether; no null or false is written.
  if (options.expires) claims["exp"] = SecondsSinceEpoch(*options.expires);
  if (options.notBefore) claims["nbf"] = SecondsSinceEpoch(*options.notBefore);
  if (options.admin) claims["admin"] = true;
  if (options.debug) claims["debug"] = true;

  FirebaseTokenData header = FirebaseTokenData::object();
  header["typ"] = "JWT";
  header["alg"] = "HS256";
  std::string payload;
  try {
    // CheckData looks only at uid's type and length, so invalid UTF-8 anywhere in the data first
    // shows up here, as an exception from dump.
    payload = claims.dump();
  } catch (const bf::Json::exception&) {
    error = "Data payload cannot be written as JSON (text that is not UTF-8).";
    return std::nullopt;
  }
  // The signature covers the encoded text with its dot, not the raw JSON, so this same string must
  // be both signed and sent.
  std::string signedPart = Base64Url::Encode(header.dump()) + "." + Base64Url::Encode(payload);
  std::string token =
      signedPart + "." + Base64Url::Encode(HmacSha256::ComputeBytes(_firebaseSecret, signedPart));
  // The limit applies to the encoded form. Base64 makes 4 characters of every 3 bytes, so a
  // 900-byte payload already takes 1200 and is refused.
  if (token.size() > MAX_TOKEN_LENGTH) {
    error = "Generated token is too long. The token cannot be longer than 1024 bytes.";
    return std::nullopt;
  }
  return token;
}

}  // namespace bf
