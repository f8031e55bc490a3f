// Links in texts: a tap on the text opens its http(s) link; anything else is refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/input/screen.h"
#include "platform/services/local_system_info.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_query.h"
#include "services/click_on_links.h"

namespace bf {
namespace {

// Checks which addresses a text's link opens, without opening any for real. The recording system
// info applies IsOpenableUrl and keeps each accepted address in a list owned by the fixture. The
// fixture installs it, places one text on a canvas and ticks the device once; the tests then tap
// the text or call Link directly and read the list.
class RecordingSystemInfo : public LocalSystemInfo {
 public:
  explicit RecordingSystemInfo(std::vector<std::string>& opened) : opened_(opened) {}
  bool OpenURL(const std::string& url) override {
    if (!IsOpenableUrl(url)) return false;
    opened_.push_back(url);
    return true;
  }

 private:
  std::vector<std::string>& opened_;
};

class ClickOnLinksTest : public ::testing::Test {
 protected:
  ClickOnLinksTest() : scope_(device_) {
    Screen::SetResolution(1280, 720, false);
    // The recorder holds a reference to `opened`, which is already constructed when this body
    // runs.
    SystemInfo::Install(std::make_unique<RecordingSystemInfo>(opened));
    GameObject* canvas = ui::CreateCanvas("Canvas", {1280, 720}, 10);
    text = ui::CreateText(canvas->transform(), "Link", "Our store page", 28);
    text->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {400, 60});
    device_.Tick();
  }
  Device device_;
  Device::Scope scope_;
  std::vector<std::string> opened;
  Text* text = nullptr;
};

TEST_F(ClickOnLinksTest, ATapOpensTheLinkOfTheText) {
  ui::TapObject(device_, text->gameObject());
  EXPECT_TRUE(opened.empty()) << "a plain text is no link";
  ClickOnLinks::Attach(*text, "https://store.example/brawlfield");
  ui::TapObject(device_, text->gameObject());
  EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/brawlfield"});
}

TEST_F(ClickOnLinksTest, OnlyHttpLinksOpen) {
  // Attached with an empty address only to get the component; each case hands its own address to
  // Link.
  ClickOnLinks* links = ClickOnLinks::Attach(*text, "");
  // The scheme may be in capitals, but a scheme with no host after it or an address with a space
  // is refused.
  const std::pair<const char*, bool> cases[] = {
      {"http://example.org/a?b=c#d", true},
      {"HTTPS://EXAMPLE.ORG/", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"intent://scan/#Intent;end", false},
      {"", false},
      {"https://", false},
      {"https://a.example/ x", false},
  };
  for (auto [url, opens] : cases) {
    // Cleared for each case, so the count shows whether this address alone was opened.
    opened.clear();
    EXPECT_EQ(links->Link(url), opens) << url;
    EXPECT_EQ(opened.size(), opens ? 1u : 0u) << url;
  }
}

}  // namespace
}  // namespace bf
