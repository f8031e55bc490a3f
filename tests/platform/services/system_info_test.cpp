// System queries: language from the environment and the override, per-device instances, and
// links handed to the opener as one argument, with anything but http(s) refused.
#include "platform/services/system_info.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/core/device.h"
#include "platform/prefs/temp_dir.h"
#include "platform/services/local_system_info.h"

namespace bf {
namespace {

namespace fs = std::filesystem;

// Restores the named environment variables when it goes out of scope, so a test can change them
// without affecting later tests in the same process.
class EnvGuard {
 public:
  explicit EnvGuard(std::vector<std::string> names) : names_(std::move(names)) {
    for (auto& n : names_) {
      const char* v = getenv(n.c_str());
      // Copies the text, because the pointer from getenv may not survive a later setenv. An empty
      // optional means the variable was unset, which differs from set but empty.
      saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  ~EnvGuard() {
    for (size_t i = 0; i < names_.size(); ++i) Set(names_[i], saved_[i] ? saved_[i]->c_str() : nullptr);
  }
  // A null value removes the variable.
  static void Set(const std::string& n, const char* v) { v ? setenv(n.c_str(), v, 1) : unsetenv(n.c_str()); }

 private:
  std::vector<std::string> names_;
  // Runs parallel to names_: the entry at i belongs to the name at i.
  std::vector<std::optional<std::string>> saved_;
};

// The override wins, then LC_ALL, LC_MESSAGES and LANG in that order. An empty LC_ALL is skipped,
// so the third case takes Portuguese from LC_MESSAGES. C, POSIX or nothing at all means English,
// while a locale that is not recognised gives Unknown.
TEST(SystemInfo, LanguageComesFromTheEnvironmentUnlessOverridden) {
  EnvGuard guard({"LC_ALL", "LC_MESSAGES", "LANG"});
  struct Case {
    // A null variable is unset for that case; an empty override means there is none.
    const char *lcAll, *lcMessages, *lang, *override;
    SystemLanguage expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, "ru_RU.UTF-8", "", SystemLanguage::Russian},
      {"de_DE.UTF-8", nullptr, "ru_RU.UTF-8", "", SystemLanguage::German},
      {"", "pt_BR", "ru_RU.UTF-8", "", SystemLanguage::Portuguese},
      {nullptr, nullptr, "C.UTF-8", "", SystemLanguage::English},
      {nullptr, nullptr, "POSIX", "", SystemLanguage::English},
      {nullptr, nullptr, nullptr, "", SystemLanguage::English},
      {nullptr, nullptr, "xx_YY", "", SystemLanguage::Unknown},
      {nullptr, nullptr, "en_US.UTF-8", "ru", SystemLanguage::Russian},
      {nullptr, nullptr, "ru_RU.UTF-8", "English", SystemLanguage::English},
      {nullptr, nullptr, "ru_RU.UTF-8", "es_ES@euro", SystemLanguage::Spanish},
  };
  for (const auto& c : cases) {
    EnvGuard::Set("LC_ALL", c.lcAll);
    EnvGuard::Set("LC_MESSAGES", c.lcMessages);
    EnvGuard::Set("LANG", c.lang);
    LocalSystemInfo info({.language = c.override});
    // Streaming a null char pointer is not allowed, hence the dash for an unset LANG.
    EXPECT_EQ(info.systemLanguage(), c.expected) << (c.lang ? c.lang : "-") << " / " << c.override;
  }
  EXPECT_EQ(LocalSystemInfo({.language = "ru"}).languageCode(), "ru");
}

TEST(SystemInfo, EachDeviceHasItsOwnInstance) {
  Device a, b;
  {
    Device::Scope s(a);
    // Install acts on the device in scope and takes ownership, so these values must still be there
    // when the first device is entered again below.
    SystemInfo::Install(std::make_unique<LocalSystemInfo>(
        LocalSystemInfoOptions{.platform = RuntimePlatform::Android, .memoryMegabytes = 1799}));
    SystemInfo::Current().SetGraphicsDeviceName("Mali-400 MP");
    SystemInfo::Current().SetTargetFrameRate(60);
    SystemInfo::Current().SetKeepScreenOn(true);
  }
  // The second device must show its own defaults and nothing set on the first. A frame rate of -1
  // means that none was asked for.
  Device::Scope s(b);
  SystemInfo& local = SystemInfo::Current();
  EXPECT_EQ(local.platform(), RuntimePlatform::LinuxPlayer);
  EXPECT_EQ(local.graphicsDeviceName(), "Null Device");
  EXPECT_EQ(local.targetFrameRate(), -1);
  EXPECT_FALSE(local.keepScreenOn());
  EXPECT_GT(local.systemMemorySize(), 0);
  EXPECT_FALSE(local.applicationIdentifier().empty());
  // Scopes nest: this one makes the first device current on top of the second, and they unwind in
  // reverse order.
  Device::Scope back(a);
  EXPECT_EQ(SystemInfo::Current().systemMemorySize(), 1799);
  EXPECT_EQ(SystemInfo::Current().graphicsDeviceName(), "Mali-400 MP");
  EXPECT_STREQ(SystemInfo::PlatformName(SystemInfo::Current().platform()), "Android");
}

// The scheme may be in any case but must come first and be followed by a host, so a bare port or
// user name is refused, as are spaces and line breaks. Shell characters are accepted, since the
// link is handed over without a shell.
TEST(SystemInfo, OnlyPlainWebLinksAreOpenable) {
  for (const char* ok : {"https://127.0.0.1/store?id=1&x=$(y);z", "HTTP://host:8080", "http://user@host/p#f"})
    EXPECT_TRUE(SystemInfo::IsOpenableUrl(ok)) << ok;
  for (const char* bad : {"", "file:///etc/passwd", "javascript:alert(1)", "ftp://host/x", "https://",
                          "http:/host", " https://host", "-https://host", "https://host/a b",
                          "https://host/\n", "https://:80/x", "https://user@/x", "market://details?id=x"})
    EXPECT_FALSE(SystemInfo::IsOpenableUrl(bad)) << bad;
  // There is also a length limit, which 5010 characters exceed.
  EXPECT_FALSE(SystemInfo::IsOpenableUrl("https://h/" + std::string(5000, 'a')));
}

// A stand-in for xdg-open that writes its argument count and arguments next to itself.
fs::path WriteFakeOpener(const fs::path& dir) {
  fs::path script = dir / "fake-open";
  // The script writes to a temporary name and then renames it, so the .out file is complete as
  // soon as it exists. The unnamed stream closes at the end of this statement, which matters
  // because a file still open for writing cannot be executed.
  std::ofstream(script)
      << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n";
  chmod(script.c_str(), 0755);
  return script;
}

// Polls for up to 5 s, since the opener runs in a process of its own. On a timeout it returns an
// empty string, so the caller's comparison fails and the test does not hang.
std::string WaitForFile(const fs::path& p) {
  for (int i = 0; i < 500 && !fs::exists(p); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SystemInfo, OpenURLPassesTheLinkAsOneArgumentWithoutAShell) {
  test::TempDir dir;
  fs::path opener = WriteFakeOpener(dir.path());
  LocalSystemInfo info({.urlOpener = opener.string()});
  const std::string url = "https://127.0.0.1/a;touch${IFS}pwned?q=$(id)&r=`id`|x";
  ASSERT_TRUE(info.OpenURL(url));
  // The script prints its argument count first, so 1 followed by the unchanged link shows that
  // nothing was split or expanded. A shell would have run touch and left the file checked for
  // next.
  EXPECT_EQ(WaitForFile(opener.string() + ".out"), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists("pwned"));

  // Removes the first result so that the check at the end can only find output from the calls that
  // follow.
  fs::remove(opener.string() + ".out");
  EXPECT_FALSE(info.OpenURL("file:///etc/passwd"));
  // An opener that cannot be started has to be reported as a failure.
  EXPECT_FALSE(
      LocalSystemInfo({.urlOpener = (dir.path() / "missing").string()}).OpenURL("https://127.0.0.1/"));
  // Nobody at the screen (headless, the computer playing): no browser either.
  EXPECT_FALSE(
      LocalSystemInfo({.urlOpener = opener.string(), .opensLinks = false}).OpenURL("https://127.0.0.1/"));
  // A wrongly started opener would write its file a little later, so it gets a moment before the
  // check.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(fs::exists(opener.string() + ".out"));
}

// Bots, tests and servers run headless devices: nobody there to see a browser.
TEST(SystemInfo, AHeadlessDeviceOpensNoLinksUnlessTheGameSaysSo) {
  Device headless;
  Device::Scope scope(headless);
  // The link itself is well formed, so the refusal comes from the device's default settings.
  EXPECT_FALSE(SystemInfo::Current().OpenURL("https://127.0.0.1/"));
}

}  // namespace
}  // namespace bf
