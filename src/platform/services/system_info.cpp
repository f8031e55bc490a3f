/*
 * Holds the per-device system information slot and the shared rules for language names, platform
 * names and links. One table serves both directions of the language lookup, so a name or locale
 * and its code stay in step. The local implementation is created on the first request if nothing
 * was installed by then.
 */
#include "platform/services/system_info.h"

#include <algorithm>
#include <cctype>

#include "platform/core/device.h"
#include "platform/services/local_system_info.h"

namespace bf {

namespace {

struct SystemInfoSlot {
  std::unique_ptr<SystemInfo> info;
};

struct LanguageEntry {
  SystemLanguage language;
  const char* code;
  const char* name;
};

// Codes and names must be lower case, because lookups lower only the incoming text before
// comparing.
constexpr LanguageEntry LANGUAGES[] = {
    {SystemLanguage::English, "en", "english"}, {SystemLanguage::Russian, "ru", "russian"},
    {SystemLanguage::Spanish, "es", "spanish"}, {SystemLanguage::Portuguese, "pt", "portuguese"},
    {SystemLanguage::French, "fr", "french"},   {SystemLanguage::German, "de", "german"},
    {SystemLanguage::Italian, "it", "italian"}, {SystemLanguage::Polish, "pl", "polish"},
    {SystemLanguage::Turkish, "tr", "turkish"}, {SystemLanguage::Ukrainian, "uk", "ukrainian"},
    {SystemLanguage::Chinese, "zh", "chinese"}, {SystemLanguage::Japanese, "ja", "japanese"},
    {SystemLanguage::Korean, "ko", "korean"},
};

std::string Lower(std::string_view text) {
  std::string out(text);
  // Going through unsigned char matters: tolower is undefined for negative values, which bytes
  // above 127 can be in a plain char.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  // Only the text is lowered, so the prefix must be given in lower case.
  return text.size() >= prefix.size() && Lower(text.substr(0, prefix.size())) == prefix;
}

}  // namespace

SystemInfo& SystemInfo::Current() {
  auto& slot = Device::Current().Get<SystemInfoSlot>();
  // Until the game installs its own, only a device with a window opens links.
  if (!slot.info)
    slot.info = std::make_unique<LocalSystemInfo>(
        LocalSystemInfoOptions{.opensLinks = !Device::Current().options().headless});
  return *slot.info;
}

void SystemInfo::Install(std::unique_ptr<SystemInfo> info) {
  // The previous instance is destroyed here, so references to it become invalid.
  Device::Current().Get<SystemInfoSlot>().info = std::move(info);
}

SystemLanguage SystemInfo::LanguageFromName(std::string_view name) {
  std::string text = Lower(name);
  // The plain C and POSIX locales name no language, so they count as English, including forms such
  // as "C.UTF-8".
  if (text == "c" || text == "posix" || StartsWithNoCase(text, "c.")) return SystemLanguage::English;
  // A locale is language[_territory][.codeset][@modifier].
  std::string code = text.substr(0, text.find_first_of("_-.@"));
  // "ru_RU.UTF-8" is lowered and cut to "ru", which matches a code; "Russian" has nothing to cut
  // and matches by its full name.
  for (const auto& entry : LANGUAGES)
    if (code == entry.code || text == entry.name) return entry.language;
  return SystemLanguage::Unknown;
}

std::string SystemInfo::LanguageCode(SystemLanguage language) {
  for (const auto& entry : LANGUAGES)
    if (entry.language == language) return entry.code;
  // Unknown has no table entry and ends up here.
  return "";
}

const char* SystemInfo::PlatformName(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::LinuxPlayer:
      return "LinuxPlayer";
    case RuntimePlatform::WindowsPlayer:
      return "WindowsPlayer";
    case RuntimePlatform::OSXPlayer:
      return "OSXPlayer";
    case RuntimePlatform::Android:
      return "Android";
    case RuntimePlatform::IPhonePlayer:
      return "IPhonePlayer";
  }
  // Reached only by a value outside the listed platforms. With no default case, compilers can warn
  // when a new enumerator is left out.
  return "Unknown";
}

bool SystemInfo::IsOpenableUrl(std::string_view url) {
  if (url.size() > 4096) return false;
  // The value is the number of characters to skip, 8 or 7; zero marks any other scheme.
  size_t schemeLength = StartsWithNoCase(url, "https://") ? 8 : StartsWithNoCase(url, "http://") ? 7 : 0;
  if (schemeLength == 0) return false;
  std::string_view rest = url.substr(schemeLength);
  // The authority ends at the first slash, question mark or hash; with none of them it runs to the
  // end of the link.
  size_t hostEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, hostEnd);
  // The host part must name something (not only user info or a port).
  std::string_view host =
      authority.substr(authority.rfind('@') == std::string_view::npos ? 0 : authority.rfind('@') + 1);
  // Text up to the last @ has been dropped, so "user@" leaves nothing and "user@:80" leaves ":80";
  // both are refused.
  if (host.empty() || host.front() == ':') return false;
  // Scans the whole link, path and query included. Bytes above 0x7f pass, so unescaped UTF-8 is
  // accepted.
  return std::none_of(url.begin(), url.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

}  // namespace bf
