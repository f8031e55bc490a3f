/*
 * Attaches the components that adapt scenes to the device. The boot object and map root are
 * handled directly, whereas the menu stage is reached through an extension that runs on the stage
 * it is given.
 */
#include "match/device_dressing.h"

#include <string_view>

#include "content/content_scenes.h"
#include "content/map_scene.h"
#include "services/content_optimizer.h"
#include "services/disable_on_weak.h"
#include "services/fps_fixer.h"

namespace bf {

namespace {
// Pieces of the menu stage that only dress it.
constexpr std::string_view MENU_DRESSING[] = {"Balloon", "Plant"};
}  // namespace

void AddFrameRateFixer(GameObject& bootObject) { bootObject.AddComponent<FPSFixer>(); }

void OptimizeMapForDevice(GameObject& mapRoot) {
  // A map without this node is left as it is.
  if (Transform* placed = mapRoot.transform()->Find(content::map_parts::OBJECTS))
    placed->gameObject()->AddComponent<ContentOptimizer>();
}

void RegisterMenuDressingForDevice() {
  // A second registration would add the component twice to each matching part.
  static bool registered = false;
  if (registered) return;
  registered = true;
  // Looks at direct children only, and the name must match exactly.
  content::AddMenuSceneExtension([](GameObject& stage) {
    for (Transform* part : stage.transform()->children())
      for (std::string_view name : MENU_DRESSING)
        if (part->gameObject()->name() == name) part->gameObject()->AddComponent<DisableOnWeak>();
  });
}

}  // namespace bf
