/*
 * Both labels write to the Text on their own object at Start and do nothing when there is none.
 * LocalizedLabel follows the game's chosen language through LocalizatioManager, while
 * LocalizedLabel2 asks SystemInfo and ignores that choice. Neither listens for a later change of
 * language.
 */
#include "services/localized_label.h"

#include "platform/core/game_object.h"
#include "platform/services/system_info.h"
#include "platform/ui/text.h"
#include "services/localization_manager.h"

namespace bf {

Text* LocalizedLabel::text() const { return GetComponent<Text>(); }

void LocalizedLabel::SetTextByKey(const std::string& key) {
  localizationKey = key;
  if (Text* t = text()) t->text = LocalizatioManager::GetStringByKey(key);
}

void LocalizedLabel::Start() {
  // Without a key, the element keeps the text it already has.
  if (!localizationKey.empty()) SetTextByKey(localizationKey);
}

Text* LocalizedLabel2::text() const { return GetComponent<Text>(); }

std::string LocalizedLabel2::Chosen() const {
  // Stays null for English and for languages without a field here.
  const std::string* own = nullptr;
  switch (SystemInfo::Current().systemLanguage()) {
    case SystemLanguage::Russian:
      own = &russianText;
      break;
    case SystemLanguage::Spanish:
      own = &spanishText;
      break;
    case SystemLanguage::Portuguese:
      own = &portugueseText;
      break;
    case SystemLanguage::French:
      own = &frenchText;
      break;
    case SystemLanguage::German:
      own = &germanText;
      break;
    default:
      break;
  }
  return own && !own->empty() ? *own : englishText;
}

void LocalizedLabel2::Start() {
  if (Text* t = text()) t->text = Chosen();
}

}  // namespace bf
