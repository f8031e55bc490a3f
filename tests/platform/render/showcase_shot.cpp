// Renders the showcase scene offscreen and writes a PNG: showcase_shot [--out FILE]
// [--width W] [--height H] [--frames N].
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/core/device.h"
#include "platform/core/log.h"
#include "platform/render/render_system.h"
#include "platform/showcase/showcase_scene.h"

// The system's OpenGL driver and desktop-bus library keep a few small allocations until exit;
// they are not ours to free, so leak reports are off for this tool.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
  std::string out = "showcase.png";
  int width = 1280, height = 720, frames = 45;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i], v = argv[i + 1];
    if (a == "--out")
      out = v;
    else if (a == "--width")
      width = std::atoi(v.c_str());
    else if (a == "--height")
      height = std::atoi(v.c_str());
    else if (a == "--frames")
      frames = std::atoi(v.c_str());
    else {
      std::cerr << "unknown option " << a << "\n";
      return 2;
    }
  }
  bf::Device device;
  bf::WindowOptions options{.headless = true, .width = width, .height = height, .screenshotPath = out};
  if (!bf::AttachRenderer(device, options)) {
    std::cerr << "no OpenGL renderer available\n";
    return 3;
  }
  bf::RegisterShowcaseScene();
  {
    bf::Device::Scope scope(device);
    if (!device.scenes().LoadNow("Showcase")) return 4;
  }
  device.RunFrames(frames);
  return bf::SaveScreenshot(device, out) ? 0 : 5;
}
