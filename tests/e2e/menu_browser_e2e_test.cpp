// Real processes on loopback: a brawlfield-server and a headless game that creates a locked
// capture-the-flag room for 8; a player in this process opens the room browser, finds the room
// marked locked, is refused a wrong password with the message and gets in with the right one.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

#include "e2e/process_runner.h"
#include "platform/ui/image.h"
#include "ui/avaible_room_row_item.h"
#include "ui/game_connection_screen.h"
#include "ui/menu_test_fixture.h"

namespace bf::test {
namespace {

constexpr double STEP_SECONDS = 60;  // generous: sanitizer builds start slowly

TEST(MenuBrowserE2E, ALockedRoomMadeByAnotherGameIsJoinedThroughTheBrowser) {
  std::string address;
  auto server = StartLoopbackServer(address, STEP_SECONDS);
  ASSERT_FALSE(address.empty()) << server->output();
  BackgroundProcess host({BinDir() + "/brawlfield", "--headless", "--seconds", "120", "--server", address,
                          "--profile", "e2e-menu-host", "--create", "Secret Base", "--mode", "CaptureFlag",
                          "--map", "DarkForest", "--players", "8", "--password", "sesame"});
  ASSERT_TRUE(host.WaitForOutput("scene loaded: DarkForest", STEP_SECONDS)) << host.output();

  // The lobby lists the rooms of one application: ours is the one the game connected with.
  std::smatch app;
  std::string serverLog = server->output();
  ASSERT_TRUE(std::regex_search(serverLog, app, std::regex(R"(connection \d+ is (\S+)/v)"))) << serverLog;
  MenuDevice guest{"e2e-menu-guest"};
  {
    Device::Scope scope(guest.device);
    MultiplayerSettings::Current().connect.serverAddress = address;
    MultiplayerSettings::Current().connect.appId = app[1].str();
  }
  ASSERT_TRUE(Until([&] { return guest.Manager() && guest.Shown("RoomsButton"); }, guest));
  guest.Tap("RoomsButton");
  auto* browser = guest.Find<GameConnectionScreen>("GameConnectionScreen");
  ASSERT_NE(browser, nullptr);
  auto row = [&]() -> AvaibleRoomRowItem* {
    for (auto& r : browser->avaiableRoomsRowItems)
      if (r && r->roomName->text == "Secret Base") return r.get();
    return nullptr;
  };
  ASSERT_TRUE(Until([&] { return row() != nullptr; }, guest));
  EXPECT_TRUE(row()->passswordLockImg->activeSelf());
  EXPECT_EQ(row()->maxPlayersCount->text, "/ 8");
  {
    Device::Scope scope(guest.device);
    ui::TapObject(guest.device, row()->gameObject());
  }
  ASSERT_TRUE(guest.Shown("EnterPasswordPanel"));
  guest.Type("PasswordInput", "guess");
  guest.Tap("JoinButton");
  ASSERT_TRUE(Until([&] { return guest.Shown("PasswordIsIncorrect"); }, guest)) << guest.Status();
  EXPECT_TRUE(guest.Shown("EnterPasswordPanel"));
  EXPECT_FALSE(guest.InRoomOn("DarkForest"));

  guest.Type("PasswordInput", "sesame");
  guest.Tap("JoinButton");
  ASSERT_TRUE(Until([&] { return guest.InRoomOn("DarkForest"); }, guest)) << guest.Status();
  EXPECT_EQ(guest.RoomProperty("mode"), NetValue(GameMode::CaptureFlag));
  EXPECT_NE(server->output().find("joined as actor 2"), std::string::npos) << server->output();
  EXPECT_EQ(server->output().find("sesame"), std::string::npos) << "the password is never logged";
  host.Stop();
}

}  // namespace
}  // namespace bf::test
