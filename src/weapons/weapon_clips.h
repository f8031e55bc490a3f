// Sounds of the weapons that the shared sound set lacks, synthesised once per process: the
// grenade's beep, the flame thrower's roar, the launchers' pop and the
// swish of a melee swing.
#pragma once

#include "platform/audio/audio_clip.h"

namespace bf::weapon_clips {

AudioClipPtr Beep();
AudioClipPtr Flame();
AudioClipPtr Pop();
AudioClipPtr Swing();

}  // namespace bf::weapon_clips
