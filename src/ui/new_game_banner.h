// The menu's cross-promotion banner: the remote configuration document may advertise another
// game ("NewGameBanner"); the banner shows its title until the player tries it (its link opens,
// http or https only, on the player's tap) or hides it, and never again for that game.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class GameObject;
class Text;
class Transform;

class NewGameBanner : public Component {
 public:
  std::string gameId;
  std::string gameUrl;
  Ref<Text> gameTitle;
  Ref<GameObject> window;

  bool HasTried() const;
  void SetHasTried();

  // The configuration document's text: shows the banner when it advertises a game worth it.
  void OnConfigsLoaded(const std::string& text);
  void OnTryBtn();
  void OnHideBtn();

  void Awake() override;
};

NewGameBanner* BuildNewGameBanner(Transform* page);

}  // namespace bf
