/*
 * Checks each frame whether our character is alive, unpaused, on foot and without a bodyguard, and
 * then calls the chosen one.
 */
#include "brawlfield/bodyguard_start.h"

#include "ai/bodyguard_templates.h"
#include "character/character_motor.h"
#include "match/game_controller.h"
#include "platform/core/time.h"

namespace bf::app {

bool IsBodyguardId(const std::string& id) { return BodyguardTemplates::Find(id) != nullptr; }

void BodyguardStart::Update() {
  GameController* gc = GameController::instance();
  CharacterMotor* ours = gc ? gc->OurPlayer : nullptr;
  if (!ours || !ours->IsAlive() || ours->isPaused || ours->isInCar || ours->MyBodyguard()) {
    if (ours && ours->MyBodyguard()) goneSince_ = -1.0f;
    return;
  }
  float now = Time::time();
  if (goneSince_ < 0) goneSince_ = now;
  // The first call at once, the next ones a while after the last bodyguard fell.
  if (calledOnce_ && now - goneSince_ < RECALL_AFTER) return;
  const BodyguardKind* kind = BodyguardTemplates::Find(guardId_);
  if (kind && ours->CallBodyguard(kind->id)) calledOnce_ = true;
  // Cleared even when the call fails: before the first success the next frame tries again, later a
  // full RECALL_AFTER passes first.
  goneSince_ = -1.0f;
}

}  // namespace bf::app
