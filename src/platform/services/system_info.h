// What the game may ask of the machine it runs on: system language, memory, graphics device,
// platform, application id and version, frame rate, keeping the screen on, opening a link.
// One instance per device; the local implementation is installed unless a test or tool
// installs another.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace bf {

enum class SystemLanguage {
  Unknown,
  English,
  Russian,
  Spanish,
  Portuguese,
  French,
  German,
  Italian,
  Polish,
  Turkish,
  Ukrainian,
  Chinese,
  Japanese,
  Korean,
};

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

class SystemInfo {
 public:
  virtual ~SystemInfo() = default;

  // The current device's instance.
  static SystemInfo& Current();
  static void Install(std::unique_ptr<SystemInfo> info);

  virtual SystemLanguage systemLanguage() const = 0;
  // Two-letter code of the language ("en", "ru"); "" when unknown.
  virtual std::string languageCode() const = 0;
  // Physical memory in megabytes.
  virtual int systemMemorySize() const = 0;
  // "Null Device" until the renderer names the real one.
  virtual std::string graphicsDeviceName() const = 0;
  virtual void SetGraphicsDeviceName(std::string name) = 0;
  virtual RuntimePlatform platform() const = 0;
  virtual std::string applicationIdentifier() const = 0;
  virtual std::string version() const = 0;
  // -1 = as fast as the platform allows.
  virtual int targetFrameRate() const = 0;
  virtual void SetTargetFrameRate(int fps) = 0;
  virtual int vSyncCount() const = 0;
  virtual void SetVSyncCount(int count) = 0;
  virtual bool keepScreenOn() const = 0;
  virtual void SetKeepScreenOn(bool on) = 0;
  // Opens an http or https link in the user's browser. Anything else is refused (false).
  virtual bool OpenURL(const std::string& url) = 0;

  // Only absolute http(s) links with a host, no white space or control characters.
  static bool IsOpenableUrl(std::string_view url);
  // From a locale ("ru_RU.UTF-8"), a code ("ru") or a name ("Russian"), any case.
  static SystemLanguage LanguageFromName(std::string_view name);
  static std::string LanguageCode(SystemLanguage language);
  static const char* PlatformName(RuntimePlatform platform);
};

}  // namespace bf
