// How well a computer player plays: how fast it notices and turns, how far and wide it sees,
// how much its aim wanders, how long it fires and when it goes for a heart. One set of values
// per difficulty setting.
#pragma once

#include <optional>
#include <string>

namespace bf {

enum class BotDifficulty { Easy, Normal, Hard };

struct BotSkill {
  float reactionDelay = 0.35f;  // seconds from first sight to the first aimed move
  float aimSpread = 6.0f;       // degrees: how far the aim wanders off a fresh target
  float settledSpread = 2.5f;   // degrees once it has tracked the target for `settleTime`
  float settleTime = 1.2f;      // seconds
  float wanderPeriod = 0.35f;   // seconds between new aim errors
  float turnSpeed = 300.0f;     // degrees per second of look drag at most
  float sightDistance = 60.0f;  // metres
  float fieldOfView = 120.0f;   // degrees, whole cone
  float fireAngle = 4.0f;       // degrees off the aim point within which it pulls the trigger
  float burstSeconds = 0.9f;
  float burstPause = 0.35f;
  float tapPeriod = 0.33f;        // seconds between presses of a single-shot weapon's trigger
  float closeInDistance = 18.0f;  // metres: walks at a farther enemy while fighting it
  float grenadePeriod = 16.0f;    // seconds between grenades, about (0: never)
  float hurtFraction = 0.45f;     // goes for a heart below this share of its hit points
  float strafeSpeed = 1.0f;       // 0: stands while shooting, 1: dodges all the time

  static BotSkill For(BotDifficulty difficulty);
};

// "easy", "normal", "hard" (any case); nothing for another word.
std::optional<BotDifficulty> ParseBotDifficulty(const std::string& text);
const char* BotDifficultyName(BotDifficulty difficulty);

}  // namespace bf
