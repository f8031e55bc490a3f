// An SDL2 window with an OpenGL 3.3 core context, and the pump that turns its events into the
// device's input (mouse, fingers, keys, typed text, game controllers), screen size and quit requests.
#pragma once

#include <map>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace bf {

class InputState;
struct ScreenState;

struct WindowOptions {
  bool headless = false;
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool vsync = true;
  int targetFps = 60;  // 0: as fast as possible (when vsync is off)
  // When set the window stays hidden and the frames are drawn offscreen for a screenshot.
  std::string screenshotPath;
  bool hidden = false;
  int msaaSamples = 4;
  std::string title = "Brawlfield";
};

class GlWindow {
 public:
  // Opens a window; null (with a log line saying why) when there is no display or no OpenGL.
  static std::unique_ptr<GlWindow> Open(const WindowOptions& options);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  // Feeds the window's events to the input state; false once the window was closed.
  bool PumpEvents(InputState& input, ScreenState& screen);
  void DrawableSize(int& w, int& h) const;
  void Swap();
  // Waits for every display refresh when on (a hidden window never waits).
  void SetVSync(bool on);
  void SetTextInput(bool on);
  void ApplyResolution(ScreenState& screen);
  SDL_Window* handle() const { return window_; }

 private:
  GlWindow() = default;
  int FingerId(long long sdlFinger);
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool textInput_ = false;
  bool hidden_ = false;
  std::map<long long, int> fingers_;
  void OnControllerChange(const SDL_Event& e);
  std::map<int, void*> pads_;  // open game controllers by joystick instance id
  bool controllers_ = false;
  int nextFinger_ = 1;
};

}  // namespace bf
