// HMAC-SHA256 against the RFC 4231 vectors, Base64 and Base64URL against RFC 4648 and bad input.
#include <gtest/gtest.h>

#include "platform/crypto/base64.h"
#include "platform/crypto/hmac_sha256.h"

namespace bf {
namespace {

std::string Repeat(char c, size_t n) { return std::string(n, c); }

TEST(HmacSha256, MatchesRfc4231Vectors) {
  struct Case {
    std::string key, message, hex;
  };
  const Case cases[] = {
      {Repeat('\x0b', 20), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {Repeat('\xaa', 20), Repeat('\xdd', 50),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      // A key longer than the block size is hashed first.
      {Repeat('\xaa', 131), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {"", "", "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
  };
  // The expected digests are in lower case, so ToHex must write lower-case digits for the texts to
  // match.
  for (const auto& c : cases) EXPECT_EQ(HmacSha256::ToHex(HmacSha256::Compute(c.key, c.message)), c.hex);
  // Raw bytes: 32 of them, where the hex form has 64 characters.
  EXPECT_EQ(HmacSha256::ComputeBytes("Jefe", "what do ya want for nothing?").size(), 32u);
}

TEST(Base64, EncodesAndDecodesRfc4648Vectors) {
  const std::pair<std::string, std::string> cases[] = {{"", ""},
                                                       {"f", "Zg=="},
                                                       {"fo", "Zm8="},
                                                       {"foo", "Zm9v"},
                                                       {"foob", "Zm9vYg=="},
                                                       {"fooba", "Zm9vYmE="},
                                                       {"foobar", "Zm9vYmFy"}};
  // The lengths 0 to 6 cover each remainder of division by three: one byte left over gives "==",
  // two give "=", none gives no padding.
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(Base64::Encode(plain), encoded);
    EXPECT_EQ(Base64::Decode(encoded), plain);
  }
  // The explicit length is needed because the data starts with a zero byte, at which a plain C
  // string would end.
  std::string binary("\x00\xff\xfe\x3e\x3f", 5);
  // The first three bytes split into the six-bit values 0, 15, 63 and 62, which brings in both '/'
  // and '+'.
  EXPECT_EQ(Base64::Encode(binary), "AP/+Pj8=");
  EXPECT_EQ(Base64::Decode("AP/+Pj8="), binary);
}

TEST(Base64, RejectsMalformedText) {
  // Covers wrong length, wrong padding, foreign characters and spaces. "Zh==" has the right shape,
  // but its unused low bits are not zero: the byte for "f" is written "Zg==".
  for (const char* bad : {"Zg=", "Zg===", "Z===", "Zm9v!", "Zm 9v", "Zh==", "=Zm9", "Zm=v"})
    EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
}

TEST(Base64Url, UsesUrlAlphabetWithoutPadding) {
  std::string binary("\x00\xff\xfe\x3e\x3f", 5);
  EXPECT_EQ(Base64Url::Encode(binary), "AP_-Pj8");
  EXPECT_EQ(Base64Url::Decode("AP_-Pj8"), binary);
  // Padding is accepted when decoding although Encode leaves it out.
  EXPECT_EQ(Base64Url::Decode("AP_-Pj8="), binary);
  EXPECT_EQ(Base64Url::Encode("{\"typ\":\"JWT\",\"alg\":\"HS256\"}"), "eyJ0eXAiOiJKV1QiLCJhbGciOiJIUzI1NiJ9");
  EXPECT_EQ(Base64Url::Encode("f"), "Zg");
  // These are the standard alphabet, a lone character with only six bits, and text after the
  // padding.
  for (const char* bad : {"AP/+Pj8", "A", "Zg=x"}) EXPECT_FALSE(Base64Url::Decode(bad).has_value()) << bad;
}

}  // namespace
}  // namespace bf
