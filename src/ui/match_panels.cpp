/*
 * Builds the windows of a match in code and connects them to their components. BuildMatchPanels
 * creates the game window, then has one builder per panel add its layout, fill the component's
 * references and wire its buttons. The finished panels are kept in the device's MatchPanels, and
 * several are also handed to the GameWindow. Panels that must go on working while hidden sit on a
 * holder that stays on, with the visible window as its child. SetupMatchPanels registers the whole
 * build for every map scene, and HasPanels keeps it from running twice over living panels.
 */
#include "ui/match_panels.h"

#include "match/match_scene.h"

#include <string>

#include "camera_input/killer_camera.h"
#include "camera_input/match_controls.h"
#include "data/data_model.h"
#include "data/game_types.h"
#include "data/match_state.h"
#include "match/game_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/net/network_view.h"
#include "platform/ui/ui_factory.h"
#include "ui/battle_royale_lobby_waiting_panel.h"
#include "ui/battle_royale_pvp_final_table.h"
#include "ui/capture_flag_final_table.h"
#include "ui/death_match_panel.h"
#include "ui/final_table.h"
#include "ui/game_window.h"
#include "ui/game_window_layout.h"
#include "ui/hud_style.h"
#include "ui/kick_out_window.h"
#include "ui/match_panels_kit.h"
#include "ui/menu_texts.h"
#include "ui/my_killer_window.h"
#include "ui/pause_window.h"
#include "ui/players_list_widget.h"
#include "ui/sandbox_panels.h"
#include "ui/team_fight_final_table.h"
#include "ui/team_selection_panel.h"

