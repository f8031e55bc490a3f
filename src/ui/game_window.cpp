/*
 * Implements the hub through which other parts of a match change what is on screen. Awake
 * publishes the window through its own per-device pointer and the seams of the match, character,
 * weapons and camera modules, and OnDestroy withdraws it. Start adopts the controls built outside
 * the window, watches our player and paints the aim, while Update refreshes the clock and the line
 * being typed. The remaining methods mainly set a label, switch a panel or pass a request to a
 * widget. Panels and labels are optional: an unset reference makes the call skip that element.
 */
#include "ui/game_window.h"

#include <cmath>

#include "camera_input/aim_marker.h"
#include "camera_input/game_input_controller.h"
#include "camera_input/match_controls.h"
#include "character/character_motor.h"
#include "match/battle_royale_safe_zone.h"
#include "match/chat_controller.h"
#include "match/game_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/input/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_query.h"
#include "ui/frags_widget.h"
#include "ui/game_message_logger.h"
#include "ui/hip_points_widget.h"
#include "ui/hud_style.h"
#include "ui/menu_texts.h"
#include "ui/respawn_fade_panel.h"
#include "weapons/weapon_selection_widget.h"

namespace bf {

namespace {

template <class T>
void Show(const Ref<T>& ref, bool show) {
  if (T* t = ref.get()) t->gameObject()->SetActive(show);
}
void Show(const Ref<GameObject>& ref, bool show) {
  if (GameObject* go = ref.get()) go->SetActive(show);
}

void SetCount(const Ref<Text>& label, int value) {
  Text* t = label.get();
  if (!t) return;
  t->text = std::to_string(value);
  // Each counter sits in its own parent (a badge), shown only while there is something to count.
  if (Transform* parent = t->transform()->parent()) parent->gameObject()->SetActive(value != 0);
}

CharacterMotor* OurPlayer() {
  GameController* gc = GameController::instance();
  return gc ? gc->OurPlayer : nullptr;
}

// A control of the on-screen controls by its name, when they exist.
GameObject* Control(const char* name) {
  auto* rt = ui::Find<RectTransform>(name);
  return rt ? rt->gameObject() : nullptr;
}

}  // namespace

GameWindow* GameWindow::instance() { return Device::Current().Get<GameWindowStatics>().instance; }

// --- lifecycle --------------------------------------------------------------------------------

void GameWindow::Awake() {
  Device::Current().Get<GameWindowStatics>().instance = this;
  MatchSeams::Current().gameWindow = this;
  CharacterSeams::Current().window = this;
  WeaponsSeams::Current().gameWindow = this;
  CameraInputSeams::Current().gameWindow = this;
  sceneStartTime_ = Time::timeAsDouble();
  if (!gameWindowCanvas) gameWindowCanvas.Reset(gameObject()->GetComponentInParent<Canvas>());
}

void GameWindow::OnDestroy() {
  auto& s = Device::Current().Get<GameWindowStatics>();
  // Each pointer is cleared only if it still names this window: when a new window has run Awake
  // before the old one is destroyed, the new registration stays.
  if (s.instance == this) s.instance = nullptr;
  if (MatchSeams::Current().gameWindow == this) MatchSeams::Current().gameWindow = nullptr;
  if (CharacterSeams::Current().window == this) CharacterSeams::Current().window = nullptr;
  if (WeaponsSeams::Current().gameWindow == this) WeaponsSeams::Current().gameWindow = nullptr;
  if (CameraInputSeams::Current().gameWindow == this) CameraInputSeams::Current().gameWindow = nullptr;
}

void GameWindow::Start() {
  // Has to come before DeHighlightAim below, which paints the AimSprite that is looked up here.
  AdoptControls();
  // Survival has no match clock: its box gives the place to the wave box.
  if (GameController::gameType() == GameMode::ZombieSurvival) {
    Show(timelLabel, false);
    if (Text* t = timelLabel.get(); t && t->transform()->parent())
      t->transform()->parent()->gameObject()->SetActive(false);
  }
  // Our player may exist before the window or appear later, so the present one is watched now and
  // later ones through the event.
  if (CharacterMotor* ours = OurPlayer()) WatchOurPlayer(ours);
  GameController::OurPlayerCreated().Subscribe(this, [this](CharacterMotor* p) { WatchOurPlayer(p); });
  DeHighlightAim();
  UpdateClock();
}

// The on-screen controls are built beside the window: the aim marker, the get-in and camera
// buttons and the input controller are theirs, and the window works them.
void GameWindow::AdoptControls() {
  if (!AimSprite)
    if (auto* marker = ui::Find<AimMarker>(MatchControls::AIM)) {
      Image* ring = marker->gameObject()->GetComponentInChildren<Image>(true);
      AimSprite.Reset(ring);
    }
  if (!getInCarButton) getInCarButton.Reset(Control(MatchControls::ENTER_CAR));
  if (!cameraModeBtn) cameraModeBtn.Reset(Control(MatchControls::CAMERA_TYPE));
  if (!gameInputController) gameInputController.Reset(GameInputController::instance());
}

// Hooks the respawn of one player object. The subscription belongs to that object, so a newly
// created player needs a call of its own.
void GameWindow::WatchOurPlayer(CharacterMotor* player) {
  if (!player) return;
  player->PlayerRespawned.Subscribe(this, [this](CharacterMotor*) { ShowRespawnWhiteScreen(true); });
}

void GameWindow::Update() {
  UpdateClock();
  UpdateChatTyping();
}

void GameWindow::UpdateChatTyping() {
  Text* label = chatTypingText.get();
  if (!label) return;
  ChatController* chat = ChatController::Instance();
  bool typing = chat && chat->typing();
  GameObject* line =
      label->transform()->parent() ? label->transform()->parent()->gameObject() : label->gameObject();
  if (line->activeSelf() != typing) line->SetActive(typing);
  if (!typing) return;
  // typing is true only when chat is set, so the pointer needs no further test from here on.
  std::string typed = chat->typedText();
  // The cursor blinks twice a second after what is typed.
  bool cursor = static_cast<long long>(Time::time() * 2.0f) % 2 == 0;
  // Only the typed text goes through Sanitize; the tags and the cursor are added afterwards,
  // outside its length limit.
  std::string text = typed.empty()
                         ? "<color=#9AA3B5>" + menu_text::Get(ChatController::PLACEHOLDER) + "</color>"
                         : ChatController::Sanitize(typed, ChatController::MAX_MESSAGE_LENGTH);
  text = "<b>" + menu_text::Get("hud_say") + "</b> " + text + (cursor ? "|" : "");
  // Assigned only when different: while nothing is typed that is once per blink phase, every half
  // second, and not each frame.
  if (label->text != text) label->text = text;
}

// --- clock ------------------------------------------------------------------------------------

std::string GameWindow::FormatClock(double seconds) {
  // A clock a moment past its end shows 00:00, never negative digits.
  long long whole = static_cast<long long>(std::floor(std::max(0.0, seconds)));
  int minutes = static_cast<int>((whole / 60) % 60), secs = static_cast<int>(whole % 60);
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, secs);
  return buf;
}

