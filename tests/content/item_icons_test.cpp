// Item icons: each item's model is drawn once, alone and fitted into its picture, and nothing
// of the drawing stays in the scene.
#include <gtest/gtest.h>

#include "content/item_icons.h"
#include "platform/core/device.h"
#include "platform/core/world.h"
#include "platform/render/render_system.h"

namespace bf::content {
namespace {

// A renderer that draws nothing but keeps what it was asked to draw into textures.
class RecordingBackend : public RenderBackend {
 public:
  bool draws() const override { return true; }
  TextureId RenderToTexture(const RenderFrame& frame, int width, int height) override {
    frames.push_back(frame);
    sizes.push_back(width * 10000 + height);
    return static_cast<TextureId>(frames.size());
  }
  std::vector<RenderFrame> frames;
  std::vector<int> sizes;
};

class ItemIconsTest : public ::testing::Test {
 protected:
  RecordingBackend& Windowed() {
    auto backend = std::make_unique<RecordingBackend>();
    RecordingBackend* raw = backend.get();
    device.GetOrAddSystem<RenderSystem>(std::move(backend), WindowOptions{});
    return *raw;
  }
  static size_t Instances(const RenderFrame& f) { return f.instances.size(); }
  Device device;
  Device::Scope scope{device};
};

TEST_F(ItemIconsTest, EachItemIsDrawnOnceAloneAndFittedIntoItsPicture) {
  RecordingBackend& backend = Windowed();
  TextureId hat = ItemIcons::Get("hat_cap");
  ASSERT_NE(hat, 0u);
  EXPECT_EQ(ItemIcons::Get("hat_cap"), hat);
  TextureId rooster = ItemIcons::Get("rooster_classic");
  TextureId rifle = ItemIcons::Get("pistol");
  ASSERT_EQ(backend.frames.size(), 3u);
  EXPECT_EQ(ItemIcons::DrawnCount(), 3);
  EXPECT_NE(rooster, hat);
  EXPECT_NE(rifle, 0u);
  EXPECT_EQ(backend.sizes[0], ItemIcons::SIZE * 10000 + ItemIcons::SIZE);

  // The hat is drawn as the piece itself: far fewer parts than the character wearing it.
  EXPECT_GT(Instances(backend.frames[0]), 0u);
  EXPECT_LT(Instances(backend.frames[0]) * 3, Instances(backend.frames[1]));
  for (const RenderFrame& f : backend.frames) {
    EXPECT_EQ(f.clear, CameraClearFlags::Nothing);
    Matrix4x4 viewProj = f.projection * f.view;
    for (const InstanceData& inst : f.instances) {
      Vector3 at(inst.model[12], inst.model[13], inst.model[14]);
      ASSERT_LT(f.view.MultiplyPoint3x4(at).z, 0.0f);  // in front of the camera
      Vector3 ndc = viewProj.MultiplyPoint(at);
      EXPECT_LE(std::fabs(ndc.x), 1.0f);
      EXPECT_LE(std::fabs(ndc.y), 1.0f);
    }
  }
  // Neither the model nor the camera that drew it is left behind.
  EXPECT_EQ(device.world().Find("Icon_hat_cap"), nullptr);
  EXPECT_EQ(device.world().Find("IconCamera"), nullptr);
  EXPECT_TRUE(Camera::allCameras().empty());
}

TEST_F(ItemIconsTest, UnknownItemsAndHeadlessDevicesGetNoIcon) {
  EXPECT_EQ(ItemIcons::Get("hat_cap"), 0u);  // no renderer at all
  device.GetOrAddSystem<RenderSystem>(std::make_unique<NullRenderBackend>(), WindowOptions{});
  EXPECT_EQ(ItemIcons::Get("pistol"), 0u);
  EXPECT_EQ(ItemIcons::DrawnCount(), 0);
}

TEST_F(ItemIconsTest, AnIdWithoutAModelDrawsNothing) {
  RecordingBackend& backend = Windowed();
  EXPECT_EQ(ItemIcons::Get("no_such_item"), 0u);
  EXPECT_EQ(ItemIcons::Get("no_such_item"), 0u);
  EXPECT_TRUE(backend.frames.empty());
}

}  // namespace
}  // namespace bf::content
