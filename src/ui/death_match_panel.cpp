/*
 * Keeps a list of character and row pairs in step with the match events. Joining adds a pair,
 * leaving removes it and a score change rewrites the row's number; each of them ends in Sort,
 * which orders the list and then lays out the rows to match.
 */
#include "ui/death_match_panel.h"

#include <algorithm>

#include "character/character_motor.h"
#include "match/game_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"
#include "ui/match_panels_kit.h"
#include "ui/player_deathmatch_list_item.h"

namespace bf {

// The events outlive the scene: each subscription goes with this panel.
void DeathMatchPanel::Awake() {
  GameController::PlayerJoined().Subscribe(this, [this](CharacterMotor* p) { OnPlayerJoined(p); });
  GameController::PlayerDisconnected().Subscribe(this,
                                                 [this](CharacterMotor* p) { OnPlayerDisconnected(p); });
  CharacterMotor::ScoreChanged().Subscribe(this, [this](CharacterMotor* p) { OnScoreChanged(p); });
}

void DeathMatchPanel::OnPlayerJoined(CharacterMotor* player) {
  RectTransform* container = listContainer.get();
  // Without a container there is nowhere to put a row, so the character isn't listed.
  if (!player || !container) return;
  PlayerDeathmatchListItem* row = PlayerDeathmatchListItem::Create(container->transform());
  row->SetPlayerName(player->playerInfo.name);
  row->SetScore(player->playerInfo.score);
  if (player->IsMine()) row->Highlight();
  list.emplace_back(Ref<CharacterMotor>(player), Ref<PlayerDeathmatchListItem>(row));
  Sort();
}

void DeathMatchPanel::OnPlayerDisconnected(CharacterMotor* player) {
  // A character destroyed without a word leaves its row too.
  auto gone = [player](const auto& entry) { return !entry.first || entry.first.get() == player; };
  for (auto& entry : list)
    if (PlayerDeathmatchListItem* row = entry.second.get(); row && gone(entry)) {
      // Hidden first, so the row is out of sight whenever the destruction takes effect.
      row->gameObject()->SetActive(false);
      Device::Current().world().Destroy(row->gameObject());
    }
  // Must follow the loop above: the entries hold the references through which the rows are found
  // and destroyed.
  std::erase_if(list, gone);
  Sort();
}

void DeathMatchPanel::OnScoreChanged(CharacterMotor* player) {
  for (auto& [character, row] : list)
    if (character.get() == player && row) row->SetScore(player->playerInfo.score);
  Sort();
}

void DeathMatchPanel::Sort() {
  // A character that no longer exists counts as 0, so sorting never reads through an empty
  // reference. Scores of 3, 7 and 5 come out as 7, 5, 3.
  auto score = [](const auto& entry) { return entry.first ? entry.first->playerInfo.score : 0; };
  std::sort(list.begin(), list.end(), [&](const auto& a, const auto& b) { return score(a) > score(b); });
  std::vector<Transform*> rows;
  for (auto& [character, row] : list)
    if (row) rows.push_back(row->transform());
  panel_kit::PlaceInOrder(rows);
}

}  // namespace bf
