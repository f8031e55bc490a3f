// The look shared by the menu's pages: a page filling the screen with its title and back
// button, a cream card for its content, captions, text fields and pill buttons wired to the
// page that owns them. Texts are menu text keys, shown in the chosen language.
#pragma once

#include <functional>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/ui/ui_factory.h"  // the widgets and their colours, for every page

namespace bf {

class BaseScreen;
class Component;

namespace menu_kit {

inline constexpr Vector2 CENTER{0.5f, 0.5f};
inline constexpr Vector2 TOP{0.5f, 1.0f};
inline constexpr Vector2 BOTTOM{0.5f, 0.0f};
inline constexpr Vector2 TOP_LEFT{0.0f, 1.0f};
inline constexpr Vector2 TOP_RIGHT{1.0f, 1.0f};
inline constexpr Vector2 BOTTOM_LEFT{0.0f, 0.0f};
inline constexpr Vector2 BOTTOM_RIGHT{1.0f, 0.0f};
inline constexpr Color TITLE = Color::FromRGB(0xFFD23F);
inline constexpr Color WARNING = Color::FromRGB(0xC0392B);
inline constexpr Color HINT = Color::FromRGB(0x6B7280);
inline constexpr Color ORANGE = Color::FromRGB(0xF2994A);
inline constexpr Color PURPLE = Color::FromRGB(0x9B51E0);
inline constexpr Color QUIET = Color::FromRGB(0x5B6B8C);
inline constexpr Color SELECTED = Color::FromRGB(0xFFD84D);
inline constexpr Color UNSELECTED = {1, 1, 1, 0.85f};

// A page of the menu (inactive until shown) carrying a screen component of type T.
RectTransform* Page(Transform* canvas, const std::string& name, bool dim);
// The page's title at its top.
Text* PageTitle(Transform* page, const char* key);
// The back button at the page's top left: the screen's OnBackButtonClick.
Button* BackButton(Transform* page, BaseScreen& screen);
// A dimmed page under `canvas` carrying a screen of type T, with its title and back button.
template <class T>
T* TitledPage(Transform* canvas, const std::string& name, const char* titleKey);
// A cream card in the middle of the page.
Image* Card(Transform* page, const std::string& name, Vector2 position, Vector2 size);
Text* Caption(Transform* parent, const std::string& name, const char* key, Vector2 anchor, Vector2 position,
              Vector2 size, float fontSize = 24.0f);
InputField* Field(Transform* parent, const std::string& name, const char* placeholderKey, Vector2 anchor,
                  Vector2 position, Vector2 size);
// A pill button whose click calls `fn` while `owner` lives.
Button* Pill(Component& owner, Transform* parent, const std::string& name, const std::string& label,
             Vector2 anchor, Vector2 position, Vector2 size, Color color, std::function<void()> fn);
// The text in capital letters (Latin and Cyrillic), as the main menu's big buttons show it.
std::string Capitals(const std::string& text);
// Paints a choice button as chosen or not.
void MarkChosen(Button& button, bool chosen);

template <class T>
T* TitledPage(Transform* canvas, const std::string& name, const char* titleKey) {
  RectTransform* page = Page(canvas, name, true);
  auto* screen = page->gameObject()->template AddComponent<T>();
  PageTitle(page->transform(), titleKey);
  BackButton(page->transform(), *screen);
  return screen;
}

}  // namespace menu_kit
}  // namespace bf
