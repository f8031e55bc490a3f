// The in-match window: the hub of the match screen that the match, the characters, the weapons
// and the cameras reach for the clock, the ammunition and grenade counters, the crosshair and
// aim marker, the control panel of the current body or vehicle, chat lines, the pause panel,
// the side choice, the result tables and the small panels of the match's start.
#pragma once

#include <string>
#include <vector>

#include "camera_input/camera_input_seams.h"
#include "data/game_types.h"
#include "match/match_seams.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "ui/hud_seams.h"
#include "weapons/weapons_seams.h"

namespace bf {

class Canvas;
class CharacterMotor;
class FragsWidget;
class GameInputController;
class GameObject;
class GameWindow;
class Image;
class RectTransform;
class RespawnFadePanel;
class Text;

struct GameWindowStatics {
  GameWindow* instance = nullptr;
};

class GameWindow : public Component, public IGameWindow, public IWeaponsWindow, public ICameraWindow {
 public:
  static constexpr const char* MENU_SCENE = "MainMenu";
  static constexpr const char* RESTART_SCENE = "GameScene";

  static GameWindow* instance();

  // --- fields ---
  Ref<GameObject> MainUI;
  Ref<RectTransform> PlayerControlsPanel, CarControlsPanel, PlaneControlsPanel, HorseControlsPanel;
  Ref<GameObject> HeliControlsPanel;
  Ref<RectTransform> PausePanel;
  Ref<Text> timelLabel;
  Ref<Text> ammoCount;
  Ref<Text> grenadesCount, smokeGrenadesCount, molotovGrenadesCount;
  Ref<Image> AimSprite;
  Ref<Image> crosshair;
  std::vector<Ref<Text>> chatLines;
  Ref<GameObject> ChatWidget;
  // The line being typed, shown while the chat's keyboard is open.
  Ref<Text> chatTypingText;
  Ref<FragsWidget> fragsWidget;
  SeamRef<IInventoryWidget> inventaryWidget;
  Ref<GameObject> getInCarButton;
  Ref<GameObject> cameraModeBtn;
  Ref<GameObject> sniperAimPanel;
  Ref<Image> jetpackFuelIndicator;
  Ref<RespawnFadePanel> respawnPanel;
  SeamRef<ITeamSelectionPanel> teamSelectionPanel;
  Ref<GameObject> kickOutWindow;
  SeamRef<IResultTable> dmFinalTable, teamFightFinalTable, captureFlagFinalTable, battleRoyalePvPFinalTable;
  Ref<GameObject> WaitingOtherPlayersPanel, survivalEndPanel;
  Ref<GameObject> NetworkConnectionPanel;
  Ref<Canvas> gameWindowCanvas;
  Ref<GameInputController> gameInputController;
  Ref<Component> inventoryInputController;
  SeamRef<IChatInput> chatInput;
  double ts = 0.0;  // seconds shown by the clock

  // --- the weapons' window ---
  void SetAmmo(int ammo) override;
  void SetGrenades(int val, int smokes, int molotov) override;
  void ShowCrosshair(bool val) override;
  void SetShootBtnMode(ShootBtnMode mode) override;
  void ShowSniperModeBtn(bool show) override;

  // --- the cameras' window ---
  Vector2 AimScreenPosition() const override;
  void HighlightAim() override;
  void DeHighlightAim() override;
  void OnEnterSniperMode(bool enter) override;

  // --- the match's window ---
  void OnMatchFinished() override;
  void OnContinurGame() override;
  void HideNetworkConnectionPanel() override;
  bool ShowTeamSelection() override;
  void DeleteWeaponSelection() override;
  void RefreshTeamScores() override { UpdateFragsCount(); }
  void ShowGetInCarBtn(bool show) override;
  void HideWaitingOtherPlayersPanel(int roomPlayersCount) override;
  void SetJetpackFuelFill(float fill) override;
  void UpdateHP(float hitPoints) override;
  void LogMessage(const std::string& text) override;
  void UpdateCaptuedFlagsCount(int ourScore, int theirScore) override;

  // --- vehicles, inventory, panels ---
  void OnEnterVehicleMode(VehicleType type);
  void OnEnterVehicleMode(int type) override;
  void OnEnterPlayerMode() override;
  void ShowInventary(bool show);
  void ShowMainUI(bool show);
  void UpdateFragsCount();
  void HideTeamJoiningPanel();
  void SetChatText(const std::vector<std::string>& lines) override;
  void OnPause();
  void OnPauseExit();
  void TogglePause() override;
  void OnNextWeapon(int sign);
  void OnWriteChatMeesgeBtn();
  void OnOpenChatBtn();
  void OnMenuButtonClick();
  void OnRestartButtonClick();
  void ShowRespawnWhiteScreen(bool show);

  // The clock's text for a number of seconds: minutes and seconds, two digits each (hours are
  // dropped: 3725 s shows 02:05).
  static std::string FormatClock(double seconds);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void AdoptControls();
  void UpdateClock();
  static double BattleRoyaleClock();
  void UpdateChatTyping();
  void PaintAim(Color c);
  void WatchOurPlayer(CharacterMotor* player);
  double sceneStartTime_ = 0.0;
  int shownClockSeconds_ = -1;
};

}  // namespace bf
