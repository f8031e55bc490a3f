/*
 * Builds the match HUD as a tree of rects, images and texts, and links the parts that change
 * during play into GameWindow and its widgets through Ref fields. Small helpers make single
 * plates, labels, buttons and counters, and the Build functions combine them into groups.
 * BuildGameWindow drives the whole: templates first, then the tag canvas, then the window canvas,
 * with a build scope held open while the links are set. Buttons act through a Ref or a singleton
 * that is tested at click time. Panels not wanted at the start are built inactive, so showing one
 * later needs no building.
 */
#include "ui/game_window_layout.h"

#include "match/match_scene.h"

#include <string>

#include "camera_input/game_input_controller.h"
#include "camera_input/match_controls.h"
#include "data/data_model.h"
#include "match/game_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/ui_factory.h"
#include "ui/damage_fx_widget.h"
#include "ui/damage_number.h"
#include "ui/frags_widget.h"
#include "ui/game_message_logger.h"
#include "ui/game_window.h"
#include "ui/hip_points_widget.h"
#include "ui/hud_manager.h"
#include "ui/hud_style.h"
#include "ui/kill_events_widget.h"
#include "ui/menu_texts.h"
#include "ui/pause_window.h"
#include "ui/player_level_widget.h"
#include "ui/player_ui_hud.h"
#include "ui/respawn_fade_panel.h"
#include "ui/screen_pin.h"

