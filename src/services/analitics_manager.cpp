/*
 * Sends game events as a name with key-value parameters straight to the current AnalyticsSink,
 * keeping nothing in between. Purchases and match results come by direct call, while the coin
 * balance comes through a hook in LocalStore that Install fills. Install therefore has to run
 * before the store reports its balance, or that report does not arrive here.
 */
#include "services/analitics_manager.h"

#include "data/local_store.h"
#include "platform/services/analytics_sink.h"

namespace bf {

void AnaliticsManager::LogBuyGood(const std::string& goodId) {
  AnalyticsSink::Current().LogEvent("BuyGood", {{"goodId", goodId}});
}

void AnaliticsManager::LogCurrencyCount(int Currency) {
  AnalyticsSink::Current().LogEvent("Currency", {{"Currency", Currency}});
}

void AnaliticsManager::LogMatchResult(const MatchResultEvent& r) {
  AnalyticsSink::Current().LogEvent("MatchResult", {{"mode", r.mode},
                                                    {"map", r.map},
                                                    {"kills", r.kills},
                                                    {"deaths", r.deaths},
                                                    {"score", r.score},
                                                    {"coins", r.coins},
                                                    {"experience", r.experience}});
}

void AnaliticsManager::Install() { LocalStore::Statics().logCurrencyCount = LogCurrencyCount; }

}  // namespace bf
