/*
 * Builds and fills one player's row in a result table. The team-fight table calls Create, then
 * Fill, then SetIcon with the team's colour, and Highlight for our own row. The setters write
 * through references that Create binds, and skip a label or icon that is not there.
 */
#include "ui/team_player_row_final.h"

#include "data/computer_player_name.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "ui/match_panels_kit.h"

namespace bf {

namespace {
// Shared by the four number columns; an unbound label is left alone.
void SetNumber(const Ref<Text>& label, int value) {
  if (Text* t = label.get()) t->text = std::to_string(value);
}
}  // namespace

void TeamPlayerRowFinal::SetPlayerName(const std::string& name) {
  if (Text* t = playerName.get()) t->text = NameWithComputerMark(name);
}
void TeamPlayerRowFinal::SetKills(int value) { SetNumber(kills, value); }
void TeamPlayerRowFinal::SetKillAssists(int value) { SetNumber(killAssists, value); }
void TeamPlayerRowFinal::SetDeaths(int value) { SetNumber(deaths, value); }
void TeamPlayerRowFinal::SetScore(int value) { SetNumber(score, value); }

void TeamPlayerRowFinal::SetIcon(Color teamColor) {
  if (Image* icon = playerIcon.get()) icon->color = teamColor;
}

void TeamPlayerRowFinal::Fill(const std::string& name, int killCount, int assists, int deathCount,
                              int scoreValue) {
  SetPlayerName(name);
  SetKills(killCount);
  SetKillAssists(assists);
  SetDeaths(deathCount);
  SetScore(scoreValue);
}

// Needs `background` and `highlightColor`, both set by Create. A label added to the row must be
// added to this list too, or it stays plain in our own row.
void TeamPlayerRowFinal::Highlight() {
  panel_kit::Highlight(background.get(), highlightColor,
                       {playerName.get(), kills.get(), killAssists.get(), deaths.get(), score.get()});
}

TeamPlayerRowFinal* TeamPlayerRowFinal::Create(Transform* parent) {
  Image* bg = panel_kit::Row(parent, "TeamPlayerRowFinal");
  auto* row = bg->gameObject()->AddComponent<TeamPlayerRowFinal>();
  row->background.Reset(bg);
  // Replaces the field's default, so rows made here use the panels' shared colour.
  row->highlightColor = panel_kit::ROW_OWN;
  Image* icon = ui::CreateImage(bg->transform(), "PlayerIcon", Color::white(), Image::Shape::Ellipse);
  icon->outlineColor = panel_kit::BOX_EDGE;
  icon->outlineWidth = 2.0f;
  icon->raycastTarget = false;
  // Centred at 0.04, the middle of the strip left free before the name begins at 0.08.
  panel_kit::Place(icon->rectTransform(), {0.04f, 0.5f}, {}, {28, 28});
  Transform* t = bg->transform();
  row->playerIcon.Reset(icon);
  row->playerName.Reset(panel_kit::Cell(t, "PlayerName", 0.08f, 0.48f, true));
  // The four number columns are 0.13 wide each and start where the previous one ends, from 0.48 to
  // 1.0; changing one edge means moving its neighbour.
  row->kills.Reset(panel_kit::Cell(t, "Kills", 0.48f, 0.61f));
  row->killAssists.Reset(panel_kit::Cell(t, "KillAssists", 0.61f, 0.74f));
  row->deaths.Reset(panel_kit::Cell(t, "Deaths", 0.74f, 0.87f));
  row->score.Reset(panel_kit::Cell(t, "Score", 0.87f, 1.0f));
  return row;
}

}  // namespace bf
