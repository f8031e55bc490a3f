// The battle-royale result table: the last one standing, then back to the menu. It pays
// nothing.
#pragma once

#include <string>

#include "platform/core/object.h"
#include "ui/final_table_base.h"

namespace bf {

class Text;

class BattleRoyalePvPFinalTable : public FinalTableBase {
 public:
  static constexpr float LEAVE_DELAY = 2.5f;
  static constexpr const char* NOBODY = "Nobody O_o";

  Ref<Text> winnerNameText;

  void ShowTable() override;
  void HideTable() override { Close(); }
  void OnBattleRoyaleFinished(const std::string& winnerName);

  void Awake() override;
};

}  // namespace bf
