// The system queries answered by this machine: language from the environment (LC_ALL, then
// LC_MESSAGES, then LANG) unless overridden, memory from the kernel, links opened with
// xdg-open run directly (no shell), the link being its single argument. A device nobody watches
// opens no links.
#pragma once

#include <string>

#include "platform/services/system_info.h"

namespace bf {

struct LocalSystemInfoOptions {
  std::string language;  // overrides the environment when not empty ("ru", "Russian", "ru_RU")
  std::string applicationId = "org.brawlfield.game";
  std::string version = "0.1.0";
  std::string urlOpener = "xdg-open";  // program looked up on PATH
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  int memoryMegabytes = 0;  // 0 = ask the kernel
  bool opensLinks =
      true;  // false: nobody sits at this screen (headless, the computer plays), links stay shut
};

class LocalSystemInfo : public SystemInfo {
 public:
  explicit LocalSystemInfo(LocalSystemInfoOptions options = {});

  SystemLanguage systemLanguage() const override { return language_; }
  std::string languageCode() const override { return LanguageCode(language_); }
  int systemMemorySize() const override;
  std::string graphicsDeviceName() const override { return graphicsDevice_; }
  void SetGraphicsDeviceName(std::string name) override { graphicsDevice_ = std::move(name); }
  RuntimePlatform platform() const override { return options_.platform; }
  std::string applicationIdentifier() const override { return options_.applicationId; }
  std::string version() const override { return options_.version; }
  int targetFrameRate() const override { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) override { targetFrameRate_ = fps; }
  int vSyncCount() const override { return vSyncCount_; }
  void SetVSyncCount(int count) override { vSyncCount_ = count; }
  bool keepScreenOn() const override { return keepScreenOn_; }
  void SetKeepScreenOn(bool on) override { keepScreenOn_ = on; }
  bool OpenURL(const std::string& url) override;

  // The language the environment names (LC_ALL, LC_MESSAGES, LANG; first one set wins).
  static SystemLanguage LanguageFromEnvironment();

 private:
  LocalSystemInfoOptions options_;
  SystemLanguage language_;
  std::string graphicsDevice_ = "Null Device";
  int targetFrameRate_ = -1;
  int vSyncCount_ = 0;
  bool keepScreenOn_ = false;
};

}  // namespace bf
