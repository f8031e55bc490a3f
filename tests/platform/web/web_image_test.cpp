// Pictures downloaded and decoded off the main loop; broken or oversized ones are refused.
#include <gtest/gtest.h>

#include <optional>

#include "platform/web/local_http_server.h"
#include "platform/web/web_client.h"
#include "platform/web/web_test_util.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace bf {
namespace {

// Encodes small RGBA pictures as PNG in memory, serves them from a local server and checks what
// the client hands back after decoding; the decoder is also called directly on whole and cut data.
// The encoder appends each piece stb produces to a string and reads rows w * 4 bytes apart, so the
// pixel buffer must hold w * h * 4 bytes.
std::string EncodePng(int w, int h, const std::vector<uint8_t>& rgba) {
  std::string out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size);
      },
      &out, w, h, 4, rgba.data(), w * 4);
  return out;
}

TEST(WebImage, DownloadsAreDecodedOrRefusedWithAReason) {
  // 3 x 2 pixels of 4 bytes. The rows differ and some alphas are low, so flipped rows or colours
  // multiplied by alpha would break the exact comparison.
  std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0,  255, 255,
                                 1,   2, 3, 4,   5, 6,   7, 8,   9, 10, 11,  12};
  const std::string png = EncodePng(3, 2, pixels);
  // One row of 5000 pixels is a small download, so the refusal comes from the width passing 4096,
  // not from the byte count.
  const std::string wide = EncodePng(5000, 1, std::vector<uint8_t>(5000 * 4, 7));
  test::LocalHttpServer server([&](const test::HttpRecord& r) {
    if (r.target == "/icon.png") return test::HttpReply{.body = png};
    if (r.target == "/wide.png") return test::HttpReply{.body = wide};
    if (r.target == "/missing.png") return test::HttpReply{.status = 404, .reason = "Not Found"};
    return test::HttpReply{.body = "<html>not a picture</html>"};
  });
  Device device;
  Device::Scope scope(device);
  struct Case {
    const char* target;
    std::string errorHas;
  };
  const Case cases[] = {{"/icon.png", ""},
                        {"/wide.png", "larger than 4096"},
                        {"/page.html", "not a PNG or JPEG"},
                        {"/missing.png", "404"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    // Holds copies of both arguments, so they can be examined after the callback has returned.
    std::optional<std::pair<WebResponse, WebImage>> got;
    WebClient::Current().DownloadImage(
        server.url(c.target), [&](const WebResponse& r, const WebImage& image) { got.emplace(r, image); });
    ASSERT_TRUE(test::TickUntil(device, [&] { return got.has_value(); }));
    auto& [response, image] = *got;
    if (c.errorHas.empty()) {
      EXPECT_TRUE(response.ok()) << response.error;
      EXPECT_EQ(image.width, 3);
      EXPECT_EQ(image.height, 2);
      EXPECT_EQ(image.rgba, pixels);
    } else {
      // The reason stands in the response even when the transfer itself succeeded, as it does for
      // /wide.png.
      EXPECT_NE(response.error.find(c.errorHas), std::string::npos) << response.error;
      EXPECT_FALSE(image.valid());
      EXPECT_TRUE(image.rgba.empty());
    }
  }
}

TEST(WebImage, TruncatedDataIsRefused) {
  std::string png = EncodePng(16, 16, std::vector<uint8_t>(16 * 16 * 4, 200));
  std::string error;
  EXPECT_TRUE(WebImage::Decode(png, error).valid());
  // The first half still begins with the PNG signature, so checking only the leading bytes would
  // let it through.
  EXPECT_FALSE(WebImage::Decode(png.substr(0, png.size() / 2), error).valid());
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(WebImage::Decode("", error).valid());
}

}  // namespace
}  // namespace bf
