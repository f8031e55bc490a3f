// The interface's two languages: the English and Russian tables (assets/texts/en.json and
// ru.json, read once per process), the language chosen (the settings' choice, else the
// system's: Russian for a Russian system, English for every other) and lookups by key. A key
// missing from the chosen table shows its English text, and one missing from both the key
// itself; each missing key is logged once.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "platform/core/component.h"

namespace bf {

enum class LanguageKey : int32_t { English = 0, Russian = 1 };

class LocalizatioManager;

struct LocalizatioManagerStatics {
  LocalizatioManager* instance = nullptr;
  bool chosen = false;  // the language was chosen on this device
  LanguageKey currentLangKey = LanguageKey::English;
  std::set<std::string> reportedMissing;
};

class LocalizatioManager : public Component {
 public:
  using Table = std::map<std::string, std::string>;

  // Both languages draw with the one font the interface has (it holds Latin and Cyrillic).
  std::string EnFont = "DejaVu Sans";
  std::string RuFont = "DejaVu Sans";

  static LocalizatioManager* instance();
  static LocalizatioManagerStatics& Statics();

  static LanguageKey currentLangKey();
  static void SetLanguageKey(LanguageKey key);
  // "en" or "ru" for the current language, and the other way round (anything else: English).
  static std::string LanguageCode();
  static LanguageKey KeyForCode(const std::string& code);
  static std::string GetStringByKey(const std::string& key);
  std::string GetLocalizedFont() const;

  // The built-in tables; the Russian one has the English one's keys.
  static const Table& localizedStringsEnglish();
  static const Table& localizedStringsRussian();
  static const Table& currentLocDic();
  // Reads a language file ({"key": "text", ...}); empty, with a log line, when it cannot.
  static Table ReadTable(const std::string& path);

  void Awake() override;
  void OnDestroy() override;

 private:
  static void ChooseLanguage();
};

}  // namespace bf
