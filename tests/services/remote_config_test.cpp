// The configuration document's reader: the applications, the advertising pause only with
// "AdsPeriod", defaults and one warning for members of the wrong type, nothing for non-objects.
#include "services/remote_config.h"

#include <gtest/gtest.h>

#include "platform/core/device.h"
#include "platform/prefs/log_capture.h"

namespace bf {
namespace {

TEST(RemoteConfig, ReadsAppsAndThePauseOnlyWithAdsPeriod) {
  const char* doc = R"({"Apps":[{"Id":"com.ours","v_and":57,"v_ios":12,"Name":"Brawlfield"},
                                {"Id":"com.other","Name":"Other","Icon":"https://i.invalid/o.png",
                                 "UrlAndroid":"https://s.invalid/o"}],
                        "AdsPeriod":1,"AdsPauseTime":60})";
  auto config = RemoteConfig::Parse(doc);
  ASSERT_TRUE(config);
  EXPECT_TRUE(config->hasApps);
  ASSERT_EQ(config->Apps.size(), 2u);
  EXPECT_EQ(config->Apps[1].UrlAndroid, "https://s.invalid/o");
  // The last argument picks the platform's member: false reads v_and, 57, and true reads v_ios,
  // 12. An id that is not listed gives -1, the same value as a version that could not be read.
  EXPECT_EQ(RemoteVersionOf(*config, "com.ours", false), 57);
  EXPECT_EQ(RemoteVersionOf(*config, "com.ours", true), 12);
  EXPECT_EQ(RemoteVersionOf(*config, "com.missing", false), -1);
  EXPECT_EQ(config->adsPauseTime, 60);
  // The pause is given here too, but without "AdsPeriod" it stays unset rather than becoming 60.
  EXPECT_FALSE(RemoteConfig::Parse(R"({"Apps":[],"AdsPauseTime":60})")->adsPauseTime);
}

TEST(RemoteConfig, WrongTypesTakeDefaultsWithOneWarningAndNonObjectsAreRefused) {
  Device device;
  Device::Scope scope(device);
  test::LogCapture log;
  auto config = RemoteConfig::Parse(
      R"({"Apps":[{"Id":5,"v_and":"57","Name":"ok"},7],"AdsPeriod":true,"AdsPauseTime":"soon"})");
  ASSERT_TRUE(config);
  // The bare 7 is not dropped: it still takes a place in the list, so the positions match the
  // document. In the first entry the string "57" is not converted to a number, and the good Name
  // survives its bad neighbours.
  ASSERT_EQ(config->Apps.size(), 2u);
  EXPECT_EQ(config->Apps[0].Id, "");
  EXPECT_EQ(config->Apps[0].v_and, -1);
  EXPECT_EQ(config->Apps[0].Name, "ok");
  EXPECT_FALSE(config->adsPauseTime);
  const std::string all = log.All();
  const std::string warning = "configuration document: wrong types";
  EXPECT_NE(all.find(warning), std::string::npos) << all;
  // First and last occurrence coincide only if there is one. The check above is needed because
  // with no occurrence both searches return npos and would also be equal.
  EXPECT_EQ(all.find(warning), all.rfind(warning)) << "one warning line: " << all;
  EXPECT_TRUE(log.Contains("Apps[0].v_and")) << log.All();
  EXPECT_FALSE(RemoteConfig::Parse(R"({"Apps":{"Id":"x"}})")->hasApps);
  // In turn: nothing at all, an array, an object cut short, a bare string, and a number too large
  // for a double.
  for (const char* text : {"", "[1,2]", "{", "\"text\"", "1e400"})
    EXPECT_FALSE(RemoteConfig::Parse(text)) << text;
}

}  // namespace
}  // namespace bf
