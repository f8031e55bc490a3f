// Drawing speed: a frame of 5,000 primitives and 300 widgets through Mesa's software renderer at
// 1280x720 (llvmpipe limited to two threads unless LP_NUM_THREADS says otherwise), the same
// with the primitives merged as static map geometry, the CPU side of a frame alone, and
// interface layout with hit testing for 500 widgets.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/render/frame_builder.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/static_batcher.h"
#include "platform/showcase/showcase_scene.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_system.h"

namespace bf {
namespace {

// Measures how long frames take to draw, to build on the CPU, and to lay out as interface. Each
// benchmark makes its own Device, opens a Device::Scope on it and only then fills the scene,
// because the builders take no device argument. The drawn benchmarks also need StartWindow to
// succeed first, and skip with an error when it fails. Scene building and warm-up frames stay
// outside the timed loops, and counters are read after them.
constexpr PrimitiveType KINDS[] = {PrimitiveType::Cube,    PrimitiveType::Sphere, PrimitiveType::Cylinder,
                                   PrimitiveType::Capsule, PrimitiveType::Cone,   PrimitiveType::Wedge};

// A 120 x 120 m field of primitives in front of the camera, like a busy map.
GameObject* BuildPrimitives(int count) {
  GameObject* root = GameObject::Create("Field");
  // Rounding up gives a square grid with room for every index: 5000 has a root of about 70.7, so
  // side is 71 and there are 5041 cells.
  int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  for (int i = 0; i < count; ++i) {
    // The cast comes before the division, since integer division would put every column at -60.
    // With side 71, x runs from -60 to about 58.3.
    float x = (static_cast<float>(i % side) / side - 0.5f) * 120.0f;
    float z = static_cast<float>(i / side) / side * 120.0f;
    // The unsigned product wraps, which is well defined, so each index gets the same colour on
    // every run. The mask adds at most 0x3F to each channel, so red peaks at 0x77 and green at
    // 0xEF, and nothing carries into the next channel.
    Color c = Color::FromRGB(0x38B000 + static_cast<uint32_t>((i * 2654435761u) & 0x3F3F3F));
    // The 6 must match the length of KINDS.
    GameObject* p = CreatePrimitive(KINDS[i % 6], "", root->transform(), c);
    p->transform()->SetLocalPosition({x, 0.5f, z});
    p->transform()->SetLocalEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
  }
  return root;
}

void BuildCamera() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  // The far corner of the field is about 156 units from the camera, so a far plane of 300 cuts off
  // none of it.
  cam->AddComponent<Camera>()->farClipPlane = 300;
  cam->transform()->SetPosition({0, 18, -25});
  cam->transform()->LookAt({0, 0, 40});
  GameObject* sun = GameObject::Create("Sun");
  sun->AddComponent<Light>();
  sun->transform()->SetEulerAngles({50, -30, 0});
}

// The buffer holds any int: one prefix character, at most 11 for the number and the terminator
// make 13 of 16 bytes.
std::string Name(char prefix, int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%c%d", prefix, i);
  return buf;
}

// Widgets in rows and columns: images, labels and buttons.
void BuildWidgets(int count) {
  GameObject* canvas = ui::CreateCanvas("Canvas");
  for (int i = 0; i < count; ++i) {
    // Twenty widgets to a row, rows going down. Widget 45 is in column 5 of row 2, at (330, -100).
    Vector2 pos(20.0f + static_cast<float>(i % 20) * 62.0f, -20.0f - static_cast<float>(i / 20) * 40.0f);
    RectTransform* rt = nullptr;
    if (i % 3 == 0) {
      rt = ui::CreateButton(canvas->transform(), Name('B', i), "Go")->GetComponent<RectTransform>();
    } else if (i % 3 == 1) {
      rt = ui::CreateImage(canvas->transform(), Name('I', i), Color::FromRGB(0xFFC93C))->rectTransform();
    } else {
      rt = ui::CreateText(canvas->transform(), Name('T', i), "Score 12", 18)->rectTransform();
    }
    rt->Place({0, 1}, pos, {58, 34});
  }
}

bool StartWindow(Device& device) {
  // The final 0 keeps a value already in the environment. This has to run before the renderer is
  // attached to have an effect on it.
  setenv("LP_NUM_THREADS", "2", 0);
  Log::SetLevel("warn");
  WindowOptions o{.headless = true,
                  .width = 1280,
                  .height = 720,
                  .vsync = false,
                  .targetFps = 0,
                  .screenshotPath = "",
                  .hidden = true};
  o.headless = false;
  if (const char* msaa = std::getenv("BF_MSAA")) o.msaaSamples = std::atoi(msaa);
  // The render system is queried only once attaching has succeeded.
  return AttachRenderer(device, o) && device.GetSystem<RenderSystem>()->windowed();
}

void SoftwareFrame(benchmark::State& state, bool merge) {
  Device device;
  if (!StartWindow(device)) {
    state.SkipWithError("no OpenGL renderer (no display and no offscreen EGL)");
    return;
  }
  Device::Scope scope(device);
  BuildCamera();
  GameObject* field = BuildPrimitives(5000);
  // Merging needs the finished field, and happens before the warm-up so its cost is not timed.
  if (merge) StaticBatcher::Combine(field);
  BuildWidgets(300);
  device.RunFrames(3);  // uploads
  for (auto _ : state) device.Tick();
  const auto& s = device.GetSystem<RenderSystem>()->stats();
  // A rate counter is divided by elapsed time: 120 iterations in 2 seconds report 60.
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawn"] = s.renderers;
  state.counters["batches"] = s.batches;
  state.counters["triangles"] = static_cast<double>(s.triangles);
}

void BM_SoftwareFrame_5000Primitives_300Widgets(benchmark::State& state) { SoftwareFrame(state, false); }
// Wall time is used because rasteriser threads do work that the main thread's CPU time would miss.
BENCHMARK(BM_SoftwareFrame_5000Primitives_300Widgets)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

void BM_SoftwareFrame_5000MergedPrimitives_300Widgets(benchmark::State& state) { SoftwareFrame(state, true); }
BENCHMARK(BM_SoftwareFrame_5000MergedPrimitives_300Widgets)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// The showcase: a small arena merged as static geometry, characters, effects and a full
// interface panel.
void BM_SoftwareFrame_ShowcaseScene(benchmark::State& state) {
  Device device;
  if (!StartWindow(device)) {
    state.SkipWithError("no OpenGL renderer (no display and no offscreen EGL)");
    return;
  }
  Device::Scope scope(device);
  BuildShowcaseScene();
  device.RunFrames(3);
  for (auto _ : state) device.Tick();
  const auto& s = device.GetSystem<RenderSystem>()->stats();
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["triangles"] = static_cast<double>(s.triangles);
}
BENCHMARK(BM_SoftwareFrame_ShowcaseScene)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_FrameBuild_5000Primitives(benchmark::State& state) {
  Device device;
  Device::Scope scope(device);
  BuildCamera();
  BuildPrimitives(5000);
  // Builder and frame are shared by all iterations, so storage they keep can be reused. No window
  // is opened here.
  FrameBuilder builder;
  RenderFrame frame;
  Camera* cam = Camera::main();
  for (auto _ : state) {
    builder.Build(*cam, frame);
    benchmark::DoNotOptimize(frame.instances.data());
  }
  state.counters["drawn"] = frame.drawnRenderers;
}
BENCHMARK(BM_FrameBuild_5000Primitives)->Unit(benchmark::kMillisecond);

void BM_UiLayoutAndHitTest_500Widgets(benchmark::State& state) {
  Device device;
  Device::Scope scope(device);
  Screen::SetResolution(1280, 720, false);
  BuildWidgets(500);
  auto& ui = UiSystem::Current();
  int hits = 0;
  for (auto _ : state) {
    // The ten test points run from (37, 700) to (1144, 151), all within the 1280x720 screen.
    Canvas::ForceUpdateCanvases();
    for (int i = 0; i < 10; ++i)
      hits += ui.Raycast({static_cast<float>(37 + i * 123), static_cast<float>(700 - i * 61)}) ? 1 : 0;
  }
  // Using the total keeps the compiler from discarding the hit results.
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_UiLayoutAndHitTest_500Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bf

BENCHMARK_MAIN();
