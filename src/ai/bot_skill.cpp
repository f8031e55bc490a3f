/*
 * Turns a difficulty into the numbers a bot plays with, and converts difficulties to and from
 * text. For starts from the defaults of BotSkill and overwrites them for Easy and Hard. Parsing
 * and naming use the same three lower-case words, so a name always parses back to its difficulty.
 */
#include "ai/bot_skill.h"

#include <algorithm>
#include <cctype>

namespace bf {

BotSkill BotSkill::For(BotDifficulty difficulty) {
  BotSkill s;
  switch (difficulty) {
    case BotDifficulty::Easy:
      s.reactionDelay = 0.65f;
      s.aimSpread = 10.0f;
      s.settledSpread = 4.5f;
      s.settleTime = 1.8f;
      s.wanderPeriod = 0.45f;
      s.turnSpeed = 170.0f;
      s.sightDistance = 40.0f;
      s.fieldOfView = 100.0f;
      s.fireAngle = 7.0f;
      s.burstSeconds = 0.6f;
      s.burstPause = 0.7f;
      s.tapPeriod = 0.55f;
      s.closeInDistance = 14.0f;
      s.grenadePeriod = 30.0f;
      s.hurtFraction = 0.3f;
      s.strafeSpeed = 0.3f;
      break;
    // Normal is whatever BotSkill defaults to: changing a default there changes Normal, along with
    // any field the other two cases leave unset.
    case BotDifficulty::Normal:
      break;
    case BotDifficulty::Hard:
      s.reactionDelay = 0.2f;
      s.aimSpread = 3.5f;
      s.settledSpread = 1.2f;
      s.settleTime = 0.8f;
      s.wanderPeriod = 0.3f;
      s.turnSpeed = 480.0f;
      s.sightDistance = 80.0f;
      s.fieldOfView = 140.0f;
      s.fireAngle = 2.5f;
      s.burstSeconds = 1.3f;
      s.burstPause = 0.2f;
      s.tapPeriod = 0.29f;
      s.closeInDistance = 22.0f;
      s.grenadePeriod = 10.0f;
      s.hurtFraction = 0.55f;
      s.strafeSpeed = 1.0f;
      break;
  }
  return s;
}

std::optional<BotDifficulty> ParseBotDifficulty(const std::string& text) {
  std::string t = text;
  // Lower-casing a copy makes "HARD" and "Hard" both match. The unsigned char matters because
  // std::tolower is undefined for negative values other than EOF.
  std::transform(t.begin(), t.end(), t.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (t == "easy") return BotDifficulty::Easy;
  if (t == "normal") return BotDifficulty::Normal;
  if (t == "hard") return BotDifficulty::Hard;
  // Only exact words match, so "hard " with a trailing space ends here; the caller chooses the
  // fallback.
  return std::nullopt;
}

const char* BotDifficultyName(BotDifficulty difficulty) {
  switch (difficulty) {
    case BotDifficulty::Easy:
      return "easy";
    case BotDifficulty::Normal:
      return "normal";
    case BotDifficulty::Hard:
      return "hard";
  }
  // Reached only by a value outside the three enumerators, which is then named like Normal.
  return "normal";
}

}  // namespace bf
