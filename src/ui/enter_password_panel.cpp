/*
 * Asks for the password of one locked room and passes it to the connection screen. Show stores the
 * room and opens an empty prompt, Join sends the room with the typed text, and ShowIncorrect
 * brings the notice up for another try. The stored room counts only while hasRoom is set, from
 * Show until CloseWindow.
 */
#include "ui/enter_password_panel.h"

#include "platform/core/game_object.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "ui/game_connection_screen.h"
#include "ui/match_panels_kit.h"
#include "ui/menu_screen_kit.h"
#include "ui/menu_texts.h"

namespace bf {

using namespace menu_kit;

void EnterPasswordPanel::Show(const RoomInfo& info) {
  room = info;
  hasRoom = true;
  if (roomLabel) roomLabel->text = info.name;
  if (passwordIsIncorrect) passwordIsIncorrect->gameObject()->SetActive(false);
  // Text typed for an earlier room must not carry over to this one.
  if (passInput) passInput->SetTextWithoutNotify("");
  if (GameObject* w = window.get()) w->SetActive(true);
  // Done after the window is switched on, so the field takes input when it is on screen.
  if (passInput) passInput->ActivateInputField();
}

void EnterPasswordPanel::CloseWindow() {
  hasRoom = false;
  if (passInput) passInput->DeactivateInputField();
  if (GameObject* w = window.get()) w->SetActive(false);
}

void EnterPasswordPanel::OnJoinBtnClick() {
  if (passwordIsIncorrect) passwordIsIncorrect->gameObject()->SetActive(false);
  // With no room stored, or one that isn't locked, there is nothing to send a password for: the
  // prompt just closes and no join is made.
  if (!hasRoom || !room.isLocked) {
    CloseWindow();
    return;
  }
  // The window stays open and the room stays stored, so after a refusal the next press tries the
  // same room again.
  if (GameConnectionScreen* screen = gameConnectionScreen.get())
    screen->JoinRoom(room, passInput ? passInput->text() : "");
}

void EnterPasswordPanel::ShowIncorrect() {
  // The typed text is left as it is, so the player can correct it.
  if (passwordIsIncorrect) passwordIsIncorrect->gameObject()->SetActive(true);
  if (GameObject* w = window.get()) w->SetActive(true);
}

bool EnterPasswordPanel::isOpen() const { return window && window->activeSelf(); }

EnterPasswordPanel* BuildEnterPasswordPanel(Transform* page, GameConnectionScreen& screen) {
  RectTransform* layer = panel_kit::Layer(page, "EnterPasswordPanel", false, true);
  auto* panel = layer->gameObject()->AddComponent<EnterPasswordPanel>();
  // The window is the panel's own object, so closing it switches off the object this component
  // sits on as well.
  panel->window.Reset(layer->gameObject());
  panel->gameConnectionScreen.Reset(&screen);
  Transform* t = Card(layer->transform(), "PasswordCard", {0, 0}, {560, 330})->transform();
  Caption(t, "PasswordTitle", "enter_password", CENTER, {0, 120}, {500, 36}, 28);
  panel->roomLabel.Reset(panel_kit::Label(t, "RoomName", "", 24, CENTER, {0, 80}, {500, 30}));
  InputField* input = Field(t, "PasswordInput", "password", CENTER, {0, 22}, {400, 60});
  input->contentType = InputField::ContentType::Password;
  panel->passInput.Reset(input);
  Text* wrong = panel_kit::Label(t, "PasswordIsIncorrect", menu_text::Get("incorrect_password"), 22, CENTER,
                                 {0, -28}, {500, 30}, true);
  wrong->color = WARNING;
  // Hidden until a refusal; Show and each press of Join hide it again.
  wrong->gameObject()->SetActive(false);
  panel->passwordIsIncorrect.Reset(wrong);
  Pill(*panel, t, "JoinButton", menu_text::Get("join"), CENTER, {-110, -100}, {190, 64}, ui::style::Green,
       [panel] { panel->OnJoinBtnClick(); });
  Pill(*panel, t, "CancelButton", menu_text::Get("cancel"), CENTER, {110, -100}, {190, 64}, QUIET,
       [panel] { panel->CloseWindow(); });
  return panel;
}

}  // namespace bf
