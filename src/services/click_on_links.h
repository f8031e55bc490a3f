// Makes a text a link: a click or tap on it opens `LinkID` in the browser. Only http and https
// addresses are opened, and only from the player's own click; anything else is refused and
// logged.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/ui/pointer_events.h"

namespace bf {

class Text;

class ClickOnLinks : public Component, public IPointerClickHandler {
 public:
  std::string LinkID;

  // Puts a link on `text`, which becomes clickable.
  static ClickOnLinks* Attach(Text& text, const std::string& link);

  // Opens `link`; false when it is not an http(s) address or could not be opened.
  bool Link(const std::string& link);
  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace bf
