/*
 * Checks colour conversion to and from hex text, then the helpers that work on scene objects. The
 * colour tests need no device; the last test opens a device scope because it creates objects and
 * needs a frame to finish a removal.
 */
#include <gtest/gtest.h>

#include "platform/core/device.h"
#include "platform/core/general_utils.h"

namespace bf {
namespace {

TEST(GeneralUtils, ColorToHexRoundsHalvesToEven) {
  struct Case {
    Color color;
    const char* hex;
  };
  // 0.5 * 255 = 127.5 -> 128 (even); 2.5/255 -> 2; 3.5/255 -> 4; alpha is dropped.
  std::vector<Case> cases = {
      {{1, 1, 1, 0}, "FFFFFF"},          {{0, 0, 0, 1}, "000000"},
      {{0.5f, 0.5f, 0.5f, 1}, "808080"}, {{2.5f / 255.0f, 3.5f / 255.0f, 1.0f / 255.0f}, "020401"},
      {{1.2f, -0.5f, 0.2f}, "FF0033"},
  };
  for (auto& c : cases) EXPECT_EQ(GeneralUtils::ColorToHex(c.color), c.hex);
}

TEST(GeneralUtils, HexToColorReadsSixDigitsOpaque) {
  // The trailing CC is ignored and alpha stays 1; 80 is 128 of 255.
  Color c = GeneralUtils::HexToColor("FF8000CC");
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  EXPECT_NEAR(c.g, 128 / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(c.b, 0.0f);
  EXPECT_FLOAT_EQ(c.a, 1.0f);
  EXPECT_EQ(GeneralUtils::HexToColor("#00ff00"), Color(0, 1, 0, 1));
  // Text that is not a colour gives black.
  EXPECT_EQ(GeneralUtils::HexToColor("zz"), Color::black());
  EXPECT_EQ(GeneralUtils::ColoredName("Bob", Color::red()), "<b><color=#FF0000>Bob</color></b>");
}

class Tunable : public Component {
 public:
  float speed = 1;
  std::string label = "x";
};

TEST(GeneralUtils, CopyComponentLayersChildrenAndAxes) {
  Device device;
  Device::Scope s(device);
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", root->transform());
  GameObject::Create("grandchild", child->transform());
  GeneralUtils::SetLayerRecursively(root, 9);
  EXPECT_EQ(root->transform()->Find("child/grandchild")->gameObject()->layer(), 9);

  auto* src = root->AddComponent<Tunable>();
  src->speed = 7;
  src->label = "fast";
  src->SetEnabled(false);
  // The copy lands on child and takes over the fields and the enabled flag.
  auto* copy = GeneralUtils::CopyComponent(src, child);
  EXPECT_EQ(copy->speed, 7);
  EXPECT_EQ(copy->label, "fast");
  EXPECT_FALSE(copy->enabled());
  EXPECT_EQ(copy->gameObject(), child);

  root->transform()->SetPosition({1, 2, 3});
  ExtensionsMethods::SetPositionY(root->transform(), 9);
  EXPECT_EQ(root->transform()->position(), Vector3(1, 9, 3));

  GeneralUtils::RemoveAllChilds(root->transform());
  // Removed children leave at the end of the frame, so the count is checked after a Tick.
  device.Tick();
  EXPECT_EQ(root->transform()->childCount(), 0);
  EXPECT_FALSE(SceneObjectExtensions::GetActive(nullptr));
  EXPECT_TRUE(SceneObjectExtensions::GetActive(root));
}

}  // namespace
}  // namespace bf
