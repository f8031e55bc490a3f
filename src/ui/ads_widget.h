// The more-games panel of the menu: one button per other application of the publisher listed
// by the configuration document, with its downloaded icon, opening its store link (http or
// https only) when pressed.
// Closed once, it stays away for the rest of the process.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class GameObject;
class Transform;

struct AdsWidgetStatics {
  bool dontShowOnThisSession = false;
};

class AdsWidget : public Component {
 public:
  static constexpr int MAX_ENTRIES = 4;

  Ref<GameObject> window;
  Ref<GameObject> container;  // holds the entry buttons

  // The panel (hidden until the document lists other games) under `canvas`.
  static AdsWidget* Build(Transform* canvas);
  static bool& dontShowOnThisSession();
  void OnConfigsLoaded(const std::string& text);
  void Close();
  // How many entry buttons the panel holds.
  int entryCount() const;

  // Textures of downloaded icons, released with the panel.
  void KeepTexture(uint32_t texture);

  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<uint32_t> textures_;
};

}  // namespace bf
