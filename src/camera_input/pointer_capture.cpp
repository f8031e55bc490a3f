#include "camera_input/pointer_capture.h"

#include "platform/core/device.h"
#include "platform/input/input.h"
#include "platform/render/render_system.h"

namespace bf {

PointerCapture& PointerCapture::Current() { return Device::Current().Get<PointerCapture>(); }

bool PointerCapture::Available() {
  RenderSystem* render = Device::Current().GetSystem<RenderSystem>();
  return render && render->windowed();
}

void PointerCapture::Set(bool captured) {
  PointerCapture& c = Current();
  if (c.captured == captured) return;
  c.captured = captured;
  // A captured mouse is no finger: the widgets under the hidden cursor stay untouched.
  Input::state().mouseAsTouch = !captured;
  c.Changed.Invoke(captured);
}

}  // namespace bf