// A battle royale has no match periods: its clock counts down to the safe zone's next move,
// first until it starts to close in, then until it has closed. Before the drop it shows the
// whole battle's length.
double GameWindow::BattleRoyaleClock() {
  BattleRoyaleSafeZone* zone = BattleRoyaleSafeZone::instance();
  if (!zone) return 0.0;
  if (!zone->started()) return zone->period();
  float untilShrink = zone->secondsUntilShrink();
  // Once untilShrink is no longer positive, the rest of the period counts: with a period of 120
  // and 100 seconds since the drop, 20 are left. Past the end the result stays at 0.
  return untilShrink > 0 ? untilShrink : std::max(0.0f, zone->period() - zone->sinceDrop());
}

// Picks the seconds by mode, stores them in ts and rewrites the label only when the whole second
// changes. Sandbox counts up from Awake, battle royale follows the safe zone, and the other timed
// modes take the controller's remaining time.
void GameWindow::UpdateClock() {
  Text* label = timelLabel.get();
  if (!label) return;
  GameMode mode = GameController::gameType();
  if (mode == GameMode::ZombieSurvival) return;  // hidden: the wave box stands in its place
  if (mode == GameMode::Sandbox) {
    ts = Time::timeAsDouble() - sceneStartTime_;
  } else if (mode == GameMode::BattleRoyalePvP || mode == GameMode::BattleRoyaleTeams) {
    ts = BattleRoyaleClock();
  } else {
    GameController* gc = GameController::instance();
    ts = gc ? gc->TimeUntilTheEndOfLevel : 0.0;
  }
  // Rounds down as FormatClock does, so the comparison and the text agree: 59.9 and 59.1 are both
  // 59 and cause one write. The stored value starts at -1, so even a first reading of 0 counts as
  // a change.
  int whole = static_cast<int>(std::floor(std::max(0.0, ts)));
  if (whole == shownClockSeconds_) return;  // the text changes once a second
  shownClockSeconds_ = whole;
  label->text = FormatClock(ts);
}

