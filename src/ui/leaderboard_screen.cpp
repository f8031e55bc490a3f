/*
 * Shows the leaderboard's scores as a page of rows and keeps them current. Build assembles the
 * page once and registers it with ServicesSeams as the view the services open. Showing the page or
 * pressing the sign-in button runs Refresh, which drops the old rows and asks the game services
 * for scores. The answer comes back through a callback to ShowScores, which adds the rows and sets
 * the status line.
 */
#include "ui/leaderboard_screen.h"

#include <string>
#include <vector>

#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/services/game_services.h"
#include "services/gps_controller.h"
#include "ui/match_panels_kit.h"
#include "ui/menu_screen_kit.h"
#include "ui/menu_texts.h"
#include "ui/screen_manager.h"

namespace bf {

namespace {

using namespace menu_kit;

// Rows are 44 high, so a step of 50 leaves 6 between them. Rank 1 sits at 120 and rank 6 at 120 -
// 250 = -130, still above the status line at -165.
constexpr float ROW_STEP = 50.0f;
constexpr float FIRST_ROW_Y = 120.0f;
constexpr Color RANK_COLORS[] = {Color::FromRGB(0xFFD23F), Color::FromRGB(0xC9D3E0),
                                 Color::FromRGB(0xE0A878)};

// The rank, not the order of the scores, sets the row's place. Ranks must start at 1, because rank
// - 1 also picks the medal colour of the first three.
void AddRow(Transform* list, const LeaderboardScore& score) {
  float y = FIRST_ROW_Y - ROW_STEP * static_cast<float>(score.rank - 1);
  Color plate = score.isLocalPlayer ? SELECTED : UNSELECTED;
  Image* row = panel_kit::Box(list, "Row" + std::to_string(score.rank), CENTER, {0, y}, {680, 44}, plate);
  Transform* t = row->transform();
  Color medal = score.rank <= 3 ? RANK_COLORS[score.rank - 1] : Color::FromRGB(0xE8ECF2);
  Image* badge = panel_kit::Box(t, "Rank", {0, 0.5f}, {48, 0}, {52, 34}, medal);
  panel_kit::Label(badge->transform(), "Value", std::to_string(score.rank), 22, CENTER, {0, 0}, {48, 36},
                   true);
  Text* name =
      panel_kit::Label(t, "Name", score.playerName, 24, {0, 0.5f}, {300, 0}, {400, 40}, score.isLocalPlayer);
  name->alignment = TextAnchor::MiddleLeft;
  Text* value =
      panel_kit::Label(t, "Score", std::to_string(score.score), 24, {1, 0.5f}, {-110, 0}, {160, 40}, true);
  value->alignment = TextAnchor::MiddleRight;
}

}  // namespace

LeaderboardScreen* LeaderboardScreen::Build(Transform* canvas) {
  auto* s = TitledPage<LeaderboardScreen>(canvas, "LeaderboardScreen", "leaderboard");
  Transform* page = s->transform();
  Transform* card = Card(page, "BoardCard", {0, -30}, {780, 480})->transform();
  Caption(card, "Heading", "leaderboard_heading", TOP, {0, -36}, {700, 40}, 26);
  RectTransform* list = ui::CreateRect(card, "Rows");
  list->Stretch();
  s->rows.Reset(list->gameObject());
  Text* status = panel_kit::Label(card, "Status", "", 24, CENTER, {0, -165}, {700, 40});
  status->color = HINT;
  s->statusLabel.Reset(status);
  s->signInButton.Reset(Pill(*s, card, "SignInButton", menu_text::Get("sign_in"), CENTER, {0, -210},
                             {260, 62}, ui::style::Green, [s] { s->OnSignInBtnClick(); }));
  ServicesSeams::Current().leaderboard = s;
  return s;
}

void LeaderboardScreen::OnDestroy() {
  // Clears the registration only if it still points here, so a page registered later is not thrown
  // out by this one's end.
  if (ServicesSeams::Current().leaderboard == this) ServicesSeams::Current().leaderboard = nullptr;
}

void LeaderboardScreen::ShowLeaderboard() {
  if (ScreenManager* screens = ScreenManager::instance(); screens && !isActive) screens->ShowScreen(this);
}

void LeaderboardScreen::OnShow() {
  BaseScreen::OnShow();
  Refresh();
}

void LeaderboardScreen::OnSignInBtnClick() {
  if (GPSController* gps = GPSController::instance()) gps->Authenticate();
  Refresh();
}

void LeaderboardScreen::Refresh() {
  GameObject* list = rows.get();
  if (!list) return;
  // Destroying a child changes the list's children, so the loop walks a copy.
  std::vector<Transform*> old = list->transform()->children();
  for (Transform* child : old) Device::Current().world().DestroyImmediate(child->gameObject());
  bool signedIn = GameServices::Current().isAuthenticated();
  if (Button* b = signInButton.get()) b->gameObject()->SetActive(!signedIn);
  // The scores may arrive after the page is gone; the callback goes through this Ref and then does
  // nothing.
  Ref<LeaderboardScreen> self(this);
  GameServices::Current().LoadScores(GPSController::LEADERBOARD_ID, MAX_ROWS,
                                     [self, signedIn](bool ok, const std::vector<LeaderboardScore>& scores) {
                                       if (LeaderboardScreen* s = self.get())
                                         s->ShowScores(ok, signedIn, scores);
                                     });
}

void LeaderboardScreen::ShowScores(bool ok, bool signedIn, const std::vector<LeaderboardScore>& scores) {
  GameObject* list = rows.get();
  if (!list) return;
  for (const LeaderboardScore& score : scores) AddRow(list->transform(), score);
  // The first matching case wins: a failed load hides the signed-out text, and that hides the
  // empty-list text. Rows are added in any case, so a signed-out player can see scores together
  // with "not_signed_in".
  const char* status = !ok              ? "no_leaderboard"
                       : !signedIn      ? "not_signed_in"
                       : scores.empty() ? "no_scores"
                                        : nullptr;
  if (Text* t = statusLabel.get()) t->text = status ? menu_text::Get(status) : "";
}

int LeaderboardScreen::rowCount() const {
  GameObject* list = rows.get();
  if (!list) return 0;
  return static_cast<int>(list->transform()->childCount());
}

}  // namespace bf
