// The menu's first page: the player's name (checked as it is committed), the character on the
// stage behind, the quick-play buttons (a free-for-all, a team fight or a battle royale on a
// random map), the ways to the room browser, the create-game page, settings, records, free
// coins, the shop and saved games, and the game's version.
#pragma once

#include <string>

#include "data/game_types.h"
#include "platform/core/object.h"
#include "platform/ui/input_field.h"
#include "ui/base_screen.h"

namespace bf {

class Button;
class Text;
class Transform;

class ErrorScreen;

class MainMenuScreen : public BaseScreen {
 public:
  Ref<InputField> playerNameInput;
  Ref<Text> nameMessage;  // why a typed name was refused
  Ref<Text> gameVersionLabel;
  Ref<Button> playButton, teamFightButton, battleRoyaleButton;
  Ref<Button> roomsButton, createGameButton;
  Ref<ErrorScreen> connectionLostNotice;
  bool autoJoinGameAfterConnection = false;  // a quick-play button was pressed

  // Stores a name of 1 to 13 letters (spaces around it dropped); otherwise shows why, puts
  // the stored name back in the field and returns false.
  bool CommitName(const std::string& typed);
  void OnEndNameInputEdit() { CommitName(playerNameInput ? playerNameInput->text() : ""); }
  // Quick play: the mode on a random map of it.
  void QuickPlay(GameMode mode);
  void OnTeamFightBtnClick() { QuickPlay(GameMode::TeamFight); }
  void OnBattleRoyaleBtnClick() { QuickPlay(GameMode::BattleRoyalePvP); }
  void OnMultiplayerBtnClick();
  void OnCreateGameBtnClick();
  void OnSettingsBtnClick();
  void OnShopBtnClick();
  void OnFreeCoinsBtnClick();
  void OnHighscoresBtnClick();
  void OnSavedGamesBtnClick();
  // A finger on a button ends a name edit still open; a refused name keeps that press from
  // going on, so the player sees why first.
  void OnButtonPressed();
  bool TakeRefusedPress();

  // Back from a match whose connection was lost: says so, with Retry (the same mode again)
  // and Menu.
  void TellConnectionLost();
  bool showsConnectionLost() const;

  void Start() override;
  void OnShow() override;

 private:
  bool pressEndedRefusedEdit_ = false;
};

// Builds the page under the menu canvas.
MainMenuScreen* BuildMainMenuScreen(Transform* canvas);

}  // namespace bf
