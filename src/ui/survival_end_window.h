// The end of a zombie survival match: waves survived, zombies killed, the score and the best
// score kept on this device (stored only when beaten), and the reward paid like every result
// table's. Built into every map scene of a survival room.
#pragma once

#include "platform/core/object.h"
#include "ui/final_table_base.h"

namespace bf {

struct SurvivalResult;
class Text;

class SurvivalEndWindow : public FinalTableBase {
 public:
  Ref<Text> titleLabel, wavesLabel, killsLabel, currentScoreLabel, bestScoreLabel;

  // The hidden window in the current scene.
  static SurvivalEndWindow* Build();
  // From now on, every survival map scene gets one.
  static void BuildInEverySurvivalScene();

  void OnSurvivalFinished(const SurvivalResult& result);
  void Awake() override;
};

}  // namespace bf
