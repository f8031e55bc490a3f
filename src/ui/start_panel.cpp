/*
 * Runs the main menu's start window, where the player sets a name, picks a map and joins a match.
 * A play button leads through the name check and the map check to RoomEntry::QuickJoin. The join's
 * stage changes come back to ShowStage, which redraws the status line and the buttons. The list of
 * maps, the index of the one showing and the lost-connection notice are the state these steps
 * share. SetupStartPanel hooks scene loading once per device, so the main menu gets a new panel
 * whenever it loads.
 */
#include "ui/start_panel.h"

#include <algorithm>
#include <utility>

#include "data/data_model.h"
#include "data/storage_controller.h"
#include "match/game_scenes.h"
#include "match/multiplayer_controller.h"
#include "match/room_entry.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/utf8.h"
#include "platform/ui/ui_factory.h"
#include "ui/hud_style.h"
#include "ui/match_panels_kit.h"

namespace bf {

namespace {

using namespace panel_kit;

constexpr Vector2 CENTER{0.5f, 0.5f};
constexpr Color TITLE = Color::FromRGB(0xFFD23F);
constexpr Color WARNING = Color::FromRGB(0xC0392B);
constexpr Color ARROW = Color::FromRGB(0x5B6B8C);
constexpr Color HINT = Color::FromRGB(0x6B7280);
constexpr const char* MODES_HINT = "Play: everyone for themselves · Team fight: two teams";

// Cuts spaces and tabs from both ends and keeps those inside. For " Al " the first kept index is 1
// and the last is 2, giving "Al". Text with nothing else in it gives an empty string.
std::string Trimmed(const std::string& s) {
  size_t from = s.find_first_not_of(" \t");
  if (from == std::string::npos) return "";
  size_t to = s.find_last_not_of(" \t");
  return s.substr(from, to - from + 1);
}

// Maps offered for a free-for-all or a team fight, in catalog order.
std::vector<MapID> PlayableMaps() {
  std::vector<MapID> maps;
  DataModel* data = DataModel::instance();
  // With no data yet the list is empty, which keeps both play buttons off until FillMaps runs
  // again.
  if (!data) return maps;
  for (const Map& m : data->Maps)
    if (m.PvPCompatible || m.teamFightCompatible) maps.push_back(m.mapID);
  return maps;
}

// Asks the data model for the mode's maps, so the buttons, the hint and Play follow one rule.
// Without a data model no map is offered.
bool Offers(MapID map, GameMode mode) {
  DataModel* data = DataModel::instance();
  if (!data) return false;
  std::vector<const Map*> maps = data->MapsForMode(mode);
  return std::any_of(maps.begin(), maps.end(), [map](const Map* m) { return m->mapID == map; });
}

std::string MapTitle(MapID map) {
  const Map* m = DataModel::instance() ? DataModel::instance()->GetMap(static_cast<int>(map)) : nullptr;
  // A map that is missing from the catalog or has no name is shown by its enum name.
  return m && !m->name.empty() ? m->name : EnumName(map);
}

void Wire(StartPanel& p, Button* b, std::function<void()> fn) {
  // Just short of half the height: a full half leaves the outline's seams at the ends.
  auto* img = b->GetComponent<Image>();
  // A play button 92 high gets 42.32, against a half of 46. The height is read here once, so the
  // button must already have its size.
  img->cornerRadius = b->GetComponent<RectTransform>()->sizeDelta.y * 0.46f;
  b->onClick.Subscribe(&p, std::move(fn));
}

void BuildNameRow(StartPanel& p, Transform* box) {
  Label(box, "NameCaption", "Your name", 24, CENTER, {0, 205}, {400, 30}, true);
  InputField* field = ui::CreateInputField(box, "NameInput", "Your name");
  field->contentType = InputField::ContentType::Name;
  Place(field->GetComponent<RectTransform>(), CENTER, {0, 160}, {420, 60});
  field->onEndEdit.Subscribe(&p, [&p](const std::string& typed) { p.CommitName(typed); });
  // Typing clears the last refusal. CommitName resets the field without notifying, so its own
  // message isn't wiped by this callback.
  field->onValueChanged.Subscribe(&p, [&p](const std::string&) { p.nameMessage->text = ""; });
  p.nameInput.Reset(field);
  Text* message = Label(box, "NameMessage", "", 20, CENTER, {0, 118}, {560, 26});
  message->color = WARNING;
  p.nameMessage.Reset(message);
}

void BuildMapRow(StartPanel& p, Transform* box) {
  Label(box, "MapCaption", "Map", 24, CENTER, {0, 80}, {400, 30}, true);
  Image* plate = ui::CreateImage(box, "MapPlate", {1, 1, 1, 0.8f});
  plate->cornerRadius = 14.0f;
  // The plate is only a backdrop and must not catch the pointer.
  plate->raycastTarget = false;
  Place(plate->rectTransform(), CENTER, {0, 35}, {330, 58});
  p.mapLabel.Reset(Label(box, "MapName", "", 30, CENTER, {0, 35}, {320, 50}, true));
  p.previousMap.Reset(PillButton(box, "PreviousMap", "<", CENTER, {-215, 35}, {70, 58}, ARROW));
  p.nextMap.Reset(PillButton(box, "NextMap", ">", CENTER, {215, 35}, {70, 58}, ARROW));
  // Steps wrap round at both ends, so neither arrow has to be turned off at the first or last map.
  Wire(p, p.previousMap.get(), [&p] { p.ShowMap(-1); });
  Wire(p, p.nextMap.get(), [&p] { p.ShowMap(+1); });
}

void BuildPlayRow(StartPanel& p, Transform* box) {
  p.playButton.Reset(PillButton(box, "PlayButton", "Play", CENTER, {-145, -70}, {260, 92}, ui::style::Green));
  p.teamFightButton.Reset(
      PillButton(box, "TeamFightButton", "Team fight", CENTER, {145, -70}, {260, 92}, ui::style::Blue));
  // The press arrives before the click, which lets OnPlayPressed settle an open name edit before
  // OnPlayClicked decides whether to start.
  for (Button* b : {p.playButton.get(), p.teamFightButton.get()})
    b->onPress.Subscribe(&p, [&p] { p.OnPlayPressed(); });
  Wire(p, p.playButton.get(), [&p] { p.OnPlayClicked(GameMode::PvP); });
  Wire(p, p.teamFightButton.get(), [&p] { p.OnPlayClicked(GameMode::TeamFight); });
  p.status.Reset(Label(box, "Status", "", 22, CENTER, {0, -152}, {600, 36}));
  p.retryButton.Reset(
      PillButton(box, "RetryButton", "Retry", CENTER, {0, -202}, {150, 50}, ui::style::Yellow));
  Wire(p, p.retryButton.get(), [&p] { p.Retry(); });
  // Both this button and Menu start hidden, and ShowStage turns them on when there is something to
  // retry or dismiss.
  p.retryButton->gameObject()->SetActive(false);
  // At x = 90, with Retry moved to -90, two buttons 150 wide leave a gap of 30.
  p.menuButton.Reset(PillButton(box, "MenuButton", "Menu", CENTER, {90, -202}, {150, 50}, ARROW));
  Wire(p, p.menuButton.get(), [&p] { p.DismissNotice(); });
  p.menuButton->gameObject()->SetActive(false);
}

}  // namespace

// --- name -------------------------------------------------------------------------------------

bool StartPanel::CommitName(const std::string& typed) {
  // Trims the name, then refuses it if it is empty or too long. Length is counted in code points,
  // not bytes, so a Cyrillic letter counts as one although it takes two bytes in UTF-8. Returns
  // true for an accepted name even when it equals the stored one and nothing is written.
  std::string name = Trimmed(typed);
  const char* refusal = nullptr;
  if (name.empty())
    refusal = EMPTY_NAME;
  else if (utf8::CodePointCount(name) > static_cast<size_t>(MAX_NAME_LETTERS))
    refusal = LONG_NAME;
  // The field's end of edit commits the kept name once more: that leaves the message alone.
  bool changed = !refusal && name != StorageController::PlayerName();
  if (changed) StorageController::SetPlayerName(name);
  if (nameMessage && (refusal || changed)) nameMessage->text = refusal ? refusal : "";
  // Shows the stored name again, which undoes a refused entry and drops the trimmed spaces.
  if (nameInput) nameInput->SetTextWithoutNotify(StorageController::PlayerName());
  return !refusal;
}

// --- map --------------------------------------------------------------------------------------

void StartPanel::FillMaps() {
  // Can run more than once, as the templates may arrive after the panel. The index is then worked
  // out again from the controller's remembered map, not from the one showing.
  maps_ = PlayableMaps();
  MapID remembered =
      MultiplayerController::instance() ? MultiplayerController::instance()->selectedMapID : MapID::Cyberpunk;
  auto it = std::find(maps_.begin(), maps_.end(), remembered);
  // A remembered map that isn't on offer falls back to the first. An empty list also gives 0, and
  // code that indexes it checks for that.
  mapIndex_ = it == maps_.end() ? 0 : static_cast<int>(it - maps_.begin());
  // A step of zero redraws the name and the buttons without moving.
  ShowMap(0);
}

void StartPanel::ShowMap(int step) {
  if (maps_.empty()) return;
  int n = static_cast<int>(maps_.size());
  // Adding n covers a negative remainder, which C++ keeps negative. With five maps, -1 from index
  // 0 gives -1, then 4; +1 from index 4 gives 5, then 0.
  mapIndex_ = ((mapIndex_ + step) % n + n) % n;
  if (mapLabel) mapLabel->text = MapTitle(maps_[mapIndex_]);
  ShowStage();
}

// The fallback only avoids indexing an empty list. Callers check for maps before acting on the
// result.
MapID StartPanel::chosenMap() const {
  return maps_.empty() ? MapID::Cyberpunk : maps_[static_cast<size_t>(mapIndex_)];
}

// --- joining ----------------------------------------------------------------------------------

RoomEntry& StartPanel::Entry() {
  // Created on the first join and then reused, so the stage callback is subscribed once. Until
  // then a null entry_ stands for the idle stage in the rest of the panel.
  if (!entry_) {
    entry_ = gameObject()->AddComponent<RoomEntry>();
    entry_->StageChanged.Subscribe(this, [this](RoomEntry::Stage) { ShowStage(); });
  }
  return *entry_;
}

void StartPanel::Play(GameMode mode) {
  // Nothing starts without maps or while a join is under way, so a second click can't open
  // another.
  if (maps_.empty() || (entry_ && entry_->busy())) return;
  if (nameInput && !CommitName(nameInput->text())) return;
  MapID map = chosenMap();
  // Needed besides the disabled buttons, because Retry passes the last game type, which the map
  // now showing may not offer.
  if (!Offers(map, mode)) return;
  Entry().QuickJoin(mode, map);
}

// A finger on a play button ends a name edit still open; a refused name keeps that press from
// starting anything, so the player sees why before going on under the kept name.
void StartPanel::OnPlayPressed() {
  // CommitName has already put the kept name back by the time the click arrives, so Play would
  // find a valid name and start. This flag is what remembers the refusal. It is set afresh on each
  // press, so a press that never became a click doesn't block a later one.
  pressEndedRefusedEdit_ = nameInput && nameInput->isFocused() && !CommitName(nameInput->text());
}

void StartPanel::OnPlayClicked(GameMode mode) {
  // Reads and clears the flag together, so a refusal costs one click and the next one plays.
  if (!std::exchange(pressEndedRefusedEdit_, false)) Play(mode);
}

void StartPanel::Retry() {
  // Needs an earlier join or a lost connection to retry, and does nothing while a join is running.
  if ((!entry_ && !lostNotice_) || (entry_ && entry_->busy())) return;
  DismissNotice();
  // Repeats the last game type, but on the map now showing and with the name checked again.
  Play(MultiplayerController::gameType());
}

void StartPanel::DismissNotice() {
  lostNotice_ = false;
  // The controller's flag must be cleared along with the panel's copy. Start reads it, so the
  // notice would otherwise return with the next panel.
  if (MultiplayerController* rooms = MultiplayerController::instance()) rooms->connectionLost = false;
  ShowStage();
}

std::string StartPanel::StageText() const {
  // No entry counts as idle. The other stages return their own text, so the lost-connection notice
  // shows only when nothing is being joined.
  switch (entry_ ? entry_->stage() : RoomEntry::Stage::Idle) {
    case RoomEntry::Stage::Connecting:
      return entry_->retryNote().empty() ? "Connecting…" : "No answer, " + entry_->retryNote();
    case RoomEntry::Stage::Joining:
      return "Joining…";
    case RoomEntry::Stage::InRoom:
      return "Starting the match…";
    case RoomEntry::Stage::Failed:
      return entry_->failure();
    case RoomEntry::Stage::Idle:
      break;
  }
  return lostNotice_ ? RoomEntry::CONNECTION_LOST : IdleHint();
}

// Redraws the status and the buttons from the join stage and the notice. It can be called at any
// time and checks each control before using it, so whatever changes that state should end here.
void StartPanel::ShowStage() {
  using Stage = RoomEntry::Stage;
  Stage stage = entry_ ? entry_->stage() : Stage::Idle;
  if (status) {
    bool warn = stage == Stage::Failed || (stage == Stage::Idle && lostNotice_);
    status->color = warn ? WARNING : stage == Stage::Idle ? HINT : ui::style::Ink;
    status->text = StageText();
  }
  // A failed join outranks the notice: Retry then stands alone in the centre and Menu is hidden.
  bool notice = lostNotice_ && stage == Stage::Idle;
  if (retryButton) {
    retryButton->gameObject()->SetActive(stage == Stage::Failed || notice);
    // Beside Menu when both are there.
    retryButton->GetComponent<RectTransform>()->anchoredPosition = {notice ? -90.0f : 0.0f, -202.0f};
  }
  if (menuButton) menuButton->gameObject()->SetActive(notice);
  RefreshButtons();
}

// What the buttons do, or why one of them is off on this map.
std::string StartPanel::IdleHint() const {
  if (maps_.empty()) return "";
  // Free-for-all is checked first, and the first mode the map lacks gives the text. The general
  // hint shows when both are offered.
  for (auto [mode, what] :
       {std::pair{GameMode::PvP, "No free-for-all on "}, {GameMode::TeamFight, "No team fights on "}})
    if (!Offers(chosenMap(), mode)) return what + MapTitle(chosenMap());
  return MODES_HINT;
}

void StartPanel::RefreshButtons() {
  bool idle = !entry_ || !entry_->busy();
  // Tested before chosenMap in the lines below, so the fallback map can't turn a button on while
  // the list is empty.
  bool ready = idle && !maps_.empty();
  if (playButton) playButton->interactable = ready && Offers(chosenMap(), GameMode::PvP);
  if (teamFightButton) teamFightButton->interactable = ready && Offers(chosenMap(), GameMode::TeamFight);
  // The arrows are off during a join, so the map showing stays the one being joined.
  for (Button* arrow : {previousMap.get(), nextMap.get()})
    if (arrow) arrow->interactable = idle;
}

// --- lifecycle --------------------------------------------------------------------------------

void StartPanel::Start() {
  MultiplayerController* rooms = MultiplayerController::instance();
  // Copied from the controller so that a connection lost in a match is reported on return to the
  // menu.
  lostNotice_ = rooms && rooms->connectionLost;
  if (nameInput) nameInput->SetTextWithoutNotify(StorageController::PlayerName());
  // Templates that are already loaded are used at once, and the subscription covers those that
  // arrive later.
  if (DataModel::isTemplatesLoaded()) FillMaps();
  DataModel::TemplatesLoaded().Subscribe(this, [this] { FillMaps(); });
  // Still needed after FillMaps, which draws nothing when it is skipped or finds no maps.
  ShowStage();
}

void StartPanel::Update() {
  // Switches the window below the canvas, not the panel's own object, which has to stay active to
  // receive updates and bring the window back.
  if (GameObject* w = window.get()) {
    // With no condition set, the window is shown.
    bool show = !stayHidden || !stayHidden();
    if (w->activeSelf() != show) w->SetActive(show);
  }
}

StartPanel* BuildStartPanel(std::function<bool()> stayHidden) {
  World::BuildScope build;
  GameObject* canvas = ui::CreateCanvas("StartPanel", {1280, 720}, 10);
  canvas->GetComponent<Canvas>()->matchWidthOrHeight = 1.0f;  // wide screens: as tall as it is
  auto* panel = canvas->AddComponent<StartPanel>();
  panel->stayHidden = std::move(stayHidden);
  RectTransform* window = Layer(canvas->transform(), "StartWindow", true, false);
  // The panel sits on the canvas and the window is a layer below it, which is what lets Update
  // hide one without stopping the other.
  panel->window.Reset(window->gameObject());
  Title(window->transform(), "GameTitle", "BRAWLFIELD", 92, {0.5f, 1.0f}, {0, -78}, {900, 110})->color =
      TITLE;
  Image* box = Box(window->transform(), "StartBox", CENTER, {0, -65}, {640, 500});
  BuildNameRow(*panel, box->transform());
  BuildMapRow(*panel, box->transform());
  BuildPlayRow(*panel, box->transform());
  return panel;
}

void SetupStartPanel(std::function<bool()> stayHidden) {
  struct Hooked {
    bool done = false;
  };
  Device& device = Device::Current();
  // The flag is kept per device, so repeated calls subscribe once. The condition passed by a later
  // call is ignored.
  bool& hooked = device.Get<Hooked>().done;
  if (hooked) return;
  hooked = true;
  // The condition is copied into the callback because each load of the main menu builds another
  // panel with it.
  device.scenes().sceneLoaded.Subscribe([&device, stayHidden](const std::string& name) {
    if (name != scene_names::MAIN_MENU) return;
    // Makes the captured device current while the panel is built, since the callback may run when
    // it isn't.
    Device::Scope scope(device);
    BuildStartPanel(stayHidden);
  });
  // A menu that is already open has had its load event, so its panel is built directly.
  if (device.scenes().activeScene() == scene_names::MAIN_MENU) BuildStartPanel(stayHidden);
}

}  // namespace bf