// --- the weapons' window ----------------------------------------------------------------------

void GameWindow::SetAmmo(int ammo) {
  if (Text* t = ammoCount.get()) t->text = std::to_string(ammo);
}

void GameWindow::SetGrenades(int val, int smokes, int molotov) {
  SetCount(grenadesCount, val);
  SetCount(smokeGrenadesCount, smokes);
  SetCount(molotovGrenadesCount, molotov);
}

void GameWindow::ShowCrosshair(bool val) { Show(crosshair, val); }

void GameWindow::SetShootBtnMode(ShootBtnMode mode) {
  if (GameInputController* in = gameInputController.get()) in->SetShootBtnMode(mode);
}

void GameWindow::ShowSniperModeBtn(bool show) {
  if (GameInputController* in = gameInputController.get()) in->ShowSniperModeBtn(show);
}

// --- the cameras' window ----------------------------------------------------------------------

Vector2 GameWindow::AimScreenPosition() const {
  Image* aim = AimSprite.get();
  RectTransform* rt = aim ? aim->rectTransform() : nullptr;
  // The marker's centre counts only once it has been laid out and is active in the hierarchy.
  // Otherwise the aim point is the middle of the screen, for example 960, 540 at 1920 by 1080.
  if (rt && rt->laidOut() && aim->gameObject()->activeInHierarchy()) return rt->screenCenter();
  return {Screen::width() * 0.5f, Screen::height() * 0.5f};
}

void GameWindow::PaintAim(Color c) {
  Image* aim = AimSprite.get();
  if (!aim) return;
  // The marker may be drawn in pieces (a ring and a dot under the marker's object): each
  // painted part takes the colour, a ring's outline a little stronger so it reads on any map.
  Transform* root = aim->transform();
  // AimSprite may be one piece of the marker, so the search climbs one level, but only to a parent
  // that carries AimMarker; otherwise unrelated images beside it would be painted too.
  if (Transform* parent = root->parent(); parent && parent->gameObject()->GetComponent<AimMarker>())
    root = parent;
  for (Image* img : root->gameObject()->GetComponentsInChildren<Image>(true)) {
    // Parts with zero alpha are left alone, since the new colour brings its own alpha and could
    // make them appear.
    if (img->color.a > 0.0f) img->color = c;
    if (img->outlineWidth > 0.0f) img->outlineColor = {c.r, c.g, c.b, 0.9f};
  }
}

void GameWindow::HighlightAim() { PaintAim(hud_style::AIM_HIGHLIGHT); }

void GameWindow::DeHighlightAim() { PaintAim(hud_style::AIM_NORMAL); }

void GameWindow::OnEnterSniperMode(bool enter) { Show(sniperAimPanel, enter); }

// --- the match's window -----------------------------------------------------------------------

void GameWindow::ShowMainUI(bool show) { Show(MainUI, show); }

