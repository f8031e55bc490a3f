/*
 * Assembles the menu pages from the panel kit's layers, boxes, labels and buttons, so that sizes,
 * colours and wiring are set in one place. Helpers that take a text key look it up while building,
 * so a language change needs the widgets built again. Capitals and MarkChosen instead work on a
 * finished string and an existing button.
 */
#include "ui/menu_screen_kit.h"

#include <utility>

#include "platform/core/game_object.h"
#include "platform/input/utf8.h"
#include "platform/ui/ui_factory.h"
#include "ui/base_screen.h"
#include "ui/hud_style.h"
#include "ui/match_panels_kit.h"
#include "ui/menu_texts.h"

namespace bf::menu_kit {

using namespace panel_kit;

RectTransform* Page(Transform* canvas, const std::string& name, bool dim) {
  RectTransform* page = Layer(canvas, name, true, false);
  if (dim) {
    // The shade is the page's first child, so content added later is drawn over it.
    Image* shade =
        ui::CreateImage(page->transform(), "Backdrop", {0.07f, 0.12f, 0.25f, 0.55f}, Image::Shape::Rectangle);
    shade->rectTransform()->Stretch();
  }
  return page;
}

Text* PageTitle(Transform* page, const char* key) {
  Text* t = Title(page, "PageTitle", menu_text::Get(key), 56, TOP, {0, -52}, {900, 70});
  t->color = TITLE;
  return t;
}

Button* BackButton(Transform* page, BaseScreen& screen) {
  Ref<BaseScreen> s(&screen);
  return Pill(screen, page, "BackButton", "< " + menu_text::Get("back"), TOP_LEFT, {120, -52}, {190, 60},
              QUIET, [s] {
                if (s) s->OnBackButtonClick();
              });
}

Image* Card(Transform* page, const std::string& name, Vector2 position, Vector2 size) {
  return Box(page, name, CENTER, position, size);
}

Text* Caption(Transform* parent, const std::string& name, const char* key, Vector2 anchor, Vector2 position,
              Vector2 size, float fontSize) {
  return Label(parent, name, menu_text::Get(key), fontSize, anchor, position, size, true);
}

InputField* Field(Transform* parent, const std::string& name, const char* placeholderKey, Vector2 anchor,
                  Vector2 position, Vector2 size) {
  InputField* field = ui::CreateInputField(parent, name, menu_text::Get(placeholderKey));
  Place(field->GetComponent<RectTransform>(), anchor, position, size);
  return field;
}

std::string Capitals(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    size_t start = i;
    // Next moves i past the character, so start to i spans its bytes.
    unsigned c = utf8::Next(text, i);
    if (c >= 'a' && c <= 'z')
      c -= 'a' - 'A';
    else if (c >= 0x430 && c <= 0x44F)
      c -= 0x20;  // а..я
    else if (c == 0x451)
      c = 0x401;  // ё
    else {
      // Characters without a rule above are copied byte for byte, digits and letters that are
      // already capital included.
      out.append(text, start, i - start);
      continue;
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      // The Cyrillic capitals fit in two UTF-8 bytes. For example U+0430 becomes U+0410: the upper
      // bits give 0xC0 | 0x10 = 0xD0 and the lower six give 0x80 | 0x10 = 0x90.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

Button* Pill(Component& owner, Transform* parent, const std::string& name, const std::string& label,
             Vector2 anchor, Vector2 position, Vector2 size, Color color, std::function<void()> fn) {
  Button* b = PillButton(parent, name, label, anchor, position, size, color);
  // Just short of half the height: a full half leaves the outline's seams at the ends.
  b->GetComponent<Image>()->cornerRadius = size.y * 0.46f;
  // The subscription belongs to the owner and ends with it, so fn may hold a plain pointer to that
  // owner.
  b->onClick.Subscribe(&owner, std::move(fn));
  return b;
}

void MarkChosen(Button& button, bool chosen) {
  auto* img = button.GetComponent<Image>();
  img->color = chosen ? SELECTED : UNSELECTED;
  img->outlineWidth = chosen ? 4.0f : 2.0f;
  // The label looks the same in both states; the fill colour and the outline width, 4 against 2,
  // tell them apart.
  if (Transform* t = button.transform()->Find("Text")) {
    auto* text = t->gameObject()->GetComponent<Text>();
    text->color = ui::style::Ink;
    text->outlineWidth = 0;
    text->shadowColor = Color::clear();
  }
}

}  // namespace bf::menu_kit
