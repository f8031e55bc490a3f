#include "services/fps_fixer.h"

#include "platform/services/system_info.h"

namespace bf {

void FPSFixer::Start() {
  SystemInfo::Current().SetTargetFrameRate(TARGET_FRAME_RATE);
  SystemInfo::Current().SetVSyncCount(1);
}

}  // namespace bf
