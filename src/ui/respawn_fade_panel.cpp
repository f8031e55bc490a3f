#include "ui/respawn_fade_panel.h"

#include "platform/core/game_object.h"
#include "platform/ui/image.h"

namespace bf {

void RespawnFadePanel::Show() {
  // A running fade ends first (its end may hide the panel, which shows again right after).
  if (_tweener.IsActive()) _tweener.Complete();
  gameObject()->SetActive(true);
  StopAllSequences();
  StartSequence(ShowCRT());
}

Sequence RespawnFadePanel::ShowCRT() {
  Image* img = fadeImg.get();
  if (!img) co_return;
  _tweener = Tweens::Fade(img, FADE_IN_ALPHA, FADE_IN_TIME);
  co_await WaitSeconds{HOLD_TIME};
  // The panel goes once the fade-out has played (hiding it at once would cut the white off).
  Ref<GameObject> panel(gameObject());
  _tweener = Tweens::Fade(img, 0.0f, FADE_OUT_TIME).OnComplete([panel] {
    if (GameObject* go = panel.get()) go->SetActive(false);
  });
}

}  // namespace bf
