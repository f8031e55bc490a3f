/*
 * Rebuilds the whole list each time it is opened: picks the visible lists by game mode, drops the
 * old rows, then creates one row per player in sorted order. The rows are remembered so that the
 * next opening can remove them; closing only hides the widget.
 */
#include "ui/players_list_widget.h"

#include <algorithm>

#include "character/character_motor.h"
#include "match/game_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"
#include "ui/players_row_item.h"

namespace bf {

namespace {
// A list's scroll view is the container's grandparent (Content < Viewport < view).
void ShowList(const Ref<RectTransform>& container, bool show) {
  RectTransform* rt = container.get();
  if (!rt) return;
  // Without a grandparent, the container itself is switched instead.
  Transform* view = rt->transform()->parent() ? rt->transform()->parent()->parent() : nullptr;
  (view ? view->gameObject() : rt->gameObject())->SetActive(show);
}
}  // namespace

void PlayersListWidget::ShowPlayersList() {
  gameObject()->SetActive(true);
  bool teams = GameController::gameType() == GameMode::TeamFight;
  ShowLists(teams);
  ClearRows();
  GameController* gc = GameController::instance();
  // Without a controller the old rows are already gone, so the lists open empty.
  if (!gc) return;
  std::vector<CharacterMotor*> players = gc->AllPlayersNotDublicated();
  // Sorts by kills although the row shows the score; players with equal kills may come in any
  // order.
  std::sort(players.begin(), players.end(),
            [](const CharacterMotor* a, const CharacterMotor* b) { return a->fragsCount > b->fragsCount; });
  for (CharacterMotor* p : players) {
    const Ref<RectTransform>& list =
        !teams ? totalListContainer : (p->myTeam == TeamID::TeamA ? myteamListContainer : enemyListContainer);
    if (!list) continue;
    PlayersRowItem* row = PlayersRowItem::Create(list->transform());
    row->SetPlayerName(p->playerInfo.name);
    row->SetScore(p->playerInfo.score);
    if (p->IsMine()) row->Highlight();
    rows.emplace_back(row);
  }
}

void PlayersListWidget::Close() { gameObject()->SetActive(false); }

void PlayersListWidget::ShowLists(bool teams) {
  ShowList(totalListContainer, !teams);
  ShowList(myteamListContainer, teams);
  ShowList(enemyListContainer, teams);
}

void PlayersListWidget::ClearRows() {
  World& world = Device::Current().world();
  for (const Ref<PlayersRowItem>& r : rows)
    if (PlayersRowItem* row = r.get()) {
      // Hiding first takes the old row off the screen whether or not Destroy acts at once.
      row->gameObject()->SetActive(false);
      world.Destroy(row->gameObject());
    }
  rows.clear();
}

}  // namespace bf
