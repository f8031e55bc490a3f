// The short notices of the match screen for a kill, a kill assist and a revenge: each shows for
// 1.3 s with its sound. Driven by the match controller's kill events.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class AudioSource;
class GameObject;

class KillEventsWidget : public Component {
 public:
  static constexpr float SHOW_TIME = 1.3f;

  Ref<GameObject> kill, killAssist, revenge;
  std::string killSoundFX = "pickup", killAssistSoundFX = "click", revengeSoundFX = "explosion";
  Ref<AudioSource> audioSource;

  void OnPlayerMakeKill();
  void OnPlayerMakeKillAssist();
  void OnPlayerMakeRevenge();

  void Start() override;

 private:
  void ShowNotice(GameObject* notice, const std::string& sound, const char* hideCall);
};

}  // namespace bf
