// The menu's start panel: the game's title, the player's name, a map and the two ways to play
// (a free-for-all or a team fight). Pressing one takes the player into a room of that mode on
// that map through the configured multiplayer service, telling how far it got and, when the
// service cannot be reached or the room refuses, why, with a button to try again. Back from a
// match whose connection was lost it says so, with Retry (the same mode again) and Menu.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/game_types.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class Button;
class InputField;
class RoomEntry;
class Text;

class StartPanel : public Component {
 public:
  static constexpr int MAX_NAME_LETTERS = 13;
  static constexpr const char* EMPTY_NAME = "Type a name to play under";
  static constexpr const char* LONG_NAME = "A name has at most 13 letters";

  Ref<GameObject> window;  // everything the panel shows
  Ref<InputField> nameInput;
  Ref<Text> nameMessage;  // why a typed name was refused
  Ref<Text> mapLabel;
  Ref<Button> previousMap, nextMap;
  Ref<Button> playButton, teamFightButton;
  Ref<Text> status;  // "Connecting…", "Joining…" or what went wrong
  Ref<Button> retryButton;
  Ref<Button> menuButton;  // dismisses the connection-lost notice
  // While this holds the panel stays hidden (a room asked for elsewhere is on its way).
  std::function<bool()> stayHidden;

  // Stores a name of 1 to MAX_NAME_LETTERS letters (spaces around it dropped); otherwise
  // shows why, puts the stored name back in the field and returns false.
  bool CommitName(const std::string& typed);
  void ShowMap(int step);  // the previous (-1) or next (+1) map
  MapID chosenMap() const;
  void Play(GameMode mode);
  void Retry();
  void DismissNotice();
  bool showsConnectionLost() const { return lostNotice_; }
  // The play buttons' press and click.
  void OnPlayPressed();
  void OnPlayClicked(GameMode mode);

  void Start() override;
  void Update() override;

 private:
  void FillMaps();
  void ShowStage();
  std::string StageText() const;
  std::string IdleHint() const;
  void RefreshButtons();
  RoomEntry& Entry();

  std::vector<MapID> maps_;
  int mapIndex_ = 0;
  RoomEntry* entry_ = nullptr;
  bool pressEndedRefusedEdit_ = false;
  bool lostNotice_ = false;
};

// Builds the start panel into the current scene.
StartPanel* BuildStartPanel(std::function<bool()> stayHidden = {});
// Builds it into this device's menu scene each time it loads (and now, when it is up).
void SetupStartPanel(std::function<bool()> stayHidden = {});

}  // namespace bf
