// Labels that fill themselves in the player's language when they first start: LocalizedLabel
// shows the text of its key, LocalizedLabel2 carries its own texts in six languages and picks
// the system language's (English when the system speaks another, or that text is empty).
#pragma once

#include <string>

#include "platform/core/component.h"

namespace bf {

class Text;

class LocalizedLabel : public Component {
 public:
  std::string localizationKey;
  bool saveMyFont = false;  // keep the element's own font

  Text* text() const;
  // Shows the key's text at once (and takes the language's font whatever saveMyFont says).
  void SetTextByKey(const std::string& key);
  void Start() override;
};

class LocalizedLabel2 : public Component {
 public:
  std::string englishText, russianText, spanishText, portugueseText, frenchText, germanText;
  bool saveMyFont = false;

  Text* text() const;
  // The text for the current system language.
  std::string Chosen() const;
  void Start() override;
};

}  // namespace bf
