// Builds the match screen in code: the window's canvas with its counters, panels and notices,
// and the tag layer under the on-screen controls. The app calls SetupGameWindow once per
// device; every map scene loaded afterwards gets the window.
#pragma once

namespace bf {

class GameWindow;

// Object names (tests and other screens find the widgets by them).
struct HudNames {
  static constexpr const char* CANVAS = "GameWindow";
  static constexpr const char* TAG_CANVAS = "HudCanvas";
  static constexpr const char* HUD_MANAGER = "HUDManager";
  static constexpr const char* MAIN_UI = "MainUI";
  static constexpr const char* CLOCK = "TimeLabel";
  static constexpr const char* CLOCK_PLATE = "MatchClock";
  static constexpr const char* FRAGS_PLATE = "FragsPlate";
  static constexpr const char* TEAM_A_PLATE = "TeamAPlate";
  static constexpr const char* TEAM_B_PLATE = "TeamBPlate";
  static constexpr const char* ALIVE_PLATE = "AlivePlate";
  static constexpr const char* AMMO = "AmmoCount";
  static constexpr const char* GRENADES = "GrenadesCount";
  static constexpr const char* SMOKES = "SmokeGrenadesCount";
  static constexpr const char* MOLOTOVS = "MolotovGrenadesCount";
  static constexpr const char* PREV_WEAPON = "PrevWeaponButton";
  static constexpr const char* NEXT_WEAPON = "NextWeaponButton";
  static constexpr const char* CROSSHAIR = "Crosshair";
  static constexpr const char* PLAYER_PANEL = "PlayerControlsPanel";
  static constexpr const char* CAR_PANEL = "CarControlsPanel";
  static constexpr const char* PLANE_PANEL = "PlaneControlsPanel";
  static constexpr const char* HORSE_PANEL = "HorseControlsPanel";
  static constexpr const char* HELI_PANEL = "HeliControlsPanel";
  static constexpr const char* PAUSE_BUTTON = "PauseButton";
  static constexpr const char* PAUSE_PANEL = "PausePanel";
  static constexpr const char* RESUME_BUTTON = "ResumeButton";
  static constexpr const char* LEAVE_BUTTON = "LeaveMatchButton";
  static constexpr const char* PAUSE_NOTE = "PauseNote";
  static constexpr const char* PAUSE_CAMERA_TYPE = "PauseCameraType";
  static constexpr const char* PAUSE_VIEW_MODE = "PauseViewMode";
  static constexpr const char* PAUSE_AUTOSHOOT = "PauseAutoshoot";
  static constexpr const char* CHAT_LINE = "ChatLine";  // + index
  static constexpr const char* CHAT_BUTTON = "ChatButton";
  static constexpr const char* CHAT_WIDGET = "ChatWidget";
  static constexpr const char* CHAT_TYPING = "ChatTyping";
  static constexpr const char* CHAT_WRITE = "WriteChatButton";
  static constexpr const char* FRAGS = "FragsWidget";
  static constexpr const char* FRAGS_COUNT = "FragsCount";
  static constexpr const char* TEAM_A_COUNT = "TeamA_fragsCount";
  static constexpr const char* TEAM_B_COUNT = "TeamB_fragsCount";
  static constexpr const char* ALIVE_COUNT = "AliveCount";
  static constexpr const char* WAVE_PLATE = "WavePlate";
  static constexpr const char* WAVE_COUNT = "WaveCount";
  static constexpr const char* WAVE_STATE = "WaveState";
  static constexpr const char* HEALTH = "HipPointsWidget";
  static constexpr const char* HEALTH_LINE = "HealthLine";
  static constexpr const char* HEALTH_LABEL = "HealthLabel";
  static constexpr const char* LEVEL = "PlayerLevelWidget";
  static constexpr const char* LEVEL_LABEL = "LevelLabel";
  static constexpr const char* LEVEL_LINE = "LevelLine";
  static constexpr const char* MESSAGE = "MessageStrip";
  static constexpr const char* KILL_EVENTS = "KillEventsWidget";
  static constexpr const char* KILL = "KillNotice";
  static constexpr const char* KILL_ASSIST = "KillAssistNotice";
  static constexpr const char* REVENGE = "RevengeNotice";
  static constexpr const char* DAMAGE_FX = "DamageFXWidget";
  static constexpr const char* DAMAGE_FLASH = "RangeDamageFlash";
  static constexpr const char* JETPACK_FUEL = "JetpackFuel";
  static constexpr const char* SNIPER = "SniperAimPanel";
  static constexpr const char* RESPAWN = "RespawnPanel";
  static constexpr const char* CONNECTING = "NetworkConnectionPanel";
  static constexpr const char* WAITING = "WaitingOtherPlayersPanel";
};

struct GameWindowLayout {
  static constexpr int SORTING_ORDER = 20;     // over the on-screen controls
  static constexpr int TAG_SORTING_ORDER = 5;  // name tags and damage numbers: under them
  static constexpr int CHAT_SLOTS = 5;
};

// Registers the tag, damage-number and hit-direction templates (once per process).
void RegisterHudTemplates();
// Builds the window into the current scene now; returns the existing one when there is one.
GameWindow* BuildGameWindow();
// From now on every map scene the current device loads gets the window right after it is built.
void SetupGameWindow();

}  // namespace bf