namespace bf {

using Names = MatchPanelNames;
using namespace panel_kit;

namespace {

// Anchors are fractions of the parent with y pointing up, so an offset from TOP needs a negative y
// to move into the parent and one from BOTTOM a positive y.
constexpr Vector2 TOP{0.5f, 1}, BOTTOM{0.5f, 0}, MIDDLE{0.5f, 0.5f}, TOP_LEFT{0, 1}, TOP_RIGHT{1, 1};

using Builder = World::BuildScope;

// The catalogue's colours come first. Without a catalogue team A is blue, and any other value, not
// just team B, is red.
Color TeamColor(TeamID team) {
  if (DataModel* catalog = DataModel::instance()) return catalog->TeamColor(team);
  return team == TeamID::TeamA ? ui::style::Blue : ui::style::Red;
}

// A button that calls `fn` on `target` while the target lives.
template <class T, class Fn>
Button* Wire(Button* b, T* target, Fn fn) {
  Ref<T> ref(target);
  // The button owns its own subscription, so removing the handlers owned by the target does not
  // take this one off. The Ref test is what covers a target that is gone.
  b->onClick.Subscribe(b, [ref, fn] {
    if (T* t = ref.get()) fn(*t);
  });
  return b;
}

// An object that stays on (so its component hears the match) holding a window that does not.
RectTransform* Holder(Transform* parent, const std::string& name) {
  RectTransform* rt = ui::CreateRect(parent, name);
  // Stretched over the parent, so the anchors of the window inside measure from the full area.
  rt->Stretch();
  return rt;
}

GameObject* Notice(Transform* parent, const std::string& name, const std::string& text) {
  // The notice gets a layer of its own, so switching the returned object on or off takes the plate
  // and its text with it.
  RectTransform* layer = Layer(parent, name, false, false);
  Image* plate = Box(layer->transform(), "Plate", MIDDLE, {0, 80}, {620, 90}, ui::style::Red);
  Title(plate->transform(), "Text", text, 30.0f, MIDDLE, {}, {600, 80});
  return layer->gameObject();
}

// --- team selection ---------------------------------------------------------------------------

void BuildTeamColumn(Transform* panel, TeamSelectionPanel& p, TeamID team, float x) {
  // One function builds both columns. This flag picks the object names, the texts, the join call
  // and the panel's fields, so a change to the layout reaches both teams alike.
  bool a = team == TeamID::TeamA;
  Color color = TeamColor(team);
  Image* box = Box(panel, a ? "TeamABox" : "TeamBBox", MIDDLE, {x, -30}, {470, 450});
  Image* header = Box(box->transform(), "Header", TOP, {0, -36}, {430, 52}, color);
  Title(header->transform(), "Text", menu_text::Get(a ? "panel_team_a" : "panel_team_b"), 30.0f, MIDDLE, {},
        {420, 50});
  RectTransform* list = List(box->transform(), a ? "TeamAList" : "TeamBList", MIDDLE, {0, 15}, {430, 270});
  (a ? p.TeamAPlayersScrollContent : p.TeamBPlayersScrollContent).Reset(list);
  Button* join = PillButton(box->transform(), a ? Names::SELECT_TEAM_A : Names::SELECT_TEAM_B,
                            menu_text::Get("panel_join"), BOTTOM, {0, 48}, {240, 64}, ui::style::Green);
  // The join button calls the panel method of its own team; the flag is copied into the handler
  // because it is a local.
  Wire(join, &p, [a](TeamSelectionPanel& t) { a ? t.JoinToTeam_A() : t.JoinToTeam_B(); });
  (a ? p.SelectTeamA_Btn : p.SelectTeamB_Btn).Reset(join->gameObject());
  // The "full" plate has the same anchor, offset and size as the join button, so either one can
  // take the other's place. Only one should be on at a time, and the column starts with the join
  // button.
  Image* full = Box(box->transform(), a ? Names::FULL_TEAM_A : Names::FULL_TEAM_B, BOTTOM, {0, 48}, {240, 64},
                    Color::FromRGB(0x9AA0A6));
  full->cornerRadius = 32.0f;
  Title(full->transform(), "Text", menu_text::Get("panel_full"), 26.0f, MIDDLE, {}, {230, 60});
  full->gameObject()->SetActive(false);
  (a ? p.FullTeamA_Btn : p.FullTeamB_Btn).Reset(full->gameObject());
}

TeamSelectionPanel* BuildTeamSelection(Transform* window) {
  RectTransform* layer = Layer(window, Names::TEAM_SELECTION, false, true);
  // The component sits on the layer itself, not on a holder, so it is switched on and off together
  // with the window.
  auto* panel = layer->gameObject()->AddComponent<TeamSelectionPanel>();
  Transform* t = layer->transform();
  Title(t, "Title", menu_text::Get("panel_choose_team"), 44.0f, TOP, {0, -52}, {900, 60});
  panel->timer.Reset(Title(t, Names::TEAM_TIMER, "12", 34.0f, TOP, {0, -104}, {500, 44}));
  // The column centres are 540 apart and each box is 470 wide, which leaves 70 between the teams.
  BuildTeamColumn(t, *panel, TeamID::TeamA, -270);
  BuildTeamColumn(t, *panel, TeamID::TeamB, 270);
  Text* loading = Title(t, Names::TEAM_LOADING, menu_text::Get("loading"), 28.0f, BOTTOM, {0, 22}, {400, 40});
  // The loading text starts hidden and is handed over as an object, so the panel can switch it as
  // a whole.
  loading->gameObject()->SetActive(false);
  panel->loading.Reset(loading->gameObject());
  return panel;
}

// --- scoreboard, player list, kick window -------------------------------------------------------

// The free-for-all scoreboard: a small dark board at the left edge under the corner buttons,
// three rows high (the leaders; the list scrolls), clear of the view's middle and the buttons.
DeathMatchPanel* BuildDeathMatch(Transform* mainUI) {
  RectTransform* holder = ui::CreateRect(mainUI, Names::DEATH_MATCH);
  Place(holder, TOP_LEFT, {100, -160}, {180, 96});
  auto* panel = holder->gameObject()->AddComponent<DeathMatchPanel>();
  RectTransform* list = List(holder->transform(), "ScoreList", MIDDLE, {}, {180, 96});
  // List returns the rect that holds the rows. The background image is looked for two levels above
  // it, so this line depends on how List nests its objects; if there is no image there, the board
  // keeps its default look.
  if (auto* bg = list->transform()->parent()->parent()->gameObject()->GetComponent<Image>()) {
    bg->color = hud_style::BACKING;
    bg->cornerRadius = 10.0f;
  }
  panel->listContainer.Reset(list);
  // Decided once, when the panels are built: the board is on only in the free-for-all. The
  // component is on the same object, so in other modes it is inactive as well.
  holder->gameObject()->SetActive(GameController::gameType() == GameMode::PvP);
  return panel;
}

// A small quiet button in the second row of the top-left corner, right of the level.
Button* CornerButton(Transform* mainUI, const char* name, const std::string& label, float x, float width,
                     Color color) {
  // Only x and width are parameters; the fixed y and height keep the corner buttons in one row.
  Button* b = PillButton(mainUI, name, label, TOP_LEFT, {x, -86}, {width, 34}, color);
  auto* img = b->GetComponent<Image>();
  // Takes the colour's red, green and blue but sets the opacity to 0.85, whatever alpha the caller
  // passed.
  img->color = {color.r, color.g, color.b, 0.85f};
  img->outlineWidth = 2.0f;
  // The label is found by its child name "Text"; if that name changes, the button keeps its
  // default font size without any error.
  if (Transform* t = b->transform()->Find("Text"))
    t->gameObject()->GetComponent<Text>()->fontSize = hud_style::SMALL_BUTTON_FONT;
  return b;
}

RectTransform* TeamList(Transform* box, const char* name, const std::string& caption, Color color, float x) {
  RectTransform* list = List(box, name, MIDDLE, {x, -20}, {330, 380});
  // The header is hung on the view two levels above the rows and not among them, so it does not
  // scroll away and it is hidden along with its list.
  Transform* view = list->transform()->parent()->parent();
  Image* header = Box(view, "Header", TOP, {0, 26}, {330, 44}, color);
  Title(header->transform(), "Text", caption, 24.0f, MIDDLE, {}, {320, 40});
  return list;
}

PlayersListWidget* BuildPlayersList(Transform* window, Transform* mainUI) {
  RectTransform* layer = Layer(window, Names::PLAYERS_LIST, false, true);
  // Unlike the kick window, this widget sits on the window's own layer, so it is inactive while
  // the list is closed.
  auto* widget = layer->gameObject()->AddComponent<PlayersListWidget>();
  Image* box = Box(layer->transform(), "Box", MIDDLE, {}, {760, 600});
  Label(box->transform(), "Title", menu_text::Get("panel_players"), 36.0f, TOP, {0, -36}, {700, 50}, true);
  // The single list and the two team lists share one box and overlap, so they are meant to be
  // shown in turn. The team lists stand 350 apart and are 330 wide, which leaves 20 between them.
  widget->totalListContainer.Reset(List(box->transform(), "TotalList", MIDDLE, {0, -10}, {680, 420}));
  // The team fight's two lists: team A's and everyone else's.
  widget->myteamListContainer.Reset(TeamList(box->transform(), "MyTeamList", menu_text::Get("panel_team_a"),
                                             TeamColor(TeamID::TeamA), -175));
  widget->enemyListContainer.Reset(
      TeamList(box->transform(), "EnemyList", menu_text::Get("panel_team_b"), TeamColor(TeamID::TeamB), 175));
  Button* close = PillButton(box->transform(), "CloseButton", menu_text::Get("panel_close"), BOTTOM, {0, 42},
                             {200, 56}, ui::style::Red);
  Wire(close, widget, [](PlayersListWidget& w) { w.Close(); });
  // The opening button belongs to the main interface and not to the layer, so it can be reached
  // while the list is closed.
  Button* open = CornerButton(mainUI, Names::PLAYERS_BUTTON, menu_text::Get("panel_players"), 238, 96,
                              hud_style::QUIET_BUTTON);
  Wire(open, widget, [](PlayersListWidget& w) { w.ShowPlayersList(); });
  return widget;
}

KickOutWindow* BuildKickOut(Transform* window, Transform* mainUI) {
  RectTransform* holder = Holder(window, "KickOutHolder");
  // The network view goes on the holder, which stays on while the window is closed, and it is in
  // place before KickOutWindow is added beside it. Its id is a constant, so each client that
  // builds this panel gives the view the same number.
  holder->gameObject()->AddComponent<NetworkView>()->SetSceneViewID(KickOutWindow::SCENE_VIEW_ID);
  auto* kick = holder->gameObject()->AddComponent<KickOutWindow>();
  // Only this inner layer is the window that opens and closes; the component and its network view
  // stay on the holder.
  RectTransform* layer = Layer(holder->transform(), Names::KICK_WINDOW, false, true);
  kick->window.Reset(layer->gameObject());
  Image* box = Box(layer->transform(), "Box", MIDDLE, {}, {660, 540});
  Label(box->transform(), "Title", menu_text::Get("panel_kick_title"), 36.0f, TOP, {0, -36}, {600, 50}, true);
  kick->rowsContainer.Reset(List(box->transform(), "KickList", MIDDLE, {0, 0}, {600, 360}));
  Button* close = PillButton(box->transform(), "CloseButton", menu_text::Get("panel_close"), BOTTOM, {0, 42},
                             {200, 56}, ui::style::Red);
  Wire(close, kick, [](KickOutWindow& k) { k.Close(); });
  // The alert hangs on the holder and not on the window's layer, so it can appear on a player's
  // screen while the kick window is closed.
  kick->kickedMeAlert.Reset(
      Notice(holder->transform(), Names::KICKED_ME, menu_text::Get("me_was_kicked_msg")));
  Button* open =
      CornerButton(mainUI, Names::KICK_BUTTON, menu_text::Get("panel_kick"), 324, 68, hud_style::QUIET_ALERT);
  Wire(open, kick, [](KickOutWindow& k) { k.CreatePlayersList(); });
  return kick;
}

// --- death window -------------------------------------------------------------------------------

MyKillerWindow* BuildKillerWindow(Transform* window) {
  RectTransform* holder = Holder(window, Names::KILLER_WINDOW);
  // The component stays on the holder, so it can react to a death while its window is hidden.
  auto* killer = holder->gameObject()->AddComponent<MyKillerWindow>();
  RectTransform* layer = Layer(holder->transform(), "KillerWindow", false, false);
  killer->myWindow.Reset(layer->gameObject());
  // A dark red at 0.3 opacity over the whole layer tints the view and leaves the match visible
  // behind it.
  Image* shade =
      ui::CreateImage(layer->transform(), "Shade", {0.35f, 0.02f, 0.02f, 0.3f}, Image::Shape::Rectangle);
  shade->rectTransform()->Stretch();
  Title(layer->transform(), "Dead", menu_text::Get("panel_you_died"), 64.0f, TOP, {0, -110}, {800, 80})
      ->color = ui::style::Red;
  Image* box = Box(layer->transform(), "Box", BOTTOM, {0, 150}, {460, 230});
  killer->causeLabel.Reset(Label(box->transform(), Names::KILLED_BY,
                                 menu_text::Get(MyKillerWindow::KILLED_BY_TEXT), 22.0f, TOP, {0, -30},
                                 {500, 30}));
  killer->killerName.Reset(
      Label(box->transform(), Names::KILLER_NAME, "", 36.0f, TOP, {0, -72}, {500, 48}, true));
  // The counter and the Continue button share the anchor and offset, so the button can take the
  // counter's place. It starts switched off, which leaves the counter alone at first.
  Text* counter = Label(box->transform(), Names::COUNTER, "3", 44.0f, BOTTOM, {0, 56}, {300, 60}, true);
  killer->counterText.Reset(counter);
  Button* cont = PillButton(box->transform(), Names::CONTINUE, menu_text::Get("panel_continue"), BOTTOM,
                            {0, 56}, {280, 70}, ui::style::Green);
  Wire(cont, killer, [](MyKillerWindow& k) { k.OnContinueClick(); });
  cont->gameObject()->SetActive(false);
  killer->continueBtn.Reset(cont->gameObject());
  return killer;
}

// --- result tables ------------------------------------------------------------------------------

Image* TableWindow(FinalTableBase& table, Vector2 boxSize) {
  // Shared start of the result tables: the component is already on its holder, and the window made
  // here is the child that gets shown. The returned box is where the caller puts its content.
  RectTransform* layer = Layer(table.transform(), "Window", false, true);
  table.window.Reset(layer->gameObject());
  return Box(layer->transform(), "Box", MIDDLE, {0, 0}, boxSize);
}

void RewardStrip(Transform* box, FinalTableBase& table) {
  Image* coin = ui::CreateImage(box, "CoinIcon", ui::style::Yellow, Image::Shape::Ellipse);
  coin->outlineColor = BOX_EDGE;
  coin->outlineWidth = 2.5f;
  Place(coin->rectTransform(), BOTTOM, {-110, 130}, {34, 34});
  // The strip fills two references of the base class, so a table that leaves it out has no coin or
  // experience label.
  table.totalCoinsLabel.Reset(
      Label(box, Names::TOTAL_COINS, "0", 30.0f, BOTTOM, {-40, 130}, {100, 40}, true));
  Image* star = ui::CreateImage(box, "ExpIcon", ui::style::Blue, Image::Shape::Ellipse);
  star->outlineColor = BOX_EDGE;
  star->outlineWidth = 2.5f;
  Place(star->rectTransform(), BOTTOM, {50, 130}, {34, 34});
  Label(star->transform(), "Text", menu_text::Get("exp_badge"), 14.0f, MIDDLE, {}, {34, 34}, true)->color =
      Color::white();
  table.totalExpLabel.Reset(Label(box, Names::TOTAL_EXP, "0", 30.0f, BOTTOM, {120, 130}, {100, 40}, true));
}

void TableButtons(Transform* box, FinalTableBase& table, bool playAgain) {
  // Without Play again, the Menu button moves from x = 150 to the middle of the box. The callers
  // here all pass true.
  if (playAgain) {
    Button* again = PillButton(box, Names::PLAY_AGAIN, menu_text::Get("panel_play_again"), BOTTOM, {-150, 54},
                               {260, 66}, ui::style::Green);
    Wire(again, &table, [](FinalTableBase& t) { t.OnPlayAgain(); });
  }
  Button* menu = PillButton(box, Names::MENU, menu_text::Get("panel_menu"), BOTTOM,
                            {playAgain ? 150.0f : 0.0f, 54}, {200, 66}, ui::style::Red);
  Wire(menu, &table, [](FinalTableBase& t) { t.OnLoadMenu(); });
  // Over the buttons until the advertisement is asked for.
  Image* lock = ui::CreateImage(box, Names::LOCK, Color::clear(), Image::Shape::Rectangle);
  // The cover is 600 by 80 against buttons 66 high, so it lies over both of them. Its colour is
  // clear, so the buttons stay visible beneath it, and it starts switched off.
  Place(lock->rectTransform(), BOTTOM, {0, 54}, {600, 80});
  lock->gameObject()->SetActive(false);
  table.lockPanel.Reset(lock->gameObject());
}

// The column titles over a list of result rows.
void ColumnTitles(Transform* box, Vector2 position, float width) {
  RectTransform* rt = ui::CreateRect(box, "Columns");
  // The titles are cells of one strip, so their places follow from the width given here.
  Place(rt, TOP, position, {width, 30});
  struct Column {
    const char* name;
    const char* key;
    // Start and end of a column as fractions of the strip. Each column begins where the last one
    // ends, so moving an edge means changing two entries. At a width of 820 the kills run from
    // 0.48 to 0.61, about 394 to 500.
    float from, to;
  } columns[] = {{"NAME", "col_name", 0.08f, 0.48f},
                 {"K", "col_kills", 0.48f, 0.61f},
                 {"A", "col_assists", 0.61f, 0.74f},
                 {"D", "col_deaths", 0.74f, 0.87f},
                 {"SCORE", "col_score", 0.87f, 1.0f}};
  for (const Column& c : columns) {
    // The last argument comes out true only for NAME, whose 0.08 lies below 0.1; the other columns
    // start at 0.48 or later.
    Text* t = Cell(rt->transform(), c.name, c.from, c.to, c.from < 0.1f);
    t->text = menu_text::Get(c.key);
    t->bold = true;
    t->fontSize = 18.0f;
  }
}

FinalTable* BuildFinalTable(Transform* window) {
  auto* table = Holder(window, Names::FINAL_TABLE)->gameObject()->AddComponent<FinalTable>();
  // TableWindow has to run before the other calls, since it makes the box they fill.
  Image* box = TableWindow(*table, {900, 620});
  Label(box->transform(), "Title", menu_text::Get("panel_results"), 40.0f, TOP, {0, -40}, {800, 56}, true);
  ColumnTitles(box->transform(), {0, -92}, 820);
  table->scrollContent.Reset(List(box->transform(), "ResultList", MIDDLE, {0, 40}, {840, 300}));
  RewardStrip(box->transform(), *table);
  TableButtons(box->transform(), *table, true);
  return table;
}

TeamFightFinalTable* BuildTeamFightTable(Transform* window) {
  auto* table = Holder(window, Names::TEAM_FIGHT_TABLE)->gameObject()->AddComponent<TeamFightFinalTable>();
  Image* box = TableWindow(*table, {1000, 640});
  Transform* t = box->transform();
  // The victory and defeat captions take the same spot. Each is handed to the table as an object,
  // so one can be switched on and the other off; with both on they would overlap.
  Text* win = Label(t, "WinLabel", menu_text::Get("panel_victory"), 44.0f, TOP, {0, -40}, {600, 56}, true);
  win->color = WIN;
  table->winLabel.Reset(win->gameObject());
  Text* defeat =
      Label(t, "DefeatLabel", menu_text::Get("panel_defeat"), 44.0f, TOP, {0, -40}, {600, 56}, true);
  defeat->color = DEFEAT;
  table->defeatLabel.Reset(defeat->gameObject());
  // Each entry holds pointers to the table's own references, so the loop below fills the fields of
  // both teams with the same code.
  struct Side {
    TeamID team;
    float x;
    Ref<RectTransform>* list;
    Ref<Text>* score;
  } sides[] = {{TeamID::TeamA, -245, &table->teamAPlayersScrollContent, &table->teamAScoreText},
               {TeamID::TeamB, 245, &table->teamBPlayersScrollContent, &table->teamBScoreText}};
  for (const Side& s : sides) {
    bool a = s.team == TeamID::TeamA;
    Image* plate = Box(t, a ? "TeamAScore" : "TeamBScore", TOP, {s.x, -104}, {200, 56}, TeamColor(s.team));
    s.score->Reset(Title(plate->transform(), "Score", "0", 34.0f, MIDDLE, {}, {190, 52}));
    ColumnTitles(t, {s.x, -150}, 450);
    // The lists are 490 apart and 470 wide, which leaves 20 between them; the title strips above
    // are 450 wide.
    s.list->Reset(List(t, a ? "TeamAResults" : "TeamBResults", MIDDLE, {s.x, 10}, {470, 260}));
  }
  Label(t, "Versus", ":", 40.0f, TOP, {0, -104}, {40, 56}, true);
  RewardStrip(t, *table);
  TableButtons(t, *table, true);
  return table;
}

CaptureFlagFinalTable* BuildCaptureFlagTable(Transform* window) {
  auto* table =
      Holder(window, Names::CAPTURE_FLAG_TABLE)->gameObject()->AddComponent<CaptureFlagFinalTable>();
  Image* box = TableWindow(*table, {700, 460});
  Transform* t = box->transform();
  Label(t, "Title", menu_text::Get("panel_ctf"), 40.0f, TOP, {0, -40}, {640, 56}, true);
  Image* ours = Box(t, "OurScore", TOP, {-130, -130}, {200, 90}, TeamColor(TeamID::TeamA));
  // This score stands under the "your team" caption and teamBScoreText under the enemy one, so the
  // values written to them have to follow that view of the match.
  table->teamAScoreText.Reset(Title(ours->transform(), "Score", "0", 48.0f, MIDDLE, {0, -6}, {190, 70}));
  Label(ours->transform(), "Caption", menu_text::Get("panel_your_team"), 16.0f, TOP, {0, 16}, {190, 24},
        true);
  Image* theirs = Box(t, "TheirScore", TOP, {130, -130}, {200, 90}, TeamColor(TeamID::TeamB));
  table->teamBScoreText.Reset(Title(theirs->transform(), "Score", "0", 48.0f, MIDDLE, {0, -6}, {190, 70}));
  Label(theirs->transform(), "Caption", menu_text::Get("panel_enemy"), 16.0f, TOP, {0, 16}, {190, 24}, true);
  Label(t, "Versus", ":", 48.0f, TOP, {0, -130}, {40, 70}, true);
  RewardStrip(t, *table);
  TableButtons(t, *table, true);
  return table;
}

BattleRoyalePvPFinalTable* BuildBattleRoyaleTable(Transform* window) {
  auto* table =
      Holder(window, Names::BATTLE_ROYALE_TABLE)->gameObject()->AddComponent<BattleRoyalePvPFinalTable>();
  // This table gets neither the reward strip nor the buttons, so its coin label, experience label
  // and lock panel stay unset. Shared table code must not count on them.
  Image* box = TableWindow(*table, {620, 320});
  Transform* t = box->transform();
  Label(t, "Title", menu_text::Get("panel_winner"), 40.0f, TOP, {0, -44}, {560, 56}, true);
  Image* plate = Box(t, "WinnerPlate", MIDDLE, {0, -6}, {480, 80}, ui::style::Yellow);
  // The name starts empty; its reference is kept so that the winner can be written in later.
  table->winnerNameText.Reset(
      Label(plate->transform(), "WinnerName", "", 40.0f, MIDDLE, {}, {460, 70}, true));
  Label(t, "Leaving", menu_text::Get("panel_back_to_menu"), 20.0f, BOTTOM, {0, 40}, {500, 30});
  return table;
}

// The battle royale's waiting panel: a plate under the top bar, clear of the view's middle.
BattleRoyaleLobbyWaitingPanel* BuildLobbyPanel(Transform* window) {
  auto* panel =
      Holder(window, Names::LOBBY_PANEL)->gameObject()->AddComponent<BattleRoyaleLobbyWaitingPanel>();
  // The visible part is a child layer, so the component on the holder goes on working while the
  // panel is hidden.
  RectTransform* layer = Layer(panel->transform(), "Window", false, false);
  Image* box = Box(layer->transform(), "Plate", TOP, {0, -190}, {520, 150});
  Transform* t = box->transform();
  Label(t, "Title", menu_text::Get("panel_waiting_players"), 30.0f, TOP, {0, -28}, {500, 40}, true);
  // The count, the slash and the maximum are three labels, 50 apart, so either number can change
  // without the text around it being laid out again.
  panel->currentPlayersText.Reset(Label(t, "CurrentPlayers", "0", 40.0f, TOP, {-50, -76}, {90, 50}, true));
  Label(t, "Of", "/", 40.0f, TOP, {0, -76}, {30, 50}, true);
  panel->maxPlayersText.Reset(Label(t, "MaxPlayers", "0", 40.0f, TOP, {50, -76}, {90, 50}, true));
  panel->hintText.Reset(
      Label(t, "Hint", menu_text::Get("br_drop_when_full"), 18.0f, BOTTOM, {0, 18}, {500, 26}));
  // The "get ready" plate is a sibling of the waiting plate under the same layer. It can be
  // switched by itself, yet it goes away when the whole window is hidden.
  Image* go = Box(layer->transform(), "GO", TOP, {0, -290}, {360, 60}, ui::style::Yellow);
  Title(go->transform(), "Text", menu_text::Get("panel_get_ready"), 32.0f, MIDDLE, {}, {340, 56});
  go->gameObject()->SetActive(false);
  panel->GO.Reset(go->gameObject());
  panel->window.Reset(layer->gameObject());
  return panel;
}

PauseWindow* BuildPauseWindow(Transform* window, GameWindow& w) {
  auto* pause = Holder(window, Names::PAUSE_WINDOW)->gameObject()->AddComponent<PauseWindow>();
  // The pause panel already belongs to the game window, so it is borrowed here and not built. If
  // there is none, the component is still created and its window stays unset.
  if (RectTransform* panel = w.PausePanel.get()) pause->window.Reset(panel->gameObject());
  return pause;
}

// The team selection stands for the whole set. Its Ref reads null once the panel is gone, so the
// next map scene builds a fresh set.
bool HasPanels() { return MatchPanels::Current().teamSelection.get() != nullptr; }

}  // namespace

// The set is kept per device, so the panels of one device are not mixed with those of another.
MatchPanels& MatchPanels::Current() { return Device::Current().Get<MatchPanels>(); }

void BuildMatchPanels() {
  if (HasPanels()) return;
  // The game window comes first because the panels hang under it and the pause window takes over
  // its panel.
  GameWindow* w = BuildGameWindow();
  Transform* window = w->transform();
  GameObject* mainUI = w->MainUI.get();
  // The board and the corner buttons go under the main interface; if it is absent they go straight
  // under the window.
  Transform* main = mainUI ? mainUI->transform() : window;
  MatchPanels& p = MatchPanels::Current();
  {
    // The scope covers the builders only: it ends with the braces, before the game window gets its
    // references below.
    Builder build;
    p.deathMatch.Reset(BuildDeathMatch(main));
    p.playersList.Reset(BuildPlayersList(window, main));
    p.kickOutWindow.Reset(BuildKickOut(window, main));
    p.killerWindow.Reset(BuildKillerWindow(window));
    p.finalTable.Reset(BuildFinalTable(window));
    p.teamFightTable.Reset(BuildTeamFightTable(window));
    p.captureFlagTable.Reset(BuildCaptureFlagTable(window));
    p.battleRoyaleTable.Reset(BuildBattleRoyaleTable(window));
    p.teamSelection.Reset(BuildTeamSelection(window));
    BattleRoyaleLobbyWaitingPanel* lobby = BuildLobbyPanel(window);
    // The lobby panel is not kept in MatchPanels; the team selection holds the reference to it, so
    // that panel has to be built first.
    if (TeamSelectionPanel* team = p.teamSelection.get()) team->lobbyWaitingPanel.Reset(lobby->gameObject());
    p.pauseWindow.Reset(BuildPauseWindow(window, *w));
    // These panels exist only in the sandbox. They are given the pause window, so they must come
    // after it.
    if (MatchState::Current().gameType == GameMode::Sandbox) BuildSandboxPanels(*w, p.pauseWindow.get());
  }
  // From here on the game window receives the panels it works with. These are references to the
  // same components kept in MatchPanels, not second copies.
  w->teamSelectionPanel.Reset(p.teamSelection.get());
  w->dmFinalTable.Reset(p.finalTable.get());
  w->teamFightFinalTable.Reset(p.teamFightTable.get());
  w->captureFlagFinalTable.Reset(p.captureFlagTable.get());
  w->battleRoyalePvPFinalTable.Reset(p.battleRoyaleTable.get());
  // The game window gets the inner window object, not the KickOutWindow component on the holder.
  if (KickOutWindow* k = p.kickOutWindow.get()) w->kickOutWindow.Reset(k->window.get());
  KillerCamera::OfMainCamera();
}

void SetupMatchPanels() {
  // An empty type used only as a template argument; it sets this registration apart from others
  // made through the same template.
  struct MatchPanelsTag {};
  BuildInEveryMapScene<MatchPanelsTag>([] { BuildMatchPanels(); });
}

}  // namespace bf
