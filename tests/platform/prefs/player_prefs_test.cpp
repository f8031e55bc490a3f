// PlayerPrefs per device: each device's profile has its own store; devices never share one.
#include "platform/prefs/player_prefs.h"

#include <gtest/gtest.h>

#include "platform/core/device.h"
#include "platform/prefs/preference_store.h"
#include "platform/prefs/temp_dir.h"

namespace bf {
namespace {

namespace fs = std::filesystem;

DeviceOptions Profile(const std::string& name) {
  DeviceOptions o;
  o.name = name;
  o.profile = name;
  return o;
}

TEST(PlayerPrefs, ProfilesKeepSeparateFilesThatOutliveTheDevice) {
  test::TempDir root(true);
  {
    // Both devices live at once, so the current scope alone decides which store the static calls
    // reach.
    Device p1(Profile("p1")), p2(Profile("p2"));
    {
      Device::Scope s(p1);
      PlayerPrefs::SetInt("Coins", 10);
      PlayerPrefs::SetString("PlayerName", "one");
      PlayerPrefs::Save();
    }
    {
      Device::Scope s(p2);
      EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
      PlayerPrefs::SetInt("Coins", 20);
      PlayerPrefs::SetFloat("Sens", 0.75f);
    }
    // Back on p1, the 20 written under p2 must not show. This scope is declared after the devices
    // and so closes before they go.
    Device::Scope s(p1);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 10);
    EXPECT_EQ(PlayerPrefs::Store().path(), root.path() / "p1" / "prefs.db");
  }
  EXPECT_TRUE(fs::exists(root.path() / "p2" / "prefs.db"));
  // The first p2 device is gone and has released its file. Its values were written without a call
  // to Save, yet must be there.
  Device again(Profile("p2"));
  Device::Scope s(again);
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 20);
  EXPECT_EQ(PlayerPrefs::GetFloat("Sens"), 0.75f);
  PlayerPrefs::DeleteKey("Coins");
  // A default of -1 tells a missing key from a stored zero.
  EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), -1);
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("Sens"));
}

TEST(PlayerPrefs, TwoDevicesOnOneProfileDoNotSeeEachOther) {
  test::TempDir root(true);
  Device first(Profile("same")), second(Profile("same"));
  {
    Device::Scope s(first);
    PlayerPrefs::SetInt("Coins", 1);
  }
  Device::Scope s(second);
  EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
  // The first device already holds the profile's file, so the second falls back to a store in
  // memory and its writes never reach the first.
  EXPECT_TRUE(PlayerPrefs::Store().inMemory());
  PlayerPrefs::SetInt("Coins", 2);
  Device::Scope back(first);
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 1);
}

TEST(PlayerPrefs, UseStoreReplacesTheDevicesStore) {
  Device d;
  Device::Scope s(d);
  PlayerPrefs::UseStore(std::make_unique<PreferenceStore>());
  PlayerPrefs::SetString("k", "v");
  // The transaction is opened on the store itself but covers writes made through PlayerPrefs, so
  // the rollback drops Coins and leaves the earlier k.
  PreferenceStore::Transaction tx(PlayerPrefs::Store());
  PlayerPrefs::SetInt("Coins", 5);
  tx.Rollback();
  EXPECT_EQ(PlayerPrefs::GetString("k"), "v");
  EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
}

}  // namespace
}  // namespace bf
