/*
 * Attaches a link to a text and opens it on a click: the handler passes LinkID to Link, which lets
 * through only what SystemInfo accepts as openable.
 */
#include "services/click_on_links.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/services/system_info.h"
#include "platform/ui/text.h"

namespace bf {

ClickOnLinks* ClickOnLinks::Attach(Text& text, const std::string& link) {
  text.raycastTarget = true;
  auto* links = text.gameObject()->AddComponent<ClickOnLinks>();
  links->LinkID = link;
  return links;
}

bool ClickOnLinks::Link(const std::string& link) {
  if (!SystemInfo::IsOpenableUrl(link)) {
    Log::Warn("link refused: not an http(s) address");
    return false;
  }
  return SystemInfo::Current().OpenURL(link);
}

void ClickOnLinks::OnPointerClick(PointerEventData& /*e*/) {
  // An empty LinkID means there is nothing to open, so the click is ignored quietly.
  if (!LinkID.empty()) Link(LinkID);
}

}  // namespace bf