namespace bf {

namespace {

// The top bar: the clock leads, flanked by our count (or side A) and side B (or the alive
// count), with a small quiet pause button before them; the group ends just left of the middle,
// clear of the controls' buttons at the top right. The level and the player buttons make a
// second, smaller row at the left edge, under the desktop keys hint.
constexpr float PAUSE_X = -402, LEFT_COUNT_X = -322, CLOCK_X = -190, RIGHT_COUNT_X = -58;
// Offsets from the top edge, negative going down. The clock is 60 high, so it covers -6 to -66,
// and the level row, 40 high around -86, starts at -66, right where the clock ends.
constexpr float TOP_ROW_Y = -36, SECOND_ROW_Y = -86;
// The widths fit the X positions above: the clock covers -260 to -120, the left count -370 to -274
// and the right count -106 to -10, which leaves 14 units on both sides of the clock. Widening a
// box means moving its neighbours.
constexpr Vector2 COUNT_SIZE{96, 50}, CLOCK_SIZE{140, 60};
constexpr Color CLOCK_BACKING = {0.05f, 0.07f, 0.14f, 0.78f};
// Chat lines run right of the free-for-all scoreboard at the left edge.
constexpr float CHAT_X = 410, CHAT_TOP_Y = -156;

// Anchors are fractions of the parent's rect with y going up, so TOP is the middle of the upper
// edge and offsets from it into the screen are negative in y.
constexpr Vector2 TOP{0.5f, 1}, TOP_LEFT{0, 1}, BOTTOM{0.5f, 0}, LEFT{0, 0.5f}, MIDDLE{0.5f, 0.5f};

using Builder = World::BuildScope;

// Anchored at a point of the parent, centred on `position` from it.
void PlaceAt(RectTransform* rt, Vector2 anchor, Vector2 position, Vector2 size) {
  // With both anchors on one point the rect no longer follows the parent's size, so sizeDelta is
  // the actual size; the middle pivot makes the position that of the centre.
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = MIDDLE;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
}

// A rect that fills its parent, used to group widgets so that one SetActive shows or hides them
// all. Children can be built and linked under an inactive layer just the same.
RectTransform* Layer(Transform* parent, const char* name, bool active = true) {
  RectTransform* rt = ui::CreateRect(parent, name);
  rt->Stretch();
  rt->gameObject()->SetActive(active);
  return rt;
}

// The corner radius follows the height: a plate 50 high gets 20. The colour is assigned again
// after Backing, so the caller's colour is the one that stays whatever the styling helper sets.
Image* Plate(Transform* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
             Color color = hud_style::BACKING) {
  Image* img = ui::CreateImage(parent, name, color);
  hud_style::Backing(*img, size.y * 0.4f);
  img->color = color;
  PlaceAt(img->rectTransform(), anchor, position, size);
  return img;
}

// The text fills its parent, and the alignment decides where in it the words stand. Callers that
// want a margin pull in one side afterwards with SetOffsetMin or SetOffsetMax. Wrapping is off, so
// a long text stays on one line.
Text* Label(Transform* parent, const std::string& name, const std::string& text, float size,
            TextAnchor align = TextAnchor::MiddleCenter) {
  Text* t = ui::CreateText(parent, name, text, size);
  hud_style::Outlined(*t);
  t->alignment = align;
  t->wrap = false;
  t->rectTransform()->Stretch();
  return t;
}

// A radius of half the height gives round ends, and a square size such as 46 by 46 gives a circle.
// The alpha is fixed at 0.85, so the alpha of the colour passed in has no effect on the final
// image.
Button* HudButton(Transform* parent, const char* name, const std::string& label, Vector2 anchor,
                  Vector2 position, Vector2 size, Color color = ui::style::Blue) {
  Button* b = ui::CreateButton(parent, name, label, color);
  auto* img = b->GetComponent<Image>();
  img->cornerRadius = size.y * 0.5f;
  img->color = {color.r, color.g, color.b, 0.85f};
  PlaceAt(b->GetComponent<RectTransform>(), anchor, position, size);
  // The caption is found by the child name "Text". Its font is 45% of the height, 19.8 for a
  // button 44 high; a caller wanting another size must set it after this returns.
  if (Transform* t = b->transform()->Find("Text")) {
    auto* text = t->gameObject()->GetComponent<Text>();
    hud_style::Outlined(*text, 2.0f);
    text->fontSize = size.y * 0.45f;
  }
  return b;
}

// A caption on the left of a plate and its number on the right.
Text* Counter(Transform* parent, const std::string& plateName, const char* numberName,
              const std::string& caption, Vector2 anchor, Vector2 position, Vector2 size,
              Color color = hud_style::BACKING) {
  // Caption and number both stretch over the same plate, one aligned left and one right, each 10
  // units in from its edge. Nothing keeps them apart, so a long caption can run into a long
  // number. The number is returned as a direct child of the plate, which BuildWaveBox relies on to
  // reach the plate.
  Image* plate = Plate(parent, plateName, anchor, position, size, color);
  Text* cap = Label(plate->transform(), "Caption", caption, hud_style::CAPTION_FONT, TextAnchor::MiddleLeft);
  cap->rectTransform()->SetOffsetMin({10, 0});
  cap->outlineWidth = 1.5f;
  Text* number = Label(plate->transform(), numberName, "0", hud_style::COUNTER_FONT, TextAnchor::MiddleRight);
  number->rectTransform()->SetOffsetMax({-10, 0});
  return number;
}

// Without a DataModel the colours fall back to the style's own: blue for TeamA and red for
// whatever other value is passed.
Color TeamColor(TeamID team) {
  DataModel* catalog = DataModel::instance();
  if (catalog) return catalog->TeamColor(team);
  return team == TeamID::TeamA ? ui::style::Blue : ui::style::Red;
}

// --- the top of the screen --------------------------------------------------------------------

void BuildClock(Transform* root, GameWindow& w) {
  Image* plate = Plate(root, HudNames::CLOCK_PLATE, TOP, {CLOCK_X, TOP_ROW_Y}, CLOCK_SIZE, CLOCK_BACKING);
  plate->outlineColor = {1, 1, 1, 0.35f};
  plate->outlineWidth = 2.0f;
  // The window keeps just the text; the plate around it is reachable as the text's parent.
  w.timelLabel.Reset(
      Label(plate->transform(), HudNames::CLOCK, "00:00", hud_style::CLOCK_FONT, TextAnchor::MiddleCenter));
}

// Survival has no clock: its box at the top centre shows the wave, and under it the time to the
// next one (or to the end of the last).
void BuildWaveBox(Transform* parent, FragsWidget& frags) {
  // Visibility is decided from the game type at the moment of building, so the mode must be set
  // before the window is built for the wave box to start out right.
  RectTransform* zs =
      Layer(parent, "ZombieSurvPanel", GameController::gameType() == GameMode::ZombieSurvival);
  frags.ZombieSurvPanel.Reset(zs->gameObject());
  Text* wave = Counter(zs->transform(), HudNames::WAVE_PLATE, HudNames::WAVE_COUNT,
                       menu_text::Get("hud_wave"), TOP, {CLOCK_X, TOP_ROW_Y}, CLOCK_SIZE, CLOCK_BACKING);
  // Counter gives its number the smaller counter font; here it stands in the clock's place and
  // takes the clock's size.
  wave->fontSize = hud_style::CLOCK_FONT;
  // Counter returns the number and not the plate, so the plate is fetched as its parent to get the
  // same frame as the clock.
  if (Transform* plate = wave->transform()->parent())
    if (auto* img = plate->gameObject()->GetComponent<Image>()) {
      img->outlineColor = {1, 1, 1, 0.35f};
      img->outlineWidth = 2.0f;
    }
  frags.curZWave.Reset(wave);
  // On a backing of its own: small print straight over the city's neon was hard to read.
  Image* line = Plate(zs->transform(), "WaveStateLine", TOP, {CLOCK_X, TOP_ROW_Y - CLOCK_SIZE.y * 0.5f - 16},
                      {CLOCK_SIZE.x + 16, 24});
  // The strip's centre is at -36 - 30 - 16 = -82, so its 24 units run from -70 to -94, starting 4
  // below the wave box. The text is empty until the widget fills it.
  frags.zombieWaveState.Reset(Label(line->transform(), HudNames::WAVE_STATE, "", hud_style::CAPTION_FONT));
}

// Builds the score panels of all modes side by side in one widget. Some share a place: the kill
// count sits where side A's count does, and the alive count where side B's does, so panels that
// share a place must not be active together.
void BuildFrags(Transform* root, GameWindow& w) {
  RectTransform* layer = Layer(root, HudNames::FRAGS);
  auto* frags = layer->gameObject()->AddComponent<FragsWidget>();
  Transform* t = layer->transform();
  RectTransform* dm = Layer(t, "DeathMatchPanel", false);
  frags->DeathMatchPanel.Reset(dm->gameObject());
  frags->fragsCount.Reset(Counter(dm->transform(), HudNames::FRAGS_PLATE, HudNames::FRAGS_COUNT,
                                  menu_text::Get("hud_kills"), TOP, {LEFT_COUNT_X, TOP_ROW_Y}, COUNT_SIZE));

  // Like the wave box, this panel takes its first state from the game type at build time; the
  // death match and battle royale panels start hidden whatever the mode.
  RectTransform* tf = Layer(t, "TeamFightPanel", GameController::gameType() == GameMode::CaptureFlag);
  frags->TeamFightPanel.Reset(tf->gameObject());
  // The side colours are darkened to 80% for the plates, which keeps the hue while the number
  // stays readable on it.
  Color a = TeamColor(TeamID::TeamA), b = TeamColor(TeamID::TeamB);
  frags->TeamA_fragsCount.Reset(Counter(tf->transform(), HudNames::TEAM_A_PLATE, HudNames::TEAM_A_COUNT, "A",
                                        TOP, {LEFT_COUNT_X, TOP_ROW_Y}, COUNT_SIZE,
                                        {a.r * 0.8f, a.g * 0.8f, a.b * 0.8f, 0.85f}));
  frags->TeamB_fragsCount.Reset(Counter(tf->transform(), HudNames::TEAM_B_PLATE, HudNames::TEAM_B_COUNT, "B",
                                        TOP, {RIGHT_COUNT_X, TOP_ROW_Y}, COUNT_SIZE,
                                        {b.r * 0.8f, b.g * 0.8f, b.b * 0.8f, 0.85f}));
  // Our side's count wears a bright frame.
  for (float x : {LEFT_COUNT_X, RIGHT_COUNT_X}) {
    // The frame is 104 by 58 against the plate's 96 by 50, so it shows 4 units on each side, and
    // its clear fill leaves the count visible. Comparing floats with == is exact here because x is
    // a copy of the same constant.
    Image* marker = Plate(tf->transform(), x == LEFT_COUNT_X ? "TeamA_indc" : "TeamB_indc", TOP,
                          {x, TOP_ROW_Y}, COUNT_SIZE + Vector2{8, 8}, Color::clear());
    marker->outlineColor = Color::white();
    marker->outlineWidth = 3.0f;
    (x == LEFT_COUNT_X ? frags->teamA_indc : frags->teamB_indc).Reset(marker->gameObject());
  }
  BuildWaveBox(t, *frags);
  RectTransform* br = Layer(t, "BattleRoyalePvPPanel", false);
  frags->BattleRoyalePvPPanel.Reset(br->gameObject());
  frags->battleRoyalePvPalivesText.Reset(Counter(br->transform(), HudNames::ALIVE_PLATE,
                                                 HudNames::ALIVE_COUNT, menu_text::Get("hud_alive"), TOP,
                                                 {RIGHT_COUNT_X, TOP_ROW_Y}, COUNT_SIZE));
  // An empty layer: it gives the widget's field an object to switch although nothing is drawn in
  // it.
  frags->BattleRoyaleTeamsPanel.Reset(Layer(t, "BattleRoyaleTeamsPanel", false)->gameObject());
  w.fragsWidget.Reset(frags);
}

void BuildMessageStrip(Transform* root) {
  RectTransform* rt = ui::CreateRect(root, HudNames::MESSAGE);
  // The strip covers -104 to -140 below the top edge, ending just above the first chat slot, whose
  // upper edge is at -156 + 14 = -142.
  PlaceAt(rt, TOP, {0, -122}, {640, 36});
  Text* t = Label(rt->transform(), "Text", "", hud_style::MESSAGE_FONT);
  auto* log = rt->gameObject()->AddComponent<GameMessageLogger>();
  log->logTest.Reset(t);
}

// Inside the 170-unit row, the badge covers 1 to 39 and the progress frame 50 to 166, so the two
// do not touch.
void BuildLevel(Transform* root) {
  RectTransform* rt = ui::CreateRect(root, HudNames::LEVEL);
  PlaceAt(rt, TOP_LEFT, {95, SECOND_ROW_Y}, {170, 40});
  auto* level = rt->gameObject()->AddComponent<PlayerLevelWidget>();
  Image* badge = ui::CreateImage(rt->transform(), "Badge", hud_style::LEVEL, Image::Shape::Ellipse);
  badge->outlineColor = hud_style::INK;
  badge->outlineWidth = 2.5f;
  badge->raycastTarget = false;
  PlaceAt(badge->rectTransform(), LEFT, {20, 0}, {38, 38});
  Text* label = Label(badge->transform(), HudNames::LEVEL_LABEL, "1", 19.0f);
  Image* frame = Plate(rt->transform(), "LevelFrame", LEFT, {108, 0}, {116, 12});
  frame->outlineColor = {hud_style::INK.r, hud_style::INK.g, hud_style::INK.b, 0.8f};
  frame->outlineWidth = 1.5f;
  // The mask clips the progress line to its frame, so whatever part of the line is moved or sized
  // past the frame is not drawn. The line starts exactly as large as the frame.
  frame->gameObject()->AddComponent<RectMask2D>();
  Image* line = ui::CreateImage(frame->transform(), HudNames::LEVEL_LINE, hud_style::LEVEL);
  line->raycastTarget = false;
  line->cornerRadius = 6.0f;
  PlaceAt(line->rectTransform(), MIDDLE, {0, 0}, {116, 12});
  level->playerLevelLabel.Reset(label);
  level->progressLine.Reset(line->rectTransform());
}

// Builds the chat slots, the open button, the write button behind it and the typing strip. The
// window gets the texts, but it is the plate around each text that starts inactive, so showing a
// line means activating the text's parent.
void BuildChat(Transform* root, GameWindow& w) {
  for (int i = 0; i < GameWindowLayout::CHAT_SLOTS; ++i) {
    std::string name = std::string(HudNames::CHAT_LINE) + std::to_string(i);
    // Slots go down in steps of 32: slot 0 is centred at -156 and slot 4 at -284. At 28 high they
    // leave a gap of 4.
    Image* slot = Plate(root, name, TOP_LEFT, {CHAT_X, CHAT_TOP_Y - 32.0f * i}, {420, 28});
    slot->rectTransform()->pivot = {0.5f, 0.5f};
    Text* t = Label(slot->transform(), "Text", "", hud_style::CHAT_FONT, TextAnchor::MiddleLeft);
    t->rectTransform()->SetOffsetMin({10, 0});
    t->bold = false;
    slot->gameObject()->SetActive(false);
    // Appended in slot order, so the index in chatLines equals the number in the object's name.
    // The list is not cleared first, so this must run once per window.
    w.chatLines.emplace_back(t);
  }
  // The handlers capture this Ref by value, since the reference w ends with the function, and test
  // it so that a click without a window does nothing.
  Ref<GameWindow> win(&w);
  Button* chat = HudButton(root, HudNames::CHAT_BUTTON, menu_text::Get("hud_chat"), LEFT, {58, 70}, {96, 44},
                           ui::style::Green);
  chat->onClick.Subscribe(chat, [win] {
    if (win) win->OnOpenChatBtn();
  });
  // The layer holding the write button starts hidden. The button covers 113 to 223 from the left
  // edge, beside the chat button's 10 to 106, so both can be seen at once.
  RectTransform* panel = Layer(root, HudNames::CHAT_WIDGET, false);
  Button* write = HudButton(panel->transform(), HudNames::CHAT_WRITE, menu_text::Get("hud_write"), LEFT,
                            {168, 70}, {110, 44});
  write->onClick.Subscribe(write, [win] {
    if (win) win->OnWriteChatMeesgeBtn();
  });
  w.ChatWidget.Reset(panel->gameObject());
  // Centred at -156 + 40 = -116 and 32 high, the strip ends at -132, 10 above the first chat slot.
  Image* typing = Plate(root, HudNames::CHAT_TYPING, TOP_LEFT, {CHAT_X, CHAT_TOP_Y + 40.0f}, {420, 32});
  typing->rectTransform()->pivot = {0.5f, 0.5f};
  Text* typed = Label(typing->transform(), "Text", "", hud_style::CHAT_FONT, TextAnchor::MiddleLeft);
  typed->rectTransform()->SetOffsetMin({10, 0});
  typed->bold = false;
  typing->gameObject()->SetActive(false);
  w.chatTypingText.Reset(typed);
}

// The view settings the phone's top bar carries, in the pause window for every input.
void BuildPauseSettings(Transform* box) {
  Text* caption = ui::CreateText(box, "SettingsCaption", menu_text::Get("hud_view"), 22.0f);
  caption->bold = true;
  PlaceAt(caption->rectTransform(), MIDDLE, {0, -52}, {380, 30});
  struct Setting {
    const char* name;
    const char* labelKey;
    void (*press)(GameInputController&);
    float x;
  };
  // The lambdas capture nothing, so they convert to plain function pointers and the table needs no
  // std::function. Buttons 116 wide at -125, 0 and 125 leave gaps of 9 and span 366 of the box's
  // 440 units.
  const Setting settings[] = {{HudNames::PAUSE_CAMERA_TYPE, "hud_camera_type",
                               [](GameInputController& in) { in.ChangeCameraType(); }, -125},
                              {HudNames::PAUSE_VIEW_MODE, "hud_near_far",
                               [](GameInputController& in) { in.OnToggleCamerasBtnTap(); }, 0},
                              {HudNames::PAUSE_AUTOSHOOT, "hud_auto_fire",
                               [](GameInputController& in) {
                                 // The change goes through the toggle itself, so the toggle's
                                 // state and this button cannot drift apart. Without a toggle the
                                 // press does nothing.
                                 if (Toggle* t = in.autoshootToggle.get()) t->SetIsOn(!t->isOn());
                               },
                               125}};
  for (const Setting& s : settings) {
    Button* b = HudButton(box, s.name, menu_text::Get(s.labelKey), MIDDLE, {s.x, -92}, {116, 48},
                          hud_style::SETTING_BUTTON);
    // Replaces the 21.6 that HudButton derives from a height of 48, giving the captions more room
    // in the narrow buttons.
    if (Transform* t = b->transform()->Find("Text")) t->gameObject()->GetComponent<Text>()->fontSize = 17.0f;
    // The table is local and gone by the time of a click, so the handler captures a copy of the
    // pointer and not the entry.
    auto press = s.press;
    b->onClick.Subscribe(b, [press] {
      // The controller is looked up at each click, so the button follows whichever one exists then
      // and is idle when there is none.
      if (GameInputController* in = GameInputController::instance()) press(*in);
    });
  }
}

// The pause button belongs to the main interface, while the panel hangs from the window beside it.
// Hiding MainUI therefore hides the button but leaves the panel usable.
void BuildPause(Transform* root, Transform* window, GameWindow& w) {
  Ref<GameWindow> win(&w);
  Button* pause = HudButton(root, HudNames::PAUSE_BUTTON, "II", TOP, {PAUSE_X, TOP_ROW_Y}, {46, 46},
                            hud_style::QUIET_BUTTON);
  pause->onClick.Subscribe(pause, [win] {
    if (win) win->OnPause();
  });
  RectTransform* panel = Layer(window, HudNames::PAUSE_PANEL, false);
  // Created before the box so that it lies behind it. It keeps its default raycastTarget, unlike
  // the decorative images, which switch theirs off.
  ui::CreateImage(panel->transform(), "Dim", {0, 0, 0, 0.55f}, Image::Shape::Rectangle)
      ->rectTransform()
      ->Stretch();
  Image* box = ui::CreatePanel(panel->transform(), "Box");
  // From the centre the box reaches 210 up and down. Resume covers 78 to 18, the settings buttons
  // -68 to -116 and leave -136 to -192, so a new row needs a taller box.
  PlaceAt(box->rectTransform(), MIDDLE, {}, {440, 420});
  Text* title = ui::CreateText(box->transform(), "Title", menu_text::Get("hud_paused"), 40.0f);
  title->bold = true;
  PlaceAt(title->rectTransform(), TOP, {0, -44}, {400, 56});
  Text* note =
      ui::CreateText(box->transform(), HudNames::PAUSE_NOTE, menu_text::Get("hud_paused_hint"), 19.0f);
  PlaceAt(note->rectTransform(), TOP, {0, -88}, {420, 30});
  Button* resume = HudButton(box->transform(), HudNames::RESUME_BUTTON, menu_text::Get("hud_resume"), MIDDLE,
                             {0, 48}, {260, 60}, ui::style::Green);
  // The pause window works the panel once the match panels are up.
  resume->onClick.Subscribe(resume, [win] {
    // PauseWindow is looked up at click time because it may not exist yet when the button is
    // built. Until then the game window closes the panel itself.
    if (PauseWindow* pause = PauseWindow::instance())
      pause->OnResume();
    else if (win)
      win->OnPauseExit();
  });
  BuildPauseSettings(box->transform());
  Button* leave = HudButton(box->transform(), HudNames::LEAVE_BUTTON, menu_text::Get("hud_leave"), MIDDLE,
                            {0, -164}, {260, 56}, ui::style::Red);
  leave->onClick.Subscribe(leave, [] {
    // The same order as for resume: the pause window if it is there, otherwise the game controller
    // directly. With neither, the click does nothing.
    if (PauseWindow* pause = PauseWindow::instance())
      pause->OnLoadMenu();
    else if (GameController* gc = GameController::instance())
      gc->GoToMainMenu();
  });
  w.PausePanel.Reset(panel);
}

// --- the middle of the screen -----------------------------------------------------------------

void BuildCrosshair(Transform* root, GameWindow& w) {
  // The parent is a clear 80 by 80 square that carries the four ticks, so moving or hiding this
  // one image takes the whole crosshair along.
  Image* cross = ui::CreateImage(root, HudNames::CROSSHAIR, Color::clear(), Image::Shape::Rectangle);
  cross->raycastTarget = false;
  PlaceAt(cross->rectTransform(), MIDDLE, {}, {80, 80});
  struct Tick {
    Vector2 pos, size;
  } ticks[] = {{{0, 32}, {4, 16}}, {{0, -32}, {4, 16}}, {{32, 0}, {16, 4}}, {{-32, 0}, {16, 4}}};
  // Each tick is 16 long and centred 32 from the middle, so it covers 24 to 40: the centre stays
  // open and the outer ends meet the edge of the square.
  for (const Tick& t : ticks) {
    Image* tick = ui::CreateImage(cross->transform(), "Tick", Color::white(), Image::Shape::Rectangle);
    tick->outlineColor = hud_style::INK;
    tick->outlineWidth = 1.5f;
    tick->raycastTarget = false;
    PlaceAt(tick->rectTransform(), MIDDLE, t.pos, t.size);
  }
  w.crosshair.Reset(cross);
}

// The three notices fill the same rect and so lie on top of one another; all start hidden, and the
// widget gets their objects to show them.
void BuildNotices(Transform* root) {
  RectTransform* rt = ui::CreateRect(root, HudNames::KILL_EVENTS);
  PlaceAt(rt, MIDDLE, {0, 175}, {600, 70});  // clear of the crosshair, under the message strip
  auto* widget = rt->gameObject()->AddComponent<KillEventsWidget>();
  rt->gameObject()->AddComponent<AudioSource>();
  struct Notice {
    const char* name;
    const char* key;
    const char* points;
    Color color;
    Ref<GameObject>* field;
  } notices[] = {{HudNames::KILL, "hud_kill", "+10", hud_style::NOTICE_KILL, &widget->kill},
                 {HudNames::KILL_ASSIST, "hud_assist", "+3", hud_style::NOTICE_ASSIST, &widget->killAssist},
                 {HudNames::REVENGE, "hud_revenge", "+12", hud_style::NOTICE_REVENGE, &widget->revenge}};
  // Each entry holds the address of a widget field, so the loop can link it through the pointer.
  // The points are caption text only and award nothing here, so they must be kept in step with the
  // scoring by hand.
  for (const Notice& n : notices) {
    Text* t = Label(rt->transform(), n.name, menu_text::Get(n.key) + "  " + n.points, hud_style::NOTICE_FONT);
    t->color = n.color;
    t->outlineWidth = 3.5f;
    t->gameObject()->SetActive(false);
    n.field->Reset(t->gameObject());
  }
}

// The widget sits on a zero-size rect at the screen's centre, while the flash is a separate
// full-screen image beside it. Its fill is clear, so just a 36-unit band along the edges can show.
void BuildDamageFX(Transform* root) {
  RectTransform* rt = ui::CreateRect(root, HudNames::DAMAGE_FX);
  PlaceAt(rt, MIDDLE, {}, {0, 0});
  auto* fx = rt->gameObject()->AddComponent<DamageFXWidget>();
  Image* flash = ui::CreateImage(root, HudNames::DAMAGE_FLASH, Color::clear(), Image::Shape::Rectangle);
  // The edge colour is set with alpha 0, so activating the image shows nothing until the alpha is
  // raised.
  flash->outlineColor = {hud_style::DAMAGE_EDGE.r, hud_style::DAMAGE_EDGE.g, hud_style::DAMAGE_EDGE.b, 0};
  flash->outlineWidth = 36.0f;
  flash->raycastTarget = false;
  flash->rectTransform()->Stretch();
  flash->gameObject()->SetActive(false);
  fx->rangeDmgFXImg.Reset(flash);
}

// --- the bottom of the screen -----------------------------------------------------------------

void BuildHealth(Transform* root) {
  Image* back = Plate(root, HudNames::HEALTH, BOTTOM, {0, 42}, {360, 28}, hud_style::HEALTH_BACK);
  back->outlineColor = hud_style::INK;
  back->outlineWidth = 2.5f;
  back->gameObject()->AddComponent<RectMask2D>();
  Image* line = ui::CreateImage(back->transform(), HudNames::HEALTH_LINE, hud_style::HEALTH);
  line->raycastTarget = false;
  line->cornerRadius = 11.0f;
  RectTransform* lrt = line->rectTransform();
  // Anchor and pivot are both at the left edge, so changing the width moves the right end only: at
  // 180 of 360 units the line fills the left half. The mask on the back keeps it inside the bar.
  lrt->anchorMin = lrt->anchorMax = {0, 0.5f};
  lrt->pivot = {0, 0.5f};
  lrt->sizeDelta = {360, 28};
  Text* label = Label(back->transform(), HudNames::HEALTH_LABEL, "100", 20.0f);
  auto* hp = back->gameObject()->AddComponent<HipPointsWidget>();
  hp->darkBack.Reset(back->rectTransform());
  hp->line.Reset(lrt);
  hp->hpLabel.Reset(label);
}

// The plate reaches 85 units either side of the middle and the weapon buttons begin at 122 - 29 =
// 93, leaving 8 between them. Its lower edge at 73 clears the health bar, which ends at 56.
void BuildAmmo(Transform* panel, GameWindow& w) {
  Image* plate = Plate(panel, "AmmoPlate", BOTTOM, {0, 104}, {170, 62});
  Text* cap = Label(plate->transform(), "Caption", menu_text::Get("hud_ammo"), 15.0f, TextAnchor::MiddleLeft);
  cap->rectTransform()->SetOffsetMin({14, 0});
  Text* ammo = Label(plate->transform(), HudNames::AMMO, "0", hud_style::AMMO_FONT, TextAnchor::MiddleRight);
  ammo->rectTransform()->SetOffsetMax({-14, 0});
  w.ammoCount.Reset(ammo);
  Ref<GameWindow> win(&w);
  // One loop makes both buttons: the sign picks name, arrow and side, and is also the step passed
  // to OnNextWeapon, -1 for the previous weapon and 1 for the next.
  for (int sign : {-1, 1}) {
    Button* b = HudButton(panel, sign < 0 ? HudNames::PREV_WEAPON : HudNames::NEXT_WEAPON,
                          sign < 0 ? "<" : ">", BOTTOM, {sign * 122.0f, 104}, {58, 58}, ui::style::Outline);
    b->onClick.Subscribe(b, [win, sign] {
      if (win) win->OnNextWeapon(sign);
    });
  }
}

// A count badge over the corner of a grenade button of the on-screen controls.
Text* GrenadeBadge(Transform* panel, const char* name, const char* button) {
  Image* badge = ui::CreateImage(panel, std::string(name) + "Badge", ui::style::Red, Image::Shape::Ellipse);
  badge->outlineColor = Color::white();
  badge->outlineWidth = 2.0f;
  badge->raycastTarget = false;
  // Parked outside the lower left corner: 34 wide around -100, it covers -117 to -83, so it cannot
  // be seen in a wrong place before it is pinned to its button.
  PlaceAt(badge->rectTransform(), {0, 0}, {-100, -100}, {34, 34});
  auto* pin = badge->gameObject()->AddComponent<ScreenPin>();
  pin->targetName = button;
  Text* t = Label(badge->transform(), name, "0", 19.0f);
  // The badge is hidden but its text is what gets returned, so showing a count means activating
  // the text's parent as well as setting the number.
  badge->gameObject()->SetActive(false);
  return t;
}

// Ammo, weapon buttons and grenade badges are children of the player panel, so hiding it takes
// them all away. The vehicle panels are empty layers beside it that start hidden. The window
// stores the helicopter panel as a GameObject and the others as RectTransforms.
void BuildPlayerPanel(Transform* root, GameWindow& w) {
  RectTransform* panel = Layer(root, HudNames::PLAYER_PANEL);
  BuildAmmo(panel->transform(), w);
  w.grenadesCount.Reset(GrenadeBadge(panel->transform(), HudNames::GRENADES, MatchControls::GRENADE));
  w.smokeGrenadesCount.Reset(GrenadeBadge(panel->transform(), HudNames::SMOKES, MatchControls::SMOKE));
  w.molotovGrenadesCount.Reset(GrenadeBadge(panel->transform(), HudNames::MOLOTOVS, MatchControls::MOLOTOV));
  w.PlayerControlsPanel.Reset(panel);
  w.CarControlsPanel.Reset(Layer(root, HudNames::CAR_PANEL, false));
  w.PlaneControlsPanel.Reset(Layer(root, HudNames::PLANE_PANEL, false));
  w.HorseControlsPanel.Reset(Layer(root, HudNames::HORSE_PANEL, false));
  w.HeliControlsPanel.Reset(Layer(root, HudNames::HELI_PANEL, false)->gameObject());
}

void BuildJetpackGauge(Transform* root, GameWindow& w) {
  Image* frame = Plate(root, HudNames::JETPACK_FUEL, LEFT, {30, -40}, {22, 170});
  frame->outlineColor = hud_style::INK;
  frame->outlineWidth = 2.0f;
  Image* fill = ui::CreateImage(frame->transform(), "Fill", ui::style::Yellow);
  // A vertical fill shows part of the image by its fill amount, so the gauge changes without
  // resizing the rect or its rounded corners.
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Vertical;
  fill->cornerRadius = 8.0f;
  fill->raycastTarget = false;
  fill->rectTransform()->Stretch();
  frame->gameObject()->SetActive(false);
  // The window holds the inner fill, while the frame around it is what starts hidden; showing the
  // gauge means activating the fill's parent.
  w.jetpackFuelIndicator.Reset(fill);
}

// --- panels over everything -------------------------------------------------------------------

void BuildSniperScope(Transform* window, GameWindow& w) {
  // Darkens the screen around a round opening: four bars leave a square 600 units wide, a ring
  // rounds it off, and two thin lines cross in it. The parent passed in is the tag canvas, despite
  // the parameter's name.
  RectTransform* scope = Layer(window, HudNames::SNIPER, false);
  constexpr Color DARK{0.02f, 0.03f, 0.05f, 0.92f};
  constexpr float R = 300.0f;  // the scope's radius in interface units
  struct Bar {
    Vector2 anchorMin, anchorMax, offsetMin, offsetMax;
  } bars[] = {{{0, 0}, {0.5f, 1}, {0, 0}, {-R, 0}},
              {{0.5f, 0}, {1, 1}, {R, 0}, {0, 0}},
              {{0.5f, 0.5f}, {0.5f, 1}, {-R, R}, {R, 0}},
              {{0.5f, 0}, {0.5f, 0.5f}, {-R, 0}, {R, -R}}};
  // Offsets are measured from each bar's own anchors. The left bar runs from the screen's edge to
  // 300 before the middle; on a canvas 1600 wide that is 0 to 500. The upper and lower bars fill
  // just the 600-unit column between, so the translucent bars do not overlap and darken twice.
  for (const Bar& b : bars) {
    Image* img = ui::CreateImage(scope->transform(), "Shade", DARK, Image::Shape::Rectangle);
    img->raycastTarget = false;
    RectTransform* rt = img->rectTransform();
    rt->SetAnchors(b.anchorMin, b.anchorMax);
    rt->SetOffsetMin(b.offsetMin);
    rt->SetOffsetMax(b.offsetMax);
  }
  Image* ring = ui::CreateImage(scope->transform(), "Ring", Color::clear(), Image::Shape::Ellipse);
  ring->outlineColor = DARK;
  ring->outlineWidth = 90.0f;
  ring->raycastTarget = false;
  // The ring is 2 * 300 + 80 = 680 across, 40 past the square opening on each side, so its thick
  // outline lies over the seam with the bars.
  PlaceAt(ring->rectTransform(), MIDDLE, {}, {2 * R + 80, 2 * R + 80});
  for (Vector2 size : {Vector2{2 * R, 2}, Vector2{2, 2 * R}}) {
    Image* hair = ui::CreateImage(scope->transform(), "Hair", DARK, Image::Shape::Rectangle);
    hair->raycastTarget = false;
    PlaceAt(hair->rectTransform(), MIDDLE, {}, size);
  }
  w.sniperAimPanel.Reset(scope->gameObject());
}

void BuildRespawnFade(Transform* window, GameWindow& w) {
  RectTransform* rt = Layer(window, HudNames::RESPAWN, false);
  auto* panel = rt->gameObject()->AddComponent<RespawnFadePanel>();
  // White with alpha 0, so activating the panel does not flash by itself; the panel component gets
  // the image to fade. It takes no raycasts, so it does not block the buttons beneath.
  Image* img = ui::CreateImage(rt->transform(), "Fade", {1, 1, 1, 0}, Image::Shape::Rectangle);
  img->raycastTarget = false;
  img->rectTransform()->Stretch();
  panel->fadeImg.Reset(img);
  w.respawnPanel.Reset(panel);
}

GameObject* Notice(Transform* window, const char* name, const std::string& text, Vector2 position,
                   bool active) {
  Image* plate = Plate(window, name, MIDDLE, position, {520, 70});
  Label(plate->transform(), "Text", text, 30.0f);
  plate->gameObject()->SetActive(active);
  return plate->gameObject();
}

// Both notices stand at the same place, so one must be hidden before the other is shown.
// Connecting is the one visible from the start.
void BuildStartPanels(Transform* window, GameWindow& w) {
  w.NetworkConnectionPanel.Reset(
      Notice(window, HudNames::CONNECTING, menu_text::Get("connecting"), {0, 60}, true));
  w.WaitingOtherPlayersPanel.Reset(
      Notice(window, HudNames::WAITING, menu_text::Get("hud_waiting_players"), {0, 60}, false));
  w.survivalEndPanel.Reset(Layer(window, "SurvivalEndPanel", false)->gameObject());
  w.kickOutWindow.Reset(Layer(window, "KickOutWindow", false)->gameObject());
}

// A match-screen canvas scaled as the on-screen controls are: by the screen's height, so the
// counters keep their size beside the buttons and wider screens get more room in between.
GameObject* ScreenCanvas(const char* name, int sortingOrder) {
  GameObject* go =
      ui::CreateCanvas(name, {MatchControls::REFERENCE_WIDTH, MatchControls::REFERENCE_HEIGHT}, sortingOrder);
  // A value of 1 matches height alone: on a screen twice the reference height everything is drawn
  // twice as large, whatever the width.
  go->GetComponent<Canvas>()->matchWidthOrHeight = 1.0f;
  return go;
}

// Returns the layer's canvas, which also carries the scope (under the controls' buttons).
Transform* BuildTagLayer() {
  GameObject* canvasGo = ScreenCanvas(HudNames::TAG_CANVAS, GameWindowLayout::TAG_SORTING_ORDER);
  // As in BuildGameWindow, the scope holds back the creation hook until the manager's canvas is
  // linked. It ends when this function returns, before the window itself is built.
  Builder build;
  RectTransform* rt = Layer(canvasGo->transform(), HudNames::HUD_MANAGER);
  auto* manager = rt->gameObject()->AddComponent<HUDManager>();
  manager->canvas.Reset(canvasGo->GetComponent<Canvas>());
  return canvasGo->transform();
}

}  // namespace

void RegisterHudTemplates() {
  static bool done = false;
  if (done) return;
  // Set before the calls, so a call made from within them returns at once. The flag is not reset,
  // so later scenes skip the registration.
  done = true;
  PlayerUIHUD::RegisterTemplate();
  DamageNumber::RegisterTemplate();
  DamageFXWidget::RegisterTemplate();
}

GameWindow* BuildGameWindow() {
  // Checked before anything is created, so a repeated call adds neither a second window nor a
  // second tag canvas.
  if (GameWindow* existing = GameWindow::instance()) return existing;
  RegisterHudTemplates();
  Transform* tagLayer = BuildTagLayer();
  GameObject* canvasGo = ScreenCanvas(HudNames::CANVAS, GameWindowLayout::SORTING_ORDER);
  Builder build;  // the window's creation hook runs once every widget is linked
  Transform* window = canvasGo->transform();
  auto* w = canvasGo->AddComponent<GameWindow>();
  w->gameWindowCanvas.Reset(canvasGo->GetComponent<Canvas>());
  RectTransform* main = Layer(window, HudNames::MAIN_UI);
  w->MainUI.Reset(main->gameObject());
  Transform* root = main->transform();
  // The call order is also the stacking order within the main interface, as later siblings are
  // drawn over earlier ones. The damage flash comes first and so stays under the counters and
  // buttons.
  BuildDamageFX(root);
  BuildClock(root, *w);
  BuildFrags(root, *w);
  BuildMessageStrip(root);
  BuildLevel(root);
  BuildChat(root, *w);
  BuildCrosshair(root, *w);
  BuildNotices(root);
  BuildHealth(root);
  BuildPlayerPanel(root, *w);
  BuildJetpackGauge(root, *w);
  BuildPause(root, window, *w);
  {
    Builder scope;
    // The scope hangs from the tag canvas, sorted at 5, and not from the window's at 20, which
    // would cover the controls' buttons. It is still linked to the window, so hiding MainUI does
    // not hide it.
    BuildSniperScope(tagLayer, *w);
  }
  // These are children of the window, added after MainUI and the pause panel, so they lie over
  // both and stay visible when MainUI is hidden.
  BuildRespawnFade(window, *w);
  BuildStartPanels(window, *w);
  return w;
}

void SetupGameWindow() {
  // An empty local type whose one use is to give this registration a template argument of its own.
  struct GameWindowTag {};
  BuildInEveryMapScene<GameWindowTag>([] { BuildGameWindow(); });
}

}  // namespace bf