// Puts the result table of the current mode in place of the main UI. Zombie survival and sandbox
// reach the default branch and show no table here.
void GameWindow::OnMatchFinished() {
  ShowMainUI(false);
  switch (GameController::gameType()) {
    case GameMode::PvP:
      if (auto* t = dmFinalTable.get()) t->Show();
      break;
    case GameMode::TeamFight:
      if (auto* t = teamFightFinalTable.get()) t->ShowTable();
      break;
    case GameMode::CaptureFlag:
      if (auto* t = captureFlagFinalTable.get()) t->ShowTable();
      break;
    case GameMode::BattleRoyalePvP:
    case GameMode::BattleRoyaleTeams:  // the last side standing, on the same table
      if (auto* t = battleRoyalePvPFinalTable.get()) t->ShowTable();
      break;
    default:
      break;
  }
}

void GameWindow::OnContinurGame() {
  ShowMainUI(true);
  switch (GameController::gameType()) {
    case GameMode::PvP:
    case GameMode::Sandbox:
      if (auto* t = dmFinalTable.get()) t->Hide();
      break;
    case GameMode::TeamFight:
      if (auto* t = teamFightFinalTable.get()) t->HideTable();
      break;
    case GameMode::CaptureFlag:
      if (auto* t = captureFlagFinalTable.get()) t->HideTable();
      break;
    default:
      break;
  }
}

void GameWindow::HideNetworkConnectionPanel() { Show(NetworkConnectionPanel, false); }

// Without a panel it returns false and leaves the main UI as it was, so the caller can tell that
// no choice is on screen. HideTeamJoiningPanel is the counterpart that brings the main UI back.
bool GameWindow::ShowTeamSelection() {
  ITeamSelectionPanel* panel = teamSelectionPanel.get();
  if (!panel) return false;
  ShowMainUI(false);
  panel->Show();
  return true;
}

void GameWindow::HideTeamJoiningPanel() {
  ShowMainUI(true);
  if (auto* panel = teamSelectionPanel.get()) panel->Hide();
}

void GameWindow::DeleteWeaponSelection() {
  if (WeaponSelectionWidget* w = WeaponSelectionWidget::instance()) w->Delete();
}

void GameWindow::UpdateCaptuedFlagsCount(int ourScore, int theirScore) {
  if (FragsWidget* f = fragsWidget.get()) f->UpdateCaptuedFlagsCount(ourScore, theirScore);
}

void GameWindow::UpdateFragsCount() {
  if (FragsWidget* f = fragsWidget.get()) f->UpdateFragsCount();
}

void GameWindow::ShowGetInCarBtn(bool show) { Show(getInCarButton, show); }

void GameWindow::HideWaitingOtherPlayersPanel(int /*roomPlayersCount*/) {
  Show(WaitingOtherPlayersPanel, false);
}

void GameWindow::SetJetpackFuelFill(float fill) {
  Image* gauge = jetpackFuelIndicator.get();
  if (!gauge) return;
  // Set first and read back below, so the frame is judged by the value the gauge itself holds: at
  // 0.5 it shows, at 1 it hides.
  gauge->SetFillAmount(fill);
  // The gauge shows while the pack is in use, and goes once it is full again.
  if (Transform* frame = gauge->transform()->parent())
    frame->gameObject()->SetActive(gauge->fillAmount < 0.999f);
}

void GameWindow::UpdateHP(float hitPoints) {
  if (HipPointsWidget* w = HipPointsWidget::instance()) w->UpdateHP(hitPoints);
}

void GameWindow::LogMessage(const std::string& text) {
  if (GameMessageLogger* log = GameMessageLogger::instance()) log->LogMessage(text);
}

// --- vehicles and panels ----------------------------------------------------------------------

void GameWindow::OnEnterVehicleMode(VehicleType type) { OnEnterVehicleMode(static_cast<int>(type)); }

