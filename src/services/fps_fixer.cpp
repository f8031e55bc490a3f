/*
 * Gives the same pacing at Start to the platform, through SystemInfo, and to the render system, if
 * the device has one.
 */
#include "services/fps_fixer.h"

#include "platform/core/device.h"
#include "platform/render/render_system.h"
#include "platform/services/system_info.h"

namespace bf {

void FPSFixer::Start() {
  SystemInfo::Current().SetTargetFrameRate(TARGET_FRAME_RATE);
  SystemInfo::Current().SetVSyncCount(1);
  if (auto* renderer = Device::Current().GetSystem<RenderSystem>())
    renderer->SetFramePacing(TARGET_FRAME_RATE, true);
}

}  // namespace bf
