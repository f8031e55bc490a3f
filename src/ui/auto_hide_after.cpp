/*
 * Restarts a named delayed call on every enable, so an earlier countdown cannot cut a new showing
 * short.
 */
#include "ui/auto_hide_after.h"

#include "platform/core/game_object.h"

namespace bf {

void AutoHideAfter::OnEnable() {
  CancelInvoke(HIDE_CALL);
  Invoke(HIDE_CALL, DELAY, [this] { gameObject()->SetActive(false); });
}

}  // namespace bf
