// Drawing quality: what each level draws (blob shadows, particles, coarse far shapes, shapes
// too small to see), the render-scale range, and the scaler that holds the frame rate.
#include <gtest/gtest.h>

#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/input/screen.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/frame_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_quality.h"
#include "platform/render/resolution_scaler.h"

namespace bf {
namespace {

// Goes through the levels on one scene and compares shadow, triangles and particles. High has to
// stay first in the list, because its triangle count is what the Low frame is measured against.
TEST(RenderQuality, LevelsDrawLessFromHighToLow) {
  Device device;
  Device::Scope scope(device);
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  cam->transform()->SetPosition({0, 2, -10});
  GameObject* ball = CreatePrimitive(PrimitiveType::Sphere, "Far ball");
  ball->transform()->SetPosition({0, 0.5f, 16});  // 26 m away
  ball->AddComponent<BlobShadow>();
  auto* sparks = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
  // Well above the 100 emitted below, so the level and not this cap decides how many appear.
  sparks->maxParticles = 1000;

  struct Case {
    QualityLevel level;
    bool shadow;
    int sparks;
  } cases[] = {
      {QualityLevel::High, true, 100}, {QualityLevel::Medium, true, 70}, {QualityLevel::Low, false, 40}};
  size_t highTriangles = 0;
  for (const Case& c : cases) {
    RenderQuality::Current().SetLevel(c.level);
    device.Tick();
    FrameBuilder builder;
    RenderFrame frame;
    builder.Build(*Camera::main(), frame);
    EXPECT_EQ(!frame.shadows.empty(), c.shadow) << RenderQuality::LevelName(c.level);
    if (c.level == QualityLevel::High) highTriangles = frame.triangles;
    if (c.level == QualityLevel::Low) {
      EXPECT_LT(frame.triangles, highTriangles) << "the far ball is coarse at low";
    }
    // Sparks from the previous level may still be alive, so they are removed before counting.
    // Emitting 100 makes the count read as a percentage: 100, 70 or 40.
    sparks->Clear(false);
    sparks->Emit(100);
    EXPECT_EQ(sparks->particleCount(), c.sparks) << RenderQuality::LevelName(c.level);
  }
  // The level is still Low here, where 40 percent of one particle could otherwise round down to
  // none.
  EXPECT_EQ(RenderQuality::Current().ParticleCount(1), 1) << "a single spark is never dropped";
}

TEST(RenderQuality, LowLeavesOutShapesTooSmallToSee) {
  Device device;
  Device::Scope scope(device);
  Screen::SetResolution(1280, 720, false);
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  GameObject* pebble = CreatePrimitive(PrimitiveType::Sphere, "Pebble");
  pebble->transform()->SetPosition({0, 0, 60});
  // With a 60 degree view, 720 pixels cover about 69 m at this distance, roughly 10 pixels per
  // metre. The pebble is then about half a pixel across and the 1 m ball about 10, so only the
  // pebble goes at Low.
  pebble->transform()->SetLocalScale(Vector3::one() * 0.05f);  // a fraction of a pixel at 60 m
  CreatePrimitive(PrimitiveType::Sphere, "Ball")->transform()->SetPosition({1, 0, 60});
  for (QualityLevel level : {QualityLevel::High, QualityLevel::Medium, QualityLevel::Low}) {
    RenderQuality::Current().SetLevel(level);
    FrameBuilder builder;
    RenderFrame frame;
    builder.Build(*Camera::main(), frame);
    EXPECT_EQ(frame.drawnRenderers, level == QualityLevel::Low ? 1 : 2) << RenderQuality::LevelName(level);
  }
}

TEST(RenderQuality, ParsesLevelsAndKeepsTheScaleInRange) {
  EXPECT_EQ(RenderQuality::ParseLevel("LOW"), QualityLevel::Low);
  EXPECT_EQ(RenderQuality::ParseLevel("medium"), QualityLevel::Medium);
  // An unknown name gives an empty result, so a caller can tell it from a real level.
  EXPECT_FALSE(RenderQuality::ParseLevel("ultra"));
  RenderQuality q;
  q.SetLevel(QualityLevel::Low);
  EXPECT_FLOAT_EQ(q.renderScale(), RenderQuality::ForLevel(QualityLevel::Low).renderScale);
  // While the scale is automatic, requests outside the level's range end at its nearest limit: 0.1
  // at the minimum, 2.0 at the maximum.
  q.SetAutomaticScale(true);
  q.SetRenderScale(0.1f);
  EXPECT_FLOAT_EQ(q.renderScale(), RenderQuality::ForLevel(QualityLevel::Low).minRenderScale);
  q.SetRenderScale(2.0f);
  EXPECT_FLOAT_EQ(q.renderScale(), RenderQuality::ForLevel(QualityLevel::Low).maxRenderScale);
  q.SetAutomaticScale(false);
  q.SetRenderScale(1.0f);
  EXPECT_FLOAT_EQ(q.renderScale(), 1.0f);
}

// Frames whose drawing time goes with the pixel count: `fixed` seconds plus `fill` at full size.
float Converge(ResolutionScaler& scaler, float scale, float fixed, float fill, int frames) {
  // Feeds each answer back in as the next frame's scale, as a render loop would. The cost goes
  // with the square of the scale: with 4 ms fixed and 30 ms fill, a scale of 0.5 costs 4 + 7.5 =
  // 11.5 ms.
  for (int i = 0; i < frames; ++i)
    scale = std::clamp(scaler.AddFrame(fixed + fill * scale * scale, scale), 0.25f, 1.0f);
  return scale;
}

TEST(ResolutionScaler, HoldsTheTargetRate) {
  const float target = 1.0f / 60.0f;
  {
    ResolutionScaler scaler(60.0f, false);
    float scale = Converge(scaler, 1.0f, 0.004f, 0.030f, 600);  // 34 ms at full size
    // A frame has 16.7 ms, so 4 + 30 x scale squared fits only below about 0.65. Together with the
    // next check the scale must settle between 0.5 and 0.65.
    EXPECT_LT(0.004f + 0.030f * scale * scale, target);
    EXPECT_GT(scale, 0.5f) << "not lower than it must";
  }
  {
    ResolutionScaler scaler(60.0f, false);
    // Full size costs only 8 ms here, so nothing should hold the scale down. The run is five times
    // longer to leave time for a gradual climb.
    EXPECT_FLOAT_EQ(Converge(scaler, 0.5f, 0.002f, 0.006f, 3000), 1.0f) << "climbs back when there is room";
  }
  {
    ResolutionScaler scaler(60.0f, true);  // with vsync a frame that keeps up takes the whole period
    // The measured time equals the period whatever the scale, which must be read neither as
    // overload nor as room to grow, so 0.8 stays put.
    EXPECT_FLOAT_EQ(Converge(scaler, 0.8f, target, 0.0f, 600), 0.8f);
  }
  ResolutionScaler scaler(60.0f, false);
  // A single frame of 5 s leaves the scale as it was instead of dragging it down.
  EXPECT_FLOAT_EQ(scaler.AddFrame(5.0f, 0.8f), 0.8f) << "a hitch says nothing";
}

}  // namespace
}  // namespace bf
