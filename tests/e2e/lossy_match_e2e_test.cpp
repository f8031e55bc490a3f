// One fifth of the datagrams lost both ways between every game and the server (a relay in
// this process): three games with computer players still finish the match, nobody loses the
// connection, and every game prints the same table, each row as that player's own game gave it.
#include "e2e/lossy_relay.h"
#include "e2e/match_fixture.h"

namespace bf::test {
namespace {

class LossyMatchE2E : public MatchE2E {
 protected:
  void SetUp() override {
    MatchE2E::SetUp();
    if (HasFatalFailure()) return;
    const auto port = static_cast<uint16_t>(std::stoi(address_.substr(address_.rfind(':') + 1)));
    relay_ = std::make_unique<LossyRelay>(port, 0.2, 20);
    address_ = relay_->address();
    ASSERT_FALSE(address_.empty()) << "the relay has no socket";
  }
  std::unique_ptr<LossyRelay> relay_;
};

TEST_F(LossyMatchE2E, ThreeGamesFinishWithTheSameTableAtOneFifthLoss) {
  ASSERT_NO_FATAL_FAILURE(StartGames());
  std::vector<Table> tables;
  for (auto& game : games_) tables.push_back(Finish(*game));
  ASSERT_EQ(tables[0].size(), 9u) << games_[0]->output();
  for (size_t i = 1; i < tables.size(); ++i) EXPECT_EQ(tables[i], tables[0]) << games_[i]->output();
  for (auto& game : games_) {
    EXPECT_EQ(game->output().find("connection lost"), std::string::npos) << game->output();
    EXPECT_EQ(game->output().find("without the final word"), std::string::npos) << game->output();
  }
  const double lost = double(relay_->dropped()) / double(relay_->dropped() + relay_->forwarded());
  EXPECT_NEAR(lost, 0.2, 0.02) << relay_->dropped() << " of " << relay_->dropped() + relay_->forwarded();
}

}  // namespace
}  // namespace bf::test
