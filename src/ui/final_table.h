// The free-for-all result table: every character of the match, most kills first, with our
// share of the kills paid as coins and experience and a win when we top the table. Rows and
// reward come from the match's final standings.
#pragma once

#include <vector>

#include "platform/core/object.h"
#include "ui/final_table_base.h"

namespace bf {

class RectTransform;

class FinalTable : public FinalTableBase {
 public:
  static constexpr float SHOW_ADS_DELAY = 0.1f;

  Ref<RectTransform> scrollContent;

  void Show() override;
  void Hide() override;

 protected:
  void DrawStandings() override;
  void Settle() override;

 private:
  void MakeTable();
};

}  // namespace bf
