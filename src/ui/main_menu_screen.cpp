/*
 * Builds the menu's first page and carries out its buttons. The name field and the buttons that
 * start or set up a game all go through CommitName, so a refused name stops them. Each button made
 * by PlayPill works in two steps: the press ends an open name edit and remembers a refusal, and
 * the click then runs the action or uses up that refusal. QuickPlay hands a mode and a random map
 * to the join overlay. Start also reports a connection lost in the last match, with Retry leading
 * back into QuickPlay.
 */
#include "ui/main_menu_screen.h"

#include <utility>

#include "data/data_model.h"
#include "data/storage_controller.h"
#include "match/multiplayer_controller.h"
#include "platform/core/game_object.h"
#include "platform/input/utf8.h"
#include "platform/services/system_info.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "ui/error_screen.h"
#include "ui/match_panels_kit.h"
#include "ui/menu_join_overlay.h"
#include "ui/menu_screen_kit.h"
#include "ui/menu_texts.h"
#include "ui/new_game_banner.h"
#include "ui/player_name_rules.h"
#include "ui/screen_manager.h"

namespace bf {

namespace {

using namespace menu_kit;

void OpenScreen(const Ref<BaseScreen>& screen) {
  if (ScreenManager* manager = ScreenManager::instance()) manager->ShowScreen(screen.get());
}

ScreenManager& Manager() { return *ScreenManager::instance(); }

void BuildNameCard(MainMenuScreen& s, Transform* page) {
  Image* card = Card(page, "NameCard", {0, 0}, {380, 170});
  panel_kit::Place(card->rectTransform(), {0, 1}, {220, -230}, {380, 170});
  Transform* t = card->transform();
  Caption(t, "NameCaption", "your_name", CENTER, {0, 52}, {340, 30});
  InputField* field = Field(t, "NameInput", "your_name", CENTER, {0, 2}, {340, 58});
  field->contentType = InputField::ContentType::Name;
  field->onEndEdit.Subscribe(&s, [&s](const std::string& typed) { s.CommitName(typed); });
  // Typing clears the reason given for the last refused name. The label is set at the end of this
  // function, before the player can type.
  field->onValueChanged.Subscribe(&s, [&s](const std::string&) { s.nameMessage->text = ""; });
  s.playerNameInput.Reset(field);
  Text* message = panel_kit::Label(t, "NameMessage", "", 18, CENTER, {0, -50}, {360, 26});
  message->color = WARNING;
  s.nameMessage.Reset(message);
}

// A button that first lets a refused name edit speak, then does `fn`.
Button* PlayPill(MainMenuScreen& s, Transform* t, const char* name, const char* key, Vector2 anchor,
                 Vector2 pos, Vector2 size, Color color, std::function<void()> fn) {
  // The click asks TakeRefusedPress first: if this press has just ended a name edit with a
  // refusal, the action is skipped and the reason stays on the page.
  Button* b =
      Pill(s, t, name, Capitals(menu_text::Get(key)), anchor, pos, size, color, [&s, fn = std::move(fn)] {
        if (!s.TakeRefusedPress()) fn();
      });
  // The press comes before the click, so the flag is up to date by the time the click handler
  // reads it.
  b->onPress.Subscribe(&s, [&s] { s.OnButtonPressed(); });
  return b;
}

void BuildPlayColumn(MainMenuScreen& s, Transform* page) {
  const Vector2 right{1, 0.5f};
  const Vector2 big{360, 92}, mid{360, 70};
  s.playButton.Reset(PlayPill(s, page, "PlayButton", "play", right, {-220, 190}, big, ui::style::Green,
                              [&s] { s.QuickPlay(GameMode::PvP); }));
  s.teamFightButton.Reset(PlayPill(s, page, "TeamFightButton", "team_fight", right, {-220, 85}, mid,
                                   ui::style::Blue, [&s] { s.OnTeamFightBtnClick(); }));
  s.battleRoyaleButton.Reset(PlayPill(s, page, "BattleRoyaleButton", "battle_royale", right, {-220, 3}, mid,
                                      ORANGE, [&s] { s.OnBattleRoyaleBtnClick(); }));
  s.roomsButton.Reset(PlayPill(s, page, "RoomsButton", "play_online", right, {-220, -90}, mid,
                               ui::style::Yellow, [&s] { s.OnMultiplayerBtnClick(); }));
  s.createGameButton.Reset(PlayPill(s, page, "CreateGameButton", "create_game", right, {-220, -172}, mid,
                                    PURPLE, [&s] { s.OnCreateGameBtnClick(); }));
}

void BuildBottomRow(MainMenuScreen& s, Transform* page) {
  const Vector2 size{210, 60};
  PlayPill(s, page, "SettingsButton", "settings", BOTTOM_LEFT, {130, 56}, size, QUIET,
           [&s] { s.OnSettingsBtnClick(); });
  PlayPill(s, page, "HighscoresButton", "highscores", BOTTOM_LEFT, {350, 56}, size, QUIET,
           [&s] { s.OnHighscoresBtnClick(); });
  PlayPill(s, page, "ShopButton", "shop", BOTTOM_LEFT, {570, 56}, size, ORANGE, [&s] { s.OnShopBtnClick(); });
  PlayPill(s, page, "SavedGamesButton", "saved_games", BOTTOM_LEFT, {790, 56}, size, QUIET,
           [&s] { s.OnSavedGamesBtnClick(); });
  PlayPill(s, page, "FreeCoinsButton", "free_coins", BOTTOM_LEFT, {1010, 56}, size, ui::style::Yellow,
           [&s] { s.OnFreeCoinsBtnClick(); });
  Text* version = panel_kit::Label(page, "VersionLabel", "", 18, TOP_RIGHT, {-150, -22}, {260, 26});
  version->color = Color::white();
  version->alignment = TextAnchor::MiddleRight;
  s.gameVersionLabel.Reset(version);
}

}  // namespace

bool MainMenuScreen::CommitName(const std::string& typed) {
  player_name::Check check = player_name::Examine(typed);
  // The field's end of edit commits the kept name once more: that leaves the message alone.
  bool changed = !check.refusal && check.name != StorageController::PlayerName();
  // Storage is written only when an accepted name differs from the stored one. Committing the same
  // name again therefore writes nothing and leaves the message as it is.
  if (changed) StorageController::SetPlayerName(check.name);
  if (nameMessage && (check.refusal || changed))
    nameMessage->text = check.refusal ? menu_text::Get(check.refusal) : "";
  // On a refusal this puts the stored name back; otherwise it shows the name as kept. It has to be
  // the silent setter, because a change notice would run the handler that blanks the message just
  // written.
  if (playerNameInput) playerNameInput->SetTextWithoutNotify(StorageController::PlayerName());
  return !check.refusal;
}

void MainMenuScreen::QuickPlay(GameMode mode) {
  MenuJoinOverlay* overlay = MenuJoinOverlay::Find();
  // The overlay is tested before the name is committed, so a press during a join changes nothing.
  if (!overlay || overlay->busy()) return;
  if (playerNameInput && !CommitName(playerNameInput->text())) return;
  autoJoinGameAfterConnection = true;
  // Without a catalogue, or when it has no map for the mode, the map stays empty and the overlay
  // is still asked to join.
  std::optional<MapID> map = DataModel::instance() ? DataModel::instance()->GetRandomMap(mode) : std::nullopt;
  overlay->QuickJoin(mode, map);
}

void MainMenuScreen::OnMultiplayerBtnClick() {
  if (playerNameInput && !CommitName(playerNameInput->text())) return;
  // gameType() returns a reference, so this sets the shared mode to the team fight before the room
  // browser opens.
  MultiplayerController::gameType() = GameMode::TeamFight;
  OpenScreen(Manager().gameConnectionScreen);
}

void MainMenuScreen::OnCreateGameBtnClick() {
  if (playerNameInput && !CommitName(playerNameInput->text())) return;
  OpenScreen(Manager().gameTypeSelectScreen);
}

void MainMenuScreen::OnFreeCoinsBtnClick() { OpenScreen(Manager().freeMoneyScreen); }
void MainMenuScreen::OnShopBtnClick() { OpenScreen(Manager().shopScreen); }
void MainMenuScreen::OnSettingsBtnClick() { OpenScreen(Manager().settingsScreen); }
void MainMenuScreen::OnHighscoresBtnClick() { OpenScreen(Manager().highscoresScreen); }
void MainMenuScreen::OnSavedGamesBtnClick() { OpenScreen(Manager().loadSavedGameScreen); }

void MainMenuScreen::OnButtonPressed() {
  // Example: a refused name is typed and the finger goes down on Play. CommitName puts the stored
  // name back in the field and returns false, so the flag becomes true. Without the flag the click
  // would go on, since QuickPlay would then find the valid stored name in the field. A press with
  // no edit open sets the flag to false, so an old refusal does not linger.
  pressEndedRefusedEdit_ =
      playerNameInput && playerNameInput->isFocused() && !CommitName(playerNameInput->text());
}

// Reads and clears the flag in one step, so one refusal holds back one click and the next press
// works.
bool MainMenuScreen::TakeRefusedPress() { return std::exchange(pressEndedRefusedEdit_, false); }

void MainMenuScreen::Start() {
  // A stored name too long for the field is cut to fit and kept that way.
  std::string name = StorageController::PlayerName();
  // The length is counted in code points, not bytes, so a name in a script with multi-byte letters
  // is neither cut too early nor split inside a letter.
  if (name != "Player" && utf8::CodePointCount(name) > static_cast<size_t>(player_name::MAX_LETTERS)) {
    name = utf8::Prefix(name, player_name::MAX_LETTERS);
    StorageController::SetPlayerName(name);
  }
  if (playerNameInput) playerNameInput->SetTextWithoutNotify(name);
  if (gameVersionLabel)
    gameVersionLabel->text = menu_text::Get("version") + " " + SystemInfo::Current().version();
  TellConnectionLost();
}

void MainMenuScreen::TellConnectionLost() {
  MultiplayerController* rooms = MultiplayerController::instance();
  if (!rooms || !rooms->connectionLost) return;
  // Cleared before the notice is shown, so one lost connection is told once, even if the menu
  // starts again.
  rooms->connectionLost = false;
  // The notice is built the first time it is needed and used again after that.
  if (!connectionLostNotice) connectionLostNotice.Reset(ErrorScreen::Build("ConnectionLostScreen"));
  // The notice's buttons can be pressed long after this call returns, so they reach the page
  // through a Ref and test it.
  Ref<MainMenuScreen> self(this);
  auto dismiss = [self] {
    if (self && self->connectionLostNotice) self->connectionLostNotice->Hide();
  };
  connectionLostNotice->Show({menu_text::Get("connection_lost"), menu_text::Get("connection_lost_reason"),
                              menu_text::Get("retry"),
                              [self, dismiss] {
                                // The notice is hidden before the new join starts. The mode comes
                                // from the shared gameType(), which is why Retry needs no mode of
                                // its own.
                                dismiss();
                                if (self) self->QuickPlay(MultiplayerController::gameType());
                              },
                              menu_text::Get("menu"), dismiss});
}

bool MainMenuScreen::showsConnectionLost() const {
  return connectionLostNotice && connectionLostNotice->shown();
}

void MainMenuScreen::OnShow() {
  BaseScreen::OnShow();
  // The name may have been changed in storage while another page was open; the field takes it over
  // without running the change handler.
  if (playerNameInput) playerNameInput->SetTextWithoutNotify(StorageController::PlayerName());
}

MainMenuScreen* BuildMainMenuScreen(Transform* canvas) {
  RectTransform* page = Page(canvas, "MainMenuScreen", false);
  // The component has to exist before the builders below, since they store their widgets in it and
  // capture it in the button handlers.
  auto* s = page->gameObject()->AddComponent<MainMenuScreen>();
  Text* title = panel_kit::Title(page->transform(), "GameTitle", "BRAWLFIELD", 84, TOP, {0, -70}, {900, 100});
  title->color = TITLE;
  BuildNameCard(*s, page->transform());
  BuildPlayColumn(*s, page->transform());
  BuildBottomRow(*s, page->transform());
  BuildNewGameBanner(page->transform());
  return s;
}

}  // namespace bf
