/*
 * Builds one reusable notice window and fills it on demand. Build creates the canvas, texts and
 * two buttons with empty labels; Show stores a notice, copies its texts into them, arranges the
 * buttons and makes the window visible. The buttons look up their action in the stored notice when
 * pressed, so a later Show changes what they do without rebuilding anything.
 */
#include "ui/error_screen.h"

#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "ui/match_panels_kit.h"
#include "ui/menu_screen_kit.h"

namespace bf {

namespace {
constexpr int SORTING_ORDER = 100;  // above every other canvas
}

ErrorScreen* ErrorScreen::Build(const std::string& name) {
  World::BuildScope build;
  GameObject* canvas = ui::CreateCanvas(name, {1280, 720}, SORTING_ORDER);
  canvas->GetComponent<Canvas>()->matchWidthOrHeight = 1.0f;
  auto* screen = canvas->AddComponent<ErrorScreen>();
  RectTransform* layer = panel_kit::Layer(canvas->transform(), "ErrorWindow", false, true);
  screen->window.Reset(layer->gameObject());
  Transform* t = menu_kit::Card(layer->transform(), "ErrorCard", {0, 0}, {760, 380})->transform();
  Text* title = panel_kit::Title(t, "ErrorTitle", "", 40, menu_kit::CENTER, {0, 120}, {700, 56});
  title->color = Color::FromRGB(0xEB5757);
  screen->title.Reset(title);
  Text* reason = panel_kit::Label(t, "ErrorReason", "", 24, menu_kit::CENTER, {0, 20}, {680, 120});
  reason->wrap = true;
  screen->reason.Reset(reason);
  screen->retryButton.Reset(menu_kit::Pill(*screen, t, "ErrorRetryButton", "", menu_kit::CENTER, {-130, -120},
                                           {220, 68}, ui::style::Green, [screen] {
                                             // A notice may come without an action, and calling an
                                             // empty std::function would throw. Pressing the
                                             // button doesn't hide the window by itself; that is
                                             // left to the action or to the screen's owner.
                                             if (screen->notice_.onRetry) screen->notice_.onRetry();
                                           }));
  screen->otherButton.Reset(menu_kit::Pill(*screen, t, "ErrorOtherButton", "", menu_kit::CENTER, {130, -120},
                                           {220, 68}, menu_kit::QUIET, [screen] {
                                             if (screen->notice_.onOther) screen->notice_.onOther();
                                           }));
  return screen;
}

void ErrorScreen::Show(Notice notice) {
  // Replaces the whole earlier notice, so no label or action of it remains.
  notice_ = std::move(notice);
  if (title) title->text = notice_.title;
  if (reason) reason->text = notice_.reason;
  auto label = [](Button* b, const std::string& text) {
    if (!b) return;
    // The label decides whether a button is there at all: an empty one hides it, even if an action
    // was given.
    b->gameObject()->SetActive(!text.empty());
    if (Transform* t = b->transform()->Find("Text")) t->gameObject()->GetComponent<Text>()->text = text;
  };
  label(retryButton.get(), notice_.retryLabel);
  label(otherButton.get(), notice_.otherLabel);
  // A single button sits in the middle.
  bool both = !notice_.retryLabel.empty() && !notice_.otherLabel.empty();
  if (Button* b = retryButton.get())
    b->GetComponent<RectTransform>()->anchoredPosition = {both ? -130.0f : 0.0f, -120};
  if (Button* b = otherButton.get())
    b->GetComponent<RectTransform>()->anchoredPosition = {both ? 130.0f : 0.0f, -120};
  if (GameObject* w = window.get()) w->SetActive(true);
}

void ErrorScreen::Hide() {
  // Only the window is switched off; the canvas, this component and the stored notice remain for
  // the next Show.
  if (GameObject* w = window.get()) w->SetActive(false);
}

bool ErrorScreen::shown() const { return window && window->activeSelf(); }

}  // namespace bf
