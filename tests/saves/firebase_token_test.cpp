// Access tokens checked byte for byte against HS256 computed here with OpenSSL directly, and
// the creation errors with their texts.
#include "saves/firebase_token.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "platform/prefs/log_capture.h"
#include "saves/firebase_settings.h"

namespace bf {
namespace {

// Builds the expected token for a known payload with a separate encoder and HMAC, and compares
// whole strings, so key order, spacing and omitted fields all count. This constant pins the token
// clock, which makes the "iat" field predictable; one test uses the system clock instead. Refusals
// are exceptions, which a helper turns into text so that each can be checked on one line.
constexpr int64_t NOW = 1700000000;

// RFC 4648 base64url without padding, written out here so the test does not trust the code.
std::string B64Url(const std::string& in) {
  static const char* A = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    // Three bytes form 24 bits, read off as four 6-bit indexes: "Man" gives 19, 22, 5, 46, which
    // is "TWFu". The uint8_t casts keep bytes from 0x80 up from being sign-extended into the
    // higher bits.
    uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8) | uint8_t(in[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += A[(v >> s) & 63];
  }
  // One byte left over gives two characters and two bytes give three, with the unused low bits
  // zero. The 32-byte MAC is ten full groups and two bytes: 40 + 3 = 43 characters.
  if (in.size() - i == 1) {
    uint32_t v = uint8_t(in[i]) << 16;
    out += A[(v >> 18) & 63];
    out += A[(v >> 12) & 63];
  } else if (in.size() - i == 2) {
    uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8);
    for (int s = 18; s >= 6; s -= 6) out += A[(v >> s) & 63];
  }
  return out;
}

std::string Hs256(const std::string& secret, const std::string& payloadJson) {
  // The signature covers the encoded header and payload with the dot between them, so even a space
  // or a swapped key in either JSON text would change it.
  std::string signedPart = B64Url(R"({"typ":"JWT","alg":"HS256"})") + "." + B64Url(payloadJson);
  unsigned char mac[32];
  unsigned int len = 0;
  HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
       reinterpret_cast<const unsigned char*>(signedPart.data()), signedPart.size(), mac, &len);
  // The raw MAC bytes are encoded, not a hex form of them; len tells how many HMAC wrote.
  return signedPart + "." + B64Url(std::string(reinterpret_cast<char*>(mac), len));
}

FirebaseToken Fixed(const std::string& secret) {
  FirebaseToken t(secret);
  t.SetClock([] { return NOW; });
  return t;
}