void GameWindow::OnEnterVehicleMode(int type) {
  // A number that is no VehicleType becomes -1 and takes the default branch: no vehicle panel
  // opens, yet the lines after the switch still run.
  switch (EnumFromInt<VehicleType>(type).value_or(static_cast<VehicleType>(-1))) {
    case VehicleType::Heli:
      Show(HeliControlsPanel, true);
      break;
    case VehicleType::Plane:
      Show(PlaneControlsPanel, true);
      break;
    case VehicleType::Horse:
      Show(HorseControlsPanel, true);
      break;
    case VehicleType::Car:
    case VehicleType::Moto:
      Show(CarControlsPanel, true);
      break;
    default:
      break;
  }
  Show(PlayerControlsPanel, false);
  if (auto* inv = inventaryWidget.get()) inv->ShawAllInventoryWidgetUI(false);
  Show(cameraModeBtn, false);
}

// Goes back to the walking controls from whichever vehicle was in use. All four vehicle panels are
// closed, because the window does not remember which one was open.
void GameWindow::OnEnterPlayerMode() {
  Show(CarControlsPanel, false);
  Show(PlayerControlsPanel, true);
  Show(getInCarButton, false);
  if (auto* inv = inventaryWidget.get()) inv->ShawInventoryCallBtn(true);
  Show(HeliControlsPanel, false);
  Show(PlaneControlsPanel, false);
  Show(HorseControlsPanel, false);
  Show(cameraModeBtn, true);
  ShowCrosshair(true);
}

void GameWindow::ShowInventary(bool show) {
  IInventoryWidget* inv = inventaryWidget.get();
  if (!inv) return;
  if (show)
    inv->Show();
  else
    inv->CloseWidget();
}

// Fills the chat slots from the front. With five slots and three lines, slots 0 to 2 are filled
// and shown, while 3 and 4 are emptied and stay hidden; lines beyond the last slot are not shown.
void GameWindow::SetChatText(const std::vector<std::string>& lines) {
  for (const auto& slot : chatLines)
    if (Text* t = slot.get())
      if (Transform* parent = t->transform()->parent()) parent->gameObject()->SetActive(false);
  for (size_t i = 0; i < chatLines.size(); ++i) {
    Text* t = chatLines[i].get();
    if (!t) continue;
    Transform* parent = t->transform()->parent();
    if (i < lines.size()) {
      if (parent) parent->gameObject()->SetActive(true);
      t->text = lines[i];
      // An empty line hides its parent again but still uses up the slot, so later lines do not
      // move up.
      if (parent && t->text.empty()) parent->gameObject()->SetActive(false);
    } else {
      t->text.clear();
    }
  }
}

void GameWindow::OnPause() { Show(PausePanel, true); }

void GameWindow::OnPauseExit() { Show(PausePanel, false); }

// No separate flag is kept: the panel's own active state decides, so a direct OnPause or
// OnPauseExit call cannot put the toggle out of step.
void GameWindow::TogglePause() {
  RectTransform* panel = PausePanel.get();
  if (panel && panel->gameObject()->activeSelf())
    OnPauseExit();
  else
    OnPause();
}

void GameWindow::OnNextWeapon(int sign) {
  if (CharacterMotor* ours = OurPlayer()) ours->SelectNextWeapon(sign);
}

// A chat input assigned to the window takes precedence; the shared chat controller is used only
// when there is none.
void GameWindow::OnWriteChatMeesgeBtn() {
  if (IChatInput* chat = chatInput.get())
    chat->OpenKeyboard();
  else if (ChatController* ours = ChatController::Instance())
    ours->OpenKeyboard();
}

void GameWindow::OnOpenChatBtn() {
  if (GameObject* chat = ChatWidget.get()) chat->SetActive(!chat->activeSelf());
}

void GameWindow::OnMenuButtonClick() { SceneManager::LoadScene(MENU_SCENE); }

void GameWindow::OnRestartButtonClick() { SceneManager::LoadScene(RESTART_SCENE); }

// The argument is ignored and the panel is shown either way, so passing false does not hide it.
void GameWindow::ShowRespawnWhiteScreen(bool /*show*/) {
  if (RespawnFadePanel* panel = respawnPanel.get()) panel->Show();
}

}  // namespace bf
