/*
 * Lets a gamepad drive the menu: Update turns pushes into focus steps, A into a press and B into
 * going back, then LateUpdate fits a frame round the focused widget. Moving and pressing both
 * check the focus against Candidates, rebuilt on each call from FrontLayer. An active overlay or
 * open password prompt therefore shuts out the page beneath it.
 */
#include "ui/menu_gamepad_navigator.h"

#include <limits>

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_query.h"
#include "ui/base_screen.h"
#include "ui/enter_password_panel.h"
#include "ui/menu_join_overlay.h"
#include "ui/screen_manager.h"

namespace bf {

namespace {

// How far `to` lies from `from` along `dir`, favouring what is straight ahead; infinite when it
// is not ahead at all.
float Cost(Vector2 from, Vector2 to, Vector2 dir) {
  Vector2 d = to - from;
  float ahead = d.x * dir.x + d.y * dir.y;
  // Also drops widgets level with the start. A zero direction makes everything infinite, so it can
  // never move an existing focus.
  if (ahead <= 1.0f) return std::numeric_limits<float>::infinity();
  float aside = std::abs(d.x * dir.y - d.y * dir.x);
  // Going right, a widget at {100, 40} costs 100 + 40 * 2.5 = 200 and loses to one at {180, 0},
  // which costs 180.
  return ahead + aside * 2.5f;
}

}  // namespace

GameObject* MenuGamepadNavigator::FrontLayer() const {
  ScreenManager* m = manager.get();
  if (!m) return nullptr;
  // Overlays are tested before the page, so they can be reached even when there is no current
  // screen.
  for (const Ref<GameObject>& overlay : {m->notEnoughMoneyPanel, m->loadingIndicator})
    if (overlay && overlay->activeInHierarchy()) return overlay.get();
  BaseScreen* page = m->currentScreen.get();
  if (!page) return nullptr;
  for (EnterPasswordPanel* prompt : page->gameObject()->GetComponentsInChildren<EnterPasswordPanel>())
    if (prompt->isOpen()) return prompt->gameObject();
  return page->gameObject();
}

std::vector<Selectable*> MenuGamepadNavigator::Candidates() const {
  std::vector<Selectable*> out;
  GameObject* layer = FrontLayer();
  if (!layer) return out;
  // The order found here matters: the first entry takes the focus when there is none to move from.
  for (Selectable* s : layer->GetComponentsInChildren<Selectable>())
    if (s->gameObject()->activeInHierarchy() && s->IsInteractable()) out.push_back(s);
  return out;
}

void MenuGamepadNavigator::MoveFocus(Vector2 direction) {
  std::vector<Selectable*> all = Candidates();
  if (all.empty()) return;
  Selectable* current = focused.get();
  // A focus that is hidden, disabled or now behind an overlay is no starting point, so this push
  // only picks the first candidate and ignores the direction.
  if (!current || std::find(all.begin(), all.end(), current) == all.end()) {
    Frame(all.front());
    return;
  }
  Vector2 from = ui::ScreenCenter(current->gameObject());
  Selectable* best = nullptr;
  float bestCost = std::numeric_limits<float>::infinity();
  for (Selectable* s : all) {
    if (s == current) continue;
    float c = Cost(from, ui::ScreenCenter(s->gameObject()), direction);
    if (c < bestCost) {
      bestCost = c;
      best = s;
    }
  }
  // With nothing ahead the focus stays put; it does not wrap round.
  if (best) Frame(best);
}

void MenuGamepadNavigator::PressFocused() {
  Selectable* s = focused.get();
  std::vector<Selectable*> all = Candidates();
  // The widget may have been disabled or covered since it was focused; the press then does
  // nothing.
  if (!s || std::find(all.begin(), all.end(), s) == all.end()) return;
  if (auto* b = dynamic_cast<Button*>(s))
    b->Click();
  else if (auto* t = dynamic_cast<Toggle*>(s))
    t->SetIsOn(!t->isOn());
  else if (auto* f = dynamic_cast<InputField*>(s))
    f->ActivateInputField();
}

void MenuGamepadNavigator::GoBack() {
  ScreenManager* m = manager.get();
  if (!m) return;
  // Follows FrontLayer's order and closes at most one layer per press.
  if (m->notEnoughMoneyPanel && m->notEnoughMoneyPanel->activeInHierarchy()) {
    m->ShowNotEnoughMoneyPanel(false);
    return;
  }
  if (m->loadingIndicator && m->loadingIndicator->activeInHierarchy()) {
    if (MenuJoinOverlay* overlay = MenuJoinOverlay::Find()) overlay->Close();
    // Returns even with no join overlay to close, so the page never goes back while the loading
    // indicator shows.
    return;
  }
  GameObject* layer = FrontLayer();
  // FrontLayer returns an open prompt's own object, so the component is looked up directly on the
  // layer.
  if (auto* prompt = layer ? layer->GetComponent<EnterPasswordPanel>() : nullptr) {
    prompt->CloseWindow();
    return;
  }
  if (BaseScreen* page = m->currentScreen.get(); page && !m->IsINMainMenu()) page->OnBackButtonClick();
}

void MenuGamepadNavigator::Frame(Selectable* target) { focused.Reset(target); }

void MenuGamepadNavigator::LateUpdate() {
  Image* f = frame.get();
  if (!f) return;
  Selectable* target = focused.get();
  bool shown = target && target->gameObject()->activeInHierarchy();
  // Switches the frame only when its visibility changes.
  if (f->gameObject()->activeSelf() != shown) f->gameObject()->SetActive(shown);
  if (!shown) return;
  // Over the framed widget, in the canvas's units.
  auto* canvas = GetComponent<Canvas>();
  float scale = canvas ? canvas->scaleFactor() : 1.0f;
  Rect r = ui::ScreenRect(target->gameObject());
  RectTransform* rt = f->rectTransform();
  // Zero anchors and pivot make anchoredPosition the frame's own corner, matching the corner that
  // r.x and r.y give.
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
  // At scale 2, a widget at x 200 and 300 wide gives 100 - 7 = 93 and 150 + 14 = 164: a margin of
  // 7 on each side.
  rt->anchoredPosition = Vector2{r.x, r.y} / scale - Vector2{7, 7};
  rt->sizeDelta = Vector2{r.width, r.height} / scale + Vector2{14, 14};
}

void MenuGamepadNavigator::Update() {
  const GamepadState& pad = Input::state().gamepad();
  if (!pad.connected) return;
  // The stick moves one step per push, like the d-pad.
  Vector2 stick{pad.Axis(PadAxis::LeftX), pad.Axis(PadAxis::LeftY)};
  bool pushed = stick.magnitude() > 0.6f;
  Vector2 step{};
  // The longer axis wins: {0.5, -0.7} has length 0.86 and steps {0, -1}. The stick must drop to
  // 0.6 or less before it can step again.
  if (pushed && !stickHeld_)
    step = std::abs(stick.x) > std::abs(stick.y) ? Vector2{stick.x > 0 ? 1.0f : -1.0f, 0}
                                                 : Vector2{0, stick.y > 0 ? 1.0f : -1.0f};
  stickHeld_ = pushed;
  // The d-pad overrides the stick, and the last matching test wins if several go down together.
  if (pad.Down(PadButton::DpadUp)) step = {0, 1};
  if (pad.Down(PadButton::DpadDown)) step = {0, -1};
  if (pad.Down(PadButton::DpadLeft)) step = {-1, 0};
  if (pad.Down(PadButton::DpadRight)) step = {1, 0};
  // Runs before the A button, so a move and a press in one frame act on the newly focused widget.
  if (step != Vector2::zero()) MoveFocus(step);
  if (pad.Down(PadButton::A)) {
    // Without a focus, A only selects the first widget; a second press activates it.
    if (focused)
      PressFocused();
    else
      MoveFocus({0, 0});
  }
  if (pad.Down(PadButton::B)) GoBack();
  // The page changed under the frame: the next press starts from its first widget.
  Selectable* s = focused.get();
  // Comes after GoBack, so a focus it has just hidden is dropped in the same frame.
  if (s && !s->gameObject()->activeInHierarchy()) Frame(nullptr);
}

}  // namespace bf
