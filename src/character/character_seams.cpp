/*
 * Finds the seams of the current device anew on each call and forwards messages and input stops
 * only where an implementer is set.
 */
#include "character/character_seams.h"

#include "platform/core/device.h"

namespace bf {

CharacterSeams& CharacterSeams::Current() { return Device::Current().Get<CharacterSeams>(); }

void CharacterSeams::LogMessage(const std::string& text) {
  if (ICharacterWindow* w = Current().window) w->LogMessage(text);
}

void CharacterSeams::StopInput() {
  if (IGameInput* input = Current().input) input->StopAll();
}

}  // namespace bf
