/*
 * Connects a device to its drawing backend and runs the frame: choose the render scale, draw each
 * camera, paint the interface, then wait for the next frame's turn. AttachRenderer picks a window
 * or the null backend and adds the systems to the device. The pacing wait at the end of one frame
 * is subtracted when the next one measures its cost, so automatic scaling reacts to work and not
 * to sleep. Screenshots read back the last finished frame.
 */
#include "platform/render/render_system.h"

#include <imgui.h>

#include <thread>

#include "platform/core/log.h"
#include "platform/input/input_state.h"
#include "platform/input/input_system.h"
#include "platform/input/screen.h"
#include "platform/input/touch_screen_keyboard.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/overlay_layer.h"
#include "platform/render/render_quality.h"

namespace bf {

namespace {
// Reads the window's events before the input system builds the frame's input.
class WindowEventPump : public DeviceSystem {
 public:
  // The window is borrowed: the renderer that AttachRenderer hands to RenderSystem owns it.
  explicit WindowEventPump(GlWindow* window) : window_(window) {}
  int Priority() const override { return InputSystem::PRIORITY - 100; }
  void ReadInput() override {
    auto& device = Device::Current();
    auto& screen = device.Get<ScreenState>();
    window_->ApplyResolution(screen);
    window_->SetTextInput(TouchScreenKeyboard::visible());
    // A false return from the pump is taken as a request to quit the app.
    if (!window_->PumpEvents(device.Get<InputState>(), screen)) device.RequestQuit();
  }

 private:
  GlWindow* window_;
};
}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend, WindowOptions options)
    : backend_(std::move(backend)),
      options_(std::move(options)),
      scaler_(options_.targetFps > 0 ? static_cast<float>(options_.targetFps) : 60.0f, options_.vsync) {}

RenderSystem::~RenderSystem() {
  // A screenshot run that never asked explicitly still leaves its picture.
  if (!options_.screenshotPath.empty() && !screenshotSaved_ && stats_.frames > 0)
    SaveScreenshot(options_.screenshotPath);
}

void RenderSystem::Render() {
  bool draws = backend_->draws();
  if (!draws && !paintOverlayHeadless) return;
  int w = Screen::width(), h = Screen::height();
  // The scale is set before BeginFrame so that it applies to the frame about to start.
  ApplyRenderScale();
  backend_->BeginFrame(w, h);
  // These counters describe one frame and add up over its cameras; stats_.frames runs on.
  stats_.cameras = stats_.renderers = stats_.culled = stats_.batches = 0;
  stats_.triangles = stats_.sprites = 0;
  for (Camera* cam : Camera::allCameras()) {
    builder_.Build(*cam, frame_);
    backend_->DrawScene(frame_);
    ++stats_.cameras;
    stats_.renderers += frame_.drawnRenderers;
    stats_.culled += frame_.culledRenderers;
    stats_.batches += static_cast<int>(frame_.batches.size());
    stats_.triangles += frame_.triangles;
    stats_.sprites +=
        (frame_.alphaSprites.size() + frame_.additiveSprites.size() + frame_.shadows.size()) / 3;
  }
  ImDrawData* overlay = OverlayLayer::Current().Paint(w, h, Device::Current().time().unscaledDeltaTime);
  stats_.interface = overlay ? static_cast<size_t>(overlay->TotalIdxCount) / 3 : 0;
  backend_->DrawOverlay(overlay);
  backend_->EndFrame();
  ++stats_.frames;
  if (draws) Pace();
}

void RenderSystem::ApplyRenderScale() {
  auto now = std::chrono::steady_clock::now();
  RenderQuality& quality = RenderQuality::Current();
  // A default frameStart_ marks the first frame, which has no earlier start to measure from.
  if (quality.automaticScale() && backend_->draws() &&
      frameStart_ != std::chrono::steady_clock::time_point{}) {
    // Frame starts 16 ms apart with 10 ms slept count as a cost of 6 ms.
    float seconds = std::chrono::duration<float>(now - frameStart_).count() - sleptSeconds_;
    quality.SetRenderScale(scaler_.AddFrame(seconds, quality.renderScale()));
  }
  // Updated even with automatic scaling off, so switching it on later does not measure the whole
  // time in between.
  frameStart_ = now;
  sleptSeconds_ = 0.0f;
  stats_.renderScale = quality.renderScale();
  backend_->SetSceneScale(stats_.renderScale);
}