TEST(FirebaseToken, TokensMatchIndependentHs256) {
  using namespace std::chrono;
  const FirebaseTokenOptions::DateTime exp{seconds(1700003600)}, nbf{seconds(1699999000)};
  // The expected payloads list uid, team, name in the order they are set here. A container that
  // sorted its keys would put name first and change the signature.
  FirebaseTokenData rich = FirebaseTokenData::object();
  rich["uid"] = "player-1";
  rich["team"] = 2;
  rich["name"] = "Петушок";
  struct Case {
    std::string token, payload;
  };
  // Options that are not set leave no trace: empty dates and false flags are omitted rather than
  // written as null or false. Data that is null or an empty object drops the "d" key, and the
  // token is still made because an option is set.
  const Case cases[] = {
      {Fixed("s3cr3t").CreateToken("player-1"), R"({"v":0,"iat":1700000000,"d":{"uid":"player-1"}})"},
      {Fixed("s3cr3t").CreateToken(""), R"({"v":0,"iat":1700000000,"d":{"uid":""}})"},
      {Fixed("s3cr3t").CreateToken(rich),
       R"({"v":0,"iat":1700000000,"d":{"uid":"player-1","team":2,"name":"Петушок"}})"},
      {Fixed("s3cr3t").CreateToken(rich, FirebaseTokenOptions(exp, nbf, true, true)),
       R"({"v":0,"iat":1700000000,"d":{"uid":"player-1","team":2,"name":"Петушок"},"exp":1700003600,)"
       R"("nbf":1699999000,"admin":true,"debug":true})"},
      {Fixed("s3cr3t").CreateToken(FirebaseTokenData(), FirebaseTokenOptions({}, {}, true, false)),
       R"({"v":0,"iat":1700000000,"admin":true})"},
      {Fixed("s3cr3t").CreateToken(FirebaseTokenData::object(), FirebaseTokenOptions({}, {}, false, true)),
       R"({"v":0,"iat":1700000000,"debug":true})"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.token, Hs256("s3cr3t", c.payload)) << c.payload;
}

TEST(FirebaseToken, SecretComesFromTheSettingAndClockFromTheSystem) {
  Device device;
  Device::Scope scope(device);
  FirebaseSettings::Current().tokenSecret = "from-settings";
  auto before =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  std::string token = FirebaseToken().CreateToken("u");
  auto after =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  bool matched = false;
  // The clock may pass into the next second while the token is made, so every second between the
  // two readings is tried.
  for (int64_t t = before.count(); t <= after.count(); ++t)
    matched |=
        token == Hs256("from-settings", R"({"v":0,"iat":)" + std::to_string(t) + R"(,"d":{"uid":"u"}})");
  EXPECT_TRUE(matched) << token;
}

// Returns the error text, or an empty string when nothing was thrown. Only FirebaseTokenError is
// caught; any other exception escapes and fails the test.
std::string ErrorOf(const std::function<void()>& create) {
  try {
    create();
  } catch (const FirebaseTokenError& e) {
    return e.what();
  }
  return "";
}

TEST(FirebaseToken, RefusedDataFailsWithItsReason) {
  test::LogCapture log;
  FirebaseToken token = Fixed("very-secret-value");
  FirebaseTokenData noUid = FirebaseTokenData::object();
  noUid["name"] = "x";
  FirebaseTokenData numberUid = FirebaseTokenData::object();
  numberUid["uid"] = 5;
  std::string cyrillic256;
  // This letter takes two bytes in UTF-8, so the uid is 512 bytes but 256 characters, right at the
  // limit.
  for (int i = 0; i < 256; ++i) cyrillic256 += "ж";
  EXPECT_EQ(ErrorOf([&] { token.CreateToken(FirebaseTokenData::object()); }),
            "data is empty and no options are set.  This token will have no effect on Firebase.");
  EXPECT_EQ(ErrorOf([&] { token.CreateToken(FirebaseTokenData()); }),
            "data is empty and no options are set.  This token will have no effect on Firebase.");
  EXPECT_EQ(ErrorOf([&] { token.CreateToken(std::string(257, 'u')); }),
            "Data payload must contain a \"uid\" key that must not be longer than 256 characters.");
  EXPECT_EQ(ErrorOf([&] { token.CreateToken(std::string(256, 'u')); }), "");
  EXPECT_EQ(ErrorOf([&] { token.CreateToken(cyrillic256); }), "");  // characters, not bytes
  EXPECT_NE(ErrorOf([&] { token.CreateToken(noUid); }), "");
  EXPECT_NE(ErrorOf([&] { token.CreateToken(numberUid); }), "");
  // These two bytes are not valid UTF-8 and cannot be written as JSON text.
  EXPECT_NE(ErrorOf([&] { token.CreateToken(std::string("\xff\xfe")); }), "");
  std::string error;
  // The Try form gives the reason through its last argument and returns an empty optional instead
  // of throwing.
  EXPECT_FALSE(token.TryCreateToken(noUid, {}, error).has_value());
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(log.Contains("very-secret-value"));
  // Without a secret anyone could sign the same token: none is made.
  EXPECT_NE(ErrorOf([&] { Fixed("").CreateToken("player-1"); }).find("no token secret is set"),
            std::string::npos);
}

TEST(FirebaseToken, TokensLongerThan1024CharactersFail) {
  // Header 36 + payload + signature 43 + 2 dots: a 708-byte payload gives 1025 characters.
  auto withPayloadBytes = [](size_t bytes) {
    std::string base = R"({"v":0,"iat":1700000000,"d":{"uid":"","pad":""}})";
    FirebaseTokenData data = FirebaseTokenData::object();
    data["uid"] = "";
    // The padding fills the payload up to the requested size, one byte per letter as nothing needs
    // escaping. The request must not be smaller than base, or the unsigned subtraction would wrap
    // round.
    data["pad"] = std::string(bytes - base.size(), 'p');
    return data;
  };
  FirebaseToken token = Fixed("k");
  // 707 bytes are 235 groups of three and two bytes over, so 940 + 3 = 943 characters, and 36 +
  // 943 + 43 + 2 is exactly 1024.
  std::string fits = token.CreateToken(withPayloadBytes(707));
  EXPECT_EQ(fits.size(), 1024u);
  EXPECT_EQ(ErrorOf([&] { token.CreateToken(withPayloadBytes(708)); }),
            "Generated token is too long. The token cannot be longer than 1024 bytes.");
}

}  // namespace
}  // namespace bf
