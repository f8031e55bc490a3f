/*
 * Checks the boot loader each frame and mirrors its error text on an error screen: text puts the
 * screen up, empty text takes it down. BuildView adds the view to the loader's own object and
 * gives it both references; until they are set, Update does nothing.
 */
#include "ui/boot_error_view.h"

#include "match/boot_loader.h"
#include "match/game_scenes.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "ui/error_screen.h"
#include "ui/menu_texts.h"
#include "ui/scene_builds.h"

namespace bf {

void BootErrorView::Update() {
  BootLoader* loader = boot.get();
  ErrorScreen* s = screen.get();
  if (!loader || !s) return;
  if (loader->errorText.empty()) {
    if (s->shown()) s->Hide();
    return;
  }
  // Show runs once per failure, not on each frame that the error text stays set.
  if (s->shown()) return;
  // The button's callback keeps its own reference and tests it when pressed, as the loader may be
  // gone by then.
  Ref<BootLoader> retry = boot;
  s->Show({.title = menu_text::Get("boot_failed"),
           .reason = loader->errorText,
           .retryLabel = menu_text::Get("retry"),
           .onRetry =
               [retry] {
                 if (retry) retry->Retry();
               },
           .otherLabel = "",
           .onOther = {}});
}

namespace {
void BuildView() {
  Device& device = Device::Current();
  auto* loader = device.world().FindObjectOfType<BootLoader>();
  if (!loader) return;
  auto* view = loader->gameObject()->AddComponent<BootErrorView>();
  view->boot.Reset(loader);
  view->screen.Reset(ErrorScreen::Build("BootErrorScreen"));
}
}  // namespace

void SetupBootErrorView() {
  struct Hooked {
    bool done = false;
  };
  BuildEachTimeSceneLoads(Device::Current().Get<Hooked>().done, scene_names::BOOT, BuildView);
}

}  // namespace bf
