/*
 * Builds frames from small scenes and checks what ends up in them: batches, instances, lights,
 * sprites and the counts of drawn and culled renderers. The fixture supplies a tagged camera at
 * (0, 5, -20), and the tests fill the device's world before passing that camera to the builder, so
 * no window or graphics context is needed. The last test stands apart: it makes its own device and
 * attaches a headless renderer to it.
 */
#include <gtest/gtest.h>

#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/input/screen.h"
#include "platform/render/frame_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_system.h"
#include "platform/render/static_batcher.h"

namespace bf {
namespace {

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    cam = go->AddComponent<Camera>();
    go->transform()->SetPosition({0, 5, -20});
  }
  Device device;
  Device::Scope scope{device};
  Camera* cam = nullptr;
  FrameBuilder builder;
  RenderFrame frame;
};

TEST_F(FrameTest, PrimitivesShareInstancedBatchesAndHiddenOnesAreCulled) {
  for (int i = 0; i < 50; ++i) CreatePrimitive(PrimitiveType::Cube, "", nullptr, Color::red());
  for (int i = 0; i < 20; ++i) CreatePrimitive(PrimitiveType::Sphere);
  CreatePrimitive(PrimitiveType::Cube)->transform()->SetPosition({0, 0, -100});  // behind the camera
  auto* glass = CreatePrimitive(PrimitiveType::Cube)->GetComponent<MeshRenderer>();
  glass->material.color.a = 0.5f;
  builder.Build(*cam, frame);
  // Opaque cubes, spheres and the see-through cube make one batch each. Of the 72 shapes, 50 + 20
  // + 1 are drawn and the one behind the camera is culled.
  ASSERT_EQ(frame.batches.size(), 3u);
  EXPECT_EQ(frame.drawnRenderers, 71);
  EXPECT_EQ(frame.culledRenderers, 1);
  EXPECT_TRUE(frame.batches.back().transparent);
  size_t total = 0;
  // The batches must account for the whole instance array, with no entry left over or counted
  // twice.
  for (auto& b : frame.batches) total += b.instanceCount;
  EXPECT_EQ(total, frame.instances.size());
}

TEST_F(FrameTest, CullingMaskAndDisabledRenderersHide) {
  GameObject* a = CreatePrimitive(PrimitiveType::Cube);
  a->SetLayer(5);
  GameObject* b = CreatePrimitive(PrimitiveType::Cube);
  b->GetComponent<MeshRenderer>()->SetEnabled(false);
  // Clears bit 5 alone, so the first cube is hidden by its layer and the second by its disabled
  // renderer.
  cam->cullingMask = ~(1 << 5);
  builder.Build(*cam, frame);
  EXPECT_EQ(frame.drawnRenderers, 0);
}

TEST_F(FrameTest, StaticBatchingMergesAMapIntoFewMeshes) {
  GameObject* map = GameObject::Create("Map");
  for (int i = 0; i < 200; ++i) {
    GameObject* p = CreatePrimitive(i % 2 ? PrimitiveType::Cube : PrimitiveType::Cylinder, "",
                                    map->transform(), Color::FromRGB(0x38B000));
    // The integer division i / 20 lays the parts out in 10 rows of 20.
    p->transform()->SetLocalPosition({static_cast<float>(i % 20), 0, static_cast<float>(i / 20)});
  }
  // Two shapes of one colour still merge into a single mesh, because the colour is carried by the
  // vertices.
  EXPECT_EQ(StaticBatcher::Combine(map), 1);
  builder.Build(*cam, frame);
  EXPECT_EQ(frame.drawnRenderers, 1);
  ASSERT_EQ(frame.batches.size(), 1u);
  EXPECT_EQ(frame.batches[0].mesh->colors.front(), Color::FromRGB(0x38B000));
  EXPECT_EQ(StaticBatcher::Combine(map), 0);  // nothing left to merge
}

TEST_F(FrameTest, LightsAndSpritesReachTheFrame) {
  GameObject* sun = GameObject::Create("Sun");
  sun->AddComponent<Light>();
  sun->transform()->SetRotation(Quaternion::Euler(50, 0, 0));
  for (int i = 0; i < 6; ++i) GameObject::Create("Lamp")->AddComponent<Light>()->type = LightType::Point;
  auto* ps = GameObject::Create("Fx")->AddComponent<ParticleSystem>();
  ps->Emit(7);
  builder.Build(*cam, frame);
  // sunDirection points towards the sun, against the way its light travels; two unit vectors that
  // agree have a dot product of 1.
  EXPECT_NEAR(Vector3::Dot(frame.sunDirection, -sun->transform()->forward()), 1.0f, 1e-5);
  // Six lamps are in the scene, but a frame takes at most four.
  EXPECT_EQ(frame.pointLights.size(), 4u);
  // Each particle becomes two triangles, that is 6 vertices, so 7 particles give 42.
  EXPECT_EQ(frame.alphaSprites.size(), 7u * 6);
}

TEST(RenderSystemHeadless, DrawsNothingButKeepsWorking) {
  Device device;
  ASSERT_TRUE(AttachRenderer(device, WindowOptions{.headless = true, .width = 800, .height = 600}));
  Device::Scope scope(device);
  EXPECT_EQ(Screen::width(), 800);
  auto* rs = device.GetSystem<RenderSystem>();
  ASSERT_NE(rs, nullptr);
  EXPECT_FALSE(rs->windowed());
  device.RunFrames(3);
  // Running frames must still work with no window; they are simply not counted as drawn, and there
  // is no picture to capture or save.
  EXPECT_EQ(rs->stats().frames, 0);
  EXPECT_TRUE(rs->Capture().empty());
  EXPECT_FALSE(SaveScreenshot(device, "/tmp/never.png"));
}

}  // namespace
}  // namespace bf