void RenderSystem::SetFramePacing(int fps, bool vsync) {
  options_.targetFps = std::max(0, fps);
  options_.vsync = vsync;
  // A new scaler forgets the times gathered under the old target. With no frame limit it still
  // aims for 60.
  scaler_ = ResolutionScaler(fps > 0 ? static_cast<float>(fps) : 60.0f, vsync);
  backend_->SetVSync(vsync);
}

void RenderSystem::Pace() {
  // Screenshot runs go as fast as they can; otherwise hold the target frame rate.
  if (!options_.screenshotPath.empty() || options_.targetFps <= 0) return;
  using Clock = std::chrono::steady_clock;
  auto step =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / options_.targetFps));
  auto now = Clock::now();
  // Deadlines advance from the previous deadline, so a slightly late frame is made up by a shorter
  // wait. More than four steps behind, about 67 ms at 60 fps, the schedule restarts from now
  // instead of rushing out frames to catch up.
  if (nextFrame_ == Clock::time_point{} || nextFrame_ + step * 4 < now) nextFrame_ = now;
  nextFrame_ += step;
  std::this_thread::sleep_until(nextFrame_);
  sleptSeconds_ = std::chrono::duration<float>(Clock::now() - now).count();  // no part of the frame's cost
}

TextureId RenderSystem::RenderToTexture(const Camera& camera, int width, int height) {
  if (!backend_->draws() || width <= 0 || height <= 0) return 0;
  // A frame of its own leaves frame_ and the statistics of the regular frame untouched.
  RenderFrame picture;
  builder_.Build(camera, picture);
  picture.viewport = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
  if (!camera.orthographic)
    picture.projection =
        Matrix4x4::Perspective(camera.fieldOfView, static_cast<float>(width) / static_cast<float>(height),
                               camera.nearClipPlane, camera.farClipPlane);
  picture.clear = CameraClearFlags::Nothing;
  picture.settings.fog = false;
  picture.pixelLighting = true;  // drawn once: always the full look
  return backend_->RenderToTexture(picture, width, height);
}

Picture RenderSystem::Capture() {
  Picture img;
  // A failed read may have filled in part of the picture, so it is reset to empty, which
  // SaveScreenshot tests for.
  if (!backend_->ReadPixels(img.width, img.height, img.rgba)) img = {};
  return img;
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
  Picture img = Capture();
  if (img.empty()) {
    Log::Warn("no frame has been drawn; no screenshot written to " + path);
    return false;
  }
  bool ok = WritePng(path, img);
  if (ok) {
    // Only a save to the path from the options counts, and it stays counted; after saves to other
    // paths the destructor still writes the requested picture.
    screenshotSaved_ = path == options_.screenshotPath || screenshotSaved_;
    Log::Info("screenshot written to " + path);
  }
  return ok;
}

bool AttachRenderer(Device& device, const WindowOptions& options) {
  // Makes this device the current one for the calls below.
  Device::Scope scope(device);
  device.GetOrAddSystem<InputSystem>();
  if (device.GetSystem<RenderSystem>()) {
    Log::Warn("the device already has a renderer");
    // The existing renderer stays and the new options are not applied; the result only tells
    // whether it meets the request.
    return device.GetSystem<RenderSystem>()->windowed() || options.headless;
  }
  auto& screen = device.Get<ScreenState>();
  screen.width = std::max(1, options.width);
  screen.height = std::max(1, options.height);
  screen.fullScreen = options.fullscreen;
  // A screenshot needs real drawing, so a path asks for a window even when headless is set.
  bool wantWindow = !options.headless || !options.screenshotPath.empty();
  if (wantWindow) {
    if (auto window = GlWindow::Open(options)) {
      // Taken before the move below, because the event pump needs the window after the renderer
      // owns it.
      GlWindow* raw = window.get();
      auto renderer = std::make_unique<GlRenderer>(std::move(window), options.msaaSamples,
                                                   !options.screenshotPath.empty());
      if (renderer->ok()) {
        raw->ApplyResolution(screen);
        device.GetOrAddSystem<RenderSystem>(std::move(renderer), options);
        device.GetOrAddSystem<WindowEventPump>(raw);
        return true;
      }
      Log::Warn("the OpenGL renderer could not start; running headless");
    }
  }
  // Reached when no window was wanted, when it did not open or when the renderer failed; only the
  // first counts as success.
  device.GetOrAddSystem<RenderSystem>(std::make_unique<NullRenderBackend>(), options);
  return !wantWindow;
}

bool SaveScreenshot(Device& device, const std::string& path) {
  Device::Scope scope(device);
  auto* rs = device.GetSystem<RenderSystem>();
  return rs && rs->SaveScreenshot(path);
}

}  // namespace bf
