// The game's analytics events: purchases, the coin balance at start-up and match results, sent
// to the device's analytics sink (a local file of the profile unless another is installed).
#pragma once

#include <string>

namespace bf {

struct MatchResultEvent {
  std::string mode;
  std::string map;
  int kills = 0;
  int deaths = 0;
  int score = 0;
  int coins = 0;
  int experience = 0;
};

class AnaliticsManager {
 public:
  // "BuyGood" with "goodId".
  static void LogBuyGood(const std::string& goodId);
  // "Currency" with the integer "Currency".
  static void LogCurrencyCount(int Currency);
  // "MatchResult" with the mode, map, the player's counters and what the table paid.
  static void LogMatchResult(const MatchResultEvent& result);
  // The coin store reports its balance at every start through this manager.
  static void Install();
};

}  // namespace bf
