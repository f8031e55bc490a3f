/*
 * Builds the match's on-screen controls in code and swaps them when our character gets into or out
 * of a vehicle. Build makes one canvas, hangs the input controllers on it, and lets each helper
 * create its widgets and subscribe them to those controllers. Vehicle groups are created hidden;
 * ShowDrivingControls later finds widgets by name, hides the on-foot ones it finds shown and
 * remembers them on the device, so that getting out brings back just those. The names are
 * therefore the link between building and switching, and must stay the same in both.
 */
#include "camera_input/match_controls.h"

#include <algorithm>
#include <memory>
#include <string>

#include "camera_input/aim_marker.h"
#include "camera_input/desktop_controls.h"
#include "camera_input/flight_readout.h"
#include "camera_input/flight_stick.h"
#include "camera_input/game_input_controller.h"
#include "camera_input/gamepad_controls.h"
#include "camera_input/joystick_controller.h"
#include "camera_input/long_btn_tap_radial_image.h"
#include "camera_input/long_tap_button.h"
#include "camera_input/touch_controls_switch.h"
#include "data/game_types.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_query.h"
#include "services/localization_manager.h"
#include "vehicles/car_input_controller.h"
#include "vehicles/heli_input_controller.h"
#include "vehicles/horse_input_controller.h"
#include "vehicles/plane_input_controller.h"

namespace bf {

namespace {

// Anchors are fractions of the parent, and positions are offsets from them: FIRE at {-150, 175}
// from the bottom right has its centre 150 units in from the right edge and 175 up.
constexpr Vector2 BOTTOM_LEFT{0, 0}, BOTTOM_RIGHT{1, 0}, TOP_RIGHT{1, 1}, TOP_LEFT{0, 1}, MIDDLE{0.5f, 0.5f};
constexpr Color CLEAR = Color::clear();
constexpr Color SHOOT_RED = Color::FromRGB(0xEB5757);
constexpr Vector2 SHOOT_ON_FOOT{-150, 175};
// PlaceShootButton also compares against this position to tell whether the button was moved for a
// vehicle, so it must differ from the on-foot one.
constexpr Vector2 SHOOT_SEATED{-480, 250};  // in an armed vehicle, clear of its own buttons
constexpr Color ACTION_BLUE = Color::FromRGB(0x2F80ED);
constexpr Color GRENADE_GREEN = Color::FromRGB(0x38B000);
constexpr Color SMOKE_GREY = Color::FromRGB(0x8E9AAF);
constexpr Color MOLOTOV_ORANGE = Color::FromRGB(0xF2994A);
constexpr Color CAMERA_PURPLE = Color::FromRGB(0x7E57C2);
constexpr Color JET_YELLOW = Color::FromRGB(0xF2B705);

using Builder = World::BuildScope;

// Anchored at a corner, centred on `position` (interface units from that corner).
void PlaceAt(RectTransform* rt, Vector2 corner, Vector2 position, Vector2 size) {
  // With both anchors on one point, sizeDelta is the full size of the widget and doesn't change
  // with the parent's.
  rt->anchorMin = rt->anchorMax = corner;
  rt->pivot = MIDDLE;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
}

// A round button with a bold label.
Button* RoundButton(Transform* parent, const char* name, const std::string& label, Color color,
                    Vector2 corner, Vector2 position, float size, float fontSize) {
  Button* b = ui::CreateButton(parent, name, label, color);
  auto* img = b->GetComponent<Image>();
  img->shape = Image::Shape::Ellipse;
  // The colour is set again to make the disc slightly see-through; the alpha passed in is not used
  // here.
  img->color = {color.r, color.g, color.b, 0.85f};
  PlaceAt(b->GetComponent<RectTransform>(), corner, position, {size, size});
  if (Transform* t = b->transform()->Find("Text")) t->gameObject()->GetComponent<Text>()->fontSize = fontSize;
  return b;
}

Button* PillButton(Transform* parent, const char* name, const std::string& label, Color color, Vector2 corner,
                   Vector2 position, Vector2 size) {
  Button* b = ui::CreateButton(parent, name, label, color);
  // Half the height rounds the ends fully: a button 64 high gets a radius of 32.
  b->GetComponent<Image>()->cornerRadius = size.y * 0.5f;
  PlaceAt(b->GetComponent<RectTransform>(), corner, position, size);
  if (Transform* t = b->transform()->Find("Text")) t->gameObject()->GetComponent<Text>()->fontSize = 24.0f;
  return b;
}

EventTrigger* TouchArea(Transform* parent, const char* name) {
  // The image is drawn clear but still gives the trigger a surface that can be pressed.
  Image* img = ui::CreateImage(parent, name, CLEAR, Image::Shape::Rectangle);
  return img->gameObject()->AddComponent<EventTrigger>();
}

// Turns presses on the free part of the screen into look input. The handlers hold references and
// test them on each event, because the controllers may be gone by the time a press arrives.
void BuildLookArea(Transform* root, GameInputController* input, DesktopControls* desktop) {
  EventTrigger* area = TouchArea(root, MatchControls::LOOK_AREA);
  area->GetComponent<RectTransform>()->Stretch();
  Ref<GameInputController> in(input);
  Ref<DesktopControls> keys(desktop);
  area->onPointerDown.Subscribe(area, [in, keys](PointerEventData& e) {
    // The desktop controls get the press first; if they take it, the input controller is not told
    // of it. The release is passed on in either case.
    if (keys && keys->OnLookAreaPressed(e.pointerId)) return;
    if (in) in->GeneralListenerAreaTouchDown(e.pointerId, e.position);
  });
  area->onPointerUp.Subscribe(area, [in](PointerEventData& e) {
    if (in) in->GeneralListenerAreaTouchUp(e.pointerId);
  });
}

// Builds the stick as a stretched holder carrying the controller, with a touch area inside it.
// Hint, ring and knob are children of that area, so the positions the controller works out in the
// area's local space apply to them directly.
JoystickController* BuildJoystick(Transform* root) {
  RectTransform* holder = ui::CreateRect(root, MatchControls::JOYSTICK);
  holder->Stretch();
  auto* stick = holder->gameObject()->AddComponent<JoystickController>();
  // The left part of the screen below the top buttons starts the stick.
  EventTrigger* area = TouchArea(holder->transform(), MatchControls::JOYSTICK_AREA);
  RectTransform* art = area->GetComponent<RectTransform>();
  // The area spans 42% of the width and 78% of the height from the bottom left. The zero sizeDelta
  // below keeps it exactly on these anchors.
  art->SetAnchors({0, 0}, {0.42f, 0.78f});
  art->pivot = MIDDLE;
  art->sizeDelta = {};
  art->anchoredPosition = {};
  // Where the stick appears when nothing holds it: a faint ring with its name.
  Image* hint = ui::CreateImage(area->transform(), MatchControls::JOYSTICK_HINT, {1, 1, 1, 0.16f},
                                Image::Shape::Ellipse);
  hint->outlineColor = {1, 1, 1, 0.45f};
  hint->outlineWidth = 3.0f;
  // The hint, and the ring and knob below, don't take presses themselves; otherwise a touch
  // landing on one of them would miss the area that starts the stick.
  hint->raycastTarget = false;
  PlaceAt(hint->rectTransform(), BOTTOM_LEFT, {170, 170}, {190, 190});
  Text* hintLabel = ui::CreateText(hint->transform(), "Label", LocalizatioManager::GetStringByKey("ctl_move"),
                                   24.0f, {1, 1, 1, 0.8f});
  hintLabel->bold = true;
  hintLabel->outlineColor = ui::style::Outline;
  hintLabel->outlineWidth = 2.0f;
  hintLabel->rectTransform()->Stretch();
  Image* ring = ui::CreateImage(area->transform(), MatchControls::JOYSTICK_RING, {1, 1, 1, 0.22f},
                                Image::Shape::Ellipse);
  ring->outlineColor = {1, 1, 1, 0.7f};
  ring->outlineWidth = 4.0f;
  ring->raycastTarget = false;
  // Ring and knob share the same anchor and pivot, which the controller relies on when it copies
  // the ring's position to the knob.
  PlaceAt(ring->rectTransform(), MIDDLE, {}, {210, 210});
  Image* knob = ui::CreateImage(area->transform(), MatchControls::JOYSTICK_KNOB, {1, 1, 1, 0.85f},
                                Image::Shape::Ellipse);
  knob->outlineColor = ui::style::Outline;
  knob->outlineWidth = 3.0f;
  knob->raycastTarget = false;
  PlaceAt(knob->rectTransform(), MIDDLE, {}, {92, 92});
  stick->joystickSensestiveArea.Reset(art);
  stick->joystickRect.Reset(ring->rectTransform());
  stick->joystickPoint.Reset(knob->rectTransform());
  stick->canvas.Reset(root->gameObject()->GetComponent<Canvas>());
  Ref<JoystickController> s(stick);
  Ref<GameObject> hintRef(hint->gameObject());
  // The hint gives way to the ring while the stick is held. Asking isActive after the call matters
  // with two fingers: if finger 1 holds the stick and finger 2 taps the area, the release of
  // finger 2 leaves the stick active and the hint hidden.
  area->onPointerDown.Subscribe(area, [s, hintRef](PointerEventData& e) {
    if (!s) return;
    s->OnTouchDown(e.pointerId, e.position);
    if (hintRef && s->isActive) hintRef->SetActive(false);
  });
  area->onPointerUp.Subscribe(area, [s, hintRef](PointerEventData& e) {
    if (!s) return;
    s->OnTouchUp(e.pointerId);
    if (hintRef && !s->isActive) hintRef->SetActive(true);
  });
  return stick;
}

// Wires FIRE for two ways of shooting. A plain press and release go straight to the input
// controller; in the shoot-on-release mode the press also starts the hold button, and the release
// then travels through its TouchUp event, which brings the time held.
void BuildShootButton(Transform* root, GameInputController* input) {
  Button* shoot = RoundButton(root, MatchControls::SHOOT, LocalizatioManager::GetStringByKey("ctl_fire"),
                              SHOOT_RED, BOTTOM_RIGHT, SHOOT_ON_FOOT, 175, 34);
  auto* hold = shoot->gameObject()->AddComponent<LongTapButton>();
  Image* progress = ui::CreateImage(shoot->transform(), MatchControls::SHOOT_PROGRESS, {1, 1, 1, 0.45f},
                                    Image::Shape::Ellipse);
  progress->type = Image::Type::Filled;
  progress->fillMethod = Image::FillMethod::Radial360;
  progress->fillOrigin = 2;
  progress->fillAmount = 0.0f;
  progress->raycastTarget = false;
  progress->rectTransform()->Stretch();
  // This display sits on a child of the button, where LongTapButton looks for its progress
  // listener when it starts.
  progress->gameObject()->AddComponent<LongBtnTapRadialImage>();
  auto* trigger = shoot->gameObject()->AddComponent<EventTrigger>();
  input->shootNormalBtn.Reset(shoot->gameObject());
  input->shootLongTapBtn.Reset(hold);
  Ref<GameInputController> in(input);
  Ref<LongTapButton> h(hold);
  // Charged weapons (shoot on release) use the hold: the release reports how long it was held.
  trigger->onPointerDown.Subscribe(trigger, [in, h](PointerEventData& e) {
    if (!in) return;
    if (h && in->shootBtnMode == ShootBtnMode::ShootOnUp) h->OnTouchDown();
    in->ShootBtnDown(e.pointerId, e.position);
  });
  // TouchUp carries the time held but no finger, so the release handler leaves the finger's id
  // here for it. The value is shared because both handlers outlive this function.
  auto releasing = std::make_shared<int>(GameInputController::NO_FINGER);
  trigger->onPointerUp.Subscribe(trigger, [in, h, releasing](PointerEventData& e) {
    if (!in) return;
    // The choice goes by the hold itself, not by the shooting mode, so a mode that changes during
    // the press still ends the hold that was begun.
    if (h && h->isHeld()) {
      *releasing = e.pointerId;
      h->OnTouchUp();  // reports the hold: TouchUp below
    } else {
      in->ShootBtnReleased(e.pointerId);
    }
  });
  hold->TouchUp.Subscribe(hold, [in, releasing](float held) {
    // Holding longer than the period counts as a full charge: with the default 1.8 s, 0.9 s gives
    // 0.5 and 2.7 s gives 1.5, cut to 1.
    if (in) in->ShootBtnReleased(*releasing, std::min(held, 1.0f));
  });
}

// Jump and jet report both press and release, since the controller has a call for each end;
// reload, the grenades and zoom act on a click.
void BuildActionButtons(Transform* root, GameInputController* input) {
  Ref<GameInputController> in(input);
  Button* jump = RoundButton(root, MatchControls::JUMP, LocalizatioManager::GetStringByKey("ctl_jump"),
                             ACTION_BLUE, BOTTOM_RIGHT, {-345, 95}, 125, 26);
  jump->onPress.Subscribe(jump, [in] {
    if (in) in->OnJumpBtn();
  });
  jump->onRelease.Subscribe(jump, [in] {
    if (in) in->OnJumpBtnUp();
  });
  Button* jet = RoundButton(root, MatchControls::JET, LocalizatioManager::GetStringByKey("ctl_jet"),
                            JET_YELLOW, BOTTOM_RIGHT, {-470, 200}, 92, 22);
  jet->onPress.Subscribe(jet, [in] {
    if (in) in->OnJetBtnDown();
  });
  jet->onRelease.Subscribe(jet, [in] {
    if (in) in->OnJetBtnUp();
  });
  Button* reload = RoundButton(root, MatchControls::RELOAD, LocalizatioManager::GetStringByKey("ctl_reload"),
                               ACTION_BLUE, BOTTOM_RIGHT, {-345, 245}, 100, 20);
  reload->onClick.Subscribe(reload, [in] {
    if (in) in->ReloadBtnClick();
  });
  struct Grenade {
    const char* name;
    const char* labelKey;
    Color color;
    BulletType type;
  };
  const Grenade grenades[] = {
      {MatchControls::GRENADE, "ctl_grenade", GRENADE_GREEN, BulletType::Grenade},
      {MatchControls::SMOKE, "ctl_smoke", SMOKE_GREY, BulletType::SmokeGrenade},
      {MatchControls::MOLOTOV, "ctl_molotov", MOLOTOV_ORANGE, BulletType::MolotovGrenade}};
  // The three grenade buttons stack upwards at 335, 432 and 529; a step of 97 with a size of 92
  // leaves 5 units between them.
  float y = 335;
  for (const Grenade& g : grenades) {
    Button* b = RoundButton(root, g.name, LocalizatioManager::GetStringByKey(g.labelKey), g.color,
                            BOTTOM_RIGHT, {-70, y}, 92, 18);
    // Copied to a local for the handler to capture by value: the loop's reference doesn't last
    // until the click.
    int type = static_cast<int>(g.type);
    b->onClick.Subscribe(b, [in, type] {
      if (in) in->GrenadeThrowBtnClick(type);
    });
    y += 97;
  }
  Button* zoom = RoundButton(root, MatchControls::ZOOM, LocalizatioManager::GetStringByKey("ctl_zoom"),
                             CAMERA_PURPLE, BOTTOM_RIGHT, {-190, 365}, 100, 22);
  zoom->onClick.Subscribe(zoom, [in] {
    if (in) in->EnterSniperModeBtnClick();
  });
  // The input controller keeps a reference to the zoom button, which starts hidden.
  input->sniperModeBtn.Reset(zoom->gameObject());
  zoom->gameObject()->SetActive(false);
}

// Lays out the row from the right edge inwards. The centres at -110, -315 and -530 with widths of
// 190, 190 and 200 leave gaps of 15 and 20 units; a change to one width has to move its
// neighbours.
void BuildTopBar(Transform* root, GameInputController* input) {
  Ref<GameInputController> in(input);
  Button* camType =
      PillButton(root, MatchControls::CAMERA_TYPE, LocalizatioManager::GetStringByKey("hud_camera_type"),
                 CAMERA_PURPLE, TOP_RIGHT, {-110, -52}, {190, 64});
  camType->onClick.Subscribe(camType, [in] {
    if (in) in->ChangeCameraType();
  });
  Button* view =
      PillButton(root, MatchControls::VIEW_MODE, LocalizatioManager::GetStringByKey("hud_near_far"),
                 CAMERA_PURPLE, TOP_RIGHT, {-315, -52}, {190, 64});
  view->onClick.Subscribe(view, [in] {
    if (in) in->OnToggleCamerasBtnTap();
  });
  Image* plate = ui::CreateImage(root, "AutoshootPlate", {1, 1, 1, 0.75f});
  plate->cornerRadius = 32.0f;
  plate->outlineColor = ui::style::Outline;
  plate->outlineWidth = 3.0f;
  PlaceAt(plate->rectTransform(), TOP_RIGHT, {-530, -52}, {200, 64});
  // The toggle starts off, and the controller gets a reference to it as well as its change event.
  Toggle* autoshoot = ui::CreateToggle(plate->transform(), MatchControls::AUTOSHOOT,
                                       LocalizatioManager::GetStringByKey("ctl_auto"), false);
  PlaceAt(autoshoot->GetComponent<RectTransform>(), MIDDLE, {10, 0}, {170, 56});
  autoshoot->onValueChanged.Subscribe(autoshoot, [in](bool on) {
    if (in) in->OnAutoshootToggle(on);
  });
  input->autoshootToggle.Reset(autoshoot);
}

// Get-in and get-out share one place, so they should not be shown together: ShowDrivingControls
// hides the first whenever it shows the second. Both start hidden.
void BuildVehicleButtons(Transform* root, GameInputController* input) {
  Ref<GameInputController> in(input);
  Button* enter = PillButton(root, MatchControls::ENTER_CAR, LocalizatioManager::GetStringByKey("ctl_get_in"),
                             ACTION_BLUE, BOTTOM_RIGHT, {-540, 95}, {170, 70});
  enter->onClick.Subscribe(enter, [in] {
    if (in) in->EnterCarBtnClick();
  });
  enter->gameObject()->SetActive(false);
  Button* leave =
      PillButton(root, MatchControls::LEAVE_CAR, LocalizatioManager::GetStringByKey("ctl_get_out"),
                 ACTION_BLUE, BOTTOM_RIGHT, {-540, 95}, {170, 70});
  leave->onClick.Subscribe(leave, [in] {
    if (in) in->LeaveCarBtnClick();
  });
  leave->gameObject()->SetActive(false);
}

// A button that holds its action while pressed, on the controller that `C::instance()` finds.
template <class C>
void HoldButton(Button* b, void (C::*down)(), void (C::*up)()) {
  // The controller is looked up at each event, not when the button is built, so it may be created
  // later or be absent; without one the press does nothing.
  b->onPress.Subscribe(b, [down] {
    if (C* c = C::instance()) (c->*down)();
  });
  b->onRelease.Subscribe(b, [up] {
    if (C* c = C::instance()) (c->*up)();
  });
}

// The engine buttons go to the helicopter's or the plane's controls, whichever we fly.
void EngineButton(Button* b, bool up) {
  // These are two separate checks, not a choice: if both controllers exist, both hear the press,
  // and the release below is sent in the same way.
  b->onPress.Subscribe(b, [up] {
    if (HeliInputController* h = HeliInputController::instance())
      up ? h->OnEngineUpBtnDown() : h->OnEngineDownBtnDown();
    if (PlaneInputController* p = PlaneInputController::instance())
      up ? p->OnEngineUpBtnDown() : p->OnEngineDownBtnDown();
  });
  b->onRelease.Subscribe(b, [up] {
    if (HeliInputController* h = HeliInputController::instance())
      up ? h->OnEngineUpBtnUp() : h->OnEngineDownBtnUp();
    if (PlaneInputController* p = PlaneInputController::instance())
      up ? p->OnEngineUpBtnUp() : p->OnEngineDownBtnUp();
  });
}

// The group starts hidden and is shown as a whole for a helicopter or a plane. Its buttons may
// overlap the places of the on-foot ones, which are hidden by then.
void BuildFlightControls(Transform* root) {
  RectTransform* group = ui::CreateRect(root, MatchControls::FLIGHT_CONTROLS);
  group->Stretch();
  Transform* g = group->transform();
  EngineButton(RoundButton(g, MatchControls::ENGINE_UP, LocalizatioManager::GetStringByKey("ctl_up"),
                           GRENADE_GREEN, BOTTOM_RIGHT, {-130, 260}, 150, 30),
               true);
  EngineButton(RoundButton(g, MatchControls::ENGINE_DOWN, LocalizatioManager::GetStringByKey("ctl_down"),
                           SHOOT_RED, BOTTOM_RIGHT, {-130, 95}, 130, 24),
               false);
  Text* readout = ui::CreateText(g, MatchControls::FLIGHT_READOUT, "", 22.0f, {1, 1, 1, 0.95f});
  readout->bold = true;
  readout->outlineColor = ui::style::Outline;
  readout->outlineWidth = 2.0f;
  // The readout lies over the look area and lets presses through to it.
  readout->raycastTarget = false;
  // Over the get-out button, clear of the health bar.
  PlaceAt(readout->rectTransform(), {0.5f, 0}, {0, 165}, {700, 40});
  group->gameObject()->AddComponent<FlightReadout>()->text.Reset(readout);
  group->gameObject()->SetActive(false);
}

// Uses nearly the same places as the car's group, so the thumbs find steering on the left and
// going and stopping on the right. The two can overlap because the vehicle type picks one of them.
void BuildHorseControls(Transform* root) {
  RectTransform* group = ui::CreateRect(root, MatchControls::HORSE_CONTROLS);
  group->Stretch();
  Transform* g = group->transform();
  using H = HorseInputController;
  HoldButton(RoundButton(g, MatchControls::HORSE_FORWARD, LocalizatioManager::GetStringByKey("ctl_go"),
                         GRENADE_GREEN, BOTTOM_RIGHT, {-130, 150}, 170, 32),
             &H::OnAccelDown, &H::OnAccelUp);
  HoldButton(RoundButton(g, MatchControls::HORSE_BACK, LocalizatioManager::GetStringByKey("ctl_back"),
                         SHOOT_RED, BOTTOM_RIGHT, {-315, 100}, 130, 24),
             &H::OnBrakeDown, &H::OnBrakeUp);
  // The jump is a single click with no release to report, so it doesn't go through HoldButton.
  Button* jump = RoundButton(g, MatchControls::HORSE_JUMP, LocalizatioManager::GetStringByKey("ctl_jump"),
                             ACTION_BLUE, BOTTOM_RIGHT, {-300, 255}, 100, 20);
  jump->onClick.Subscribe(jump, [] {
    if (HorseInputController* h = HorseInputController::instance()) h->OnJumpBtnClick();
  });
  HoldButton(RoundButton(g, MatchControls::HORSE_LEFT, "<", ACTION_BLUE, BOTTOM_LEFT, {120, 130}, 150, 60),
             &H::OnLeftDown, &H::OnLeftUp);
  HoldButton(RoundButton(g, MatchControls::HORSE_RIGHT, ">", ACTION_BLUE, BOTTOM_LEFT, {300, 130}, 150, 60),
             &H::OnRightDown, &H::OnRightUp);
  group->gameObject()->SetActive(false);
}

// All five car buttons act for as long as they are pressed. LEFT covers 45 to 195 units from the
// edge and RIGHT 225 to 375, which leaves 30 units between the thumbs' targets.
void BuildCarControls(Transform* root) {
  RectTransform* group = ui::CreateRect(root, MatchControls::CAR_CONTROLS);
  group->Stretch();
  Transform* g = group->transform();
  using C = CarInputController;
  HoldButton(RoundButton(g, MatchControls::CAR_GAS, LocalizatioManager::GetStringByKey("ctl_gas"),
                         GRENADE_GREEN, BOTTOM_RIGHT, {-130, 150}, 170, 32),
             &C::OnAccelDown, &C::OnAccelUp);
  HoldButton(RoundButton(g, MatchControls::CAR_BRAKE, LocalizatioManager::GetStringByKey("ctl_brake"),
                         SHOOT_RED, BOTTOM_RIGHT, {-315, 100}, 130, 24),
             &C::OnBrakeDown, &C::OnBrakeUp);
  HoldButton(RoundButton(g, MatchControls::CAR_HANDBRAKE, LocalizatioManager::GetStringByKey("ctl_handbrake"),
                         SMOKE_GREY, BOTTOM_RIGHT, {-300, 255}, 100, 18),
             &C::OnHandBrakeDown, &C::OnHandBrakeUp);
  HoldButton(RoundButton(g, MatchControls::CAR_LEFT, "<", ACTION_BLUE, BOTTOM_LEFT, {120, 130}, 150, 60),
             &C::OnLeftDown, &C::OnLeftUp);
  HoldButton(RoundButton(g, MatchControls::CAR_RIGHT, ">", ACTION_BLUE, BOTTOM_LEFT, {300, 130}, 150, 60),
             &C::OnRightDown, &C::OnRightUp);
  group->gameObject()->SetActive(false);
}

// The on-foot controls that were shown when our character got in, and whether FIRE was.
struct HiddenOnFootControls {
  // Kept on the device between getting in and getting out. References are used so that a control
  // destroyed in the meantime is skipped.
  std::vector<Ref<GameObject>> list;
  bool shootShown = true;
};

// In an armed vehicle FIRE works the gun (even where auto-shoot hides it on foot) and moves left
// of the vehicle's own buttons; back on foot it is as it was.
void PlaceShootButton(bool seated, HiddenOnFootControls& onFoot) {
  auto* rt = ui::Find<RectTransform>(MatchControls::SHOOT);
  if (!rt) return;
  GameObject* go = rt->gameObject();
  if (seated) {
    // The on-foot state has to be read before the button is forced on in the next line.
    onFoot.shootShown = go->activeSelf();
    go->SetActive(true);
  } else if (rt->anchoredPosition == SHOOT_SEATED) {
    // The seated position shows that the button was really moved for a vehicle. In an unarmed one
    // FIRE is still at its on-foot place, so this branch is skipped and the hidden button isn't
    // switched on by mistake.
    go->SetActive(onFoot.shootShown);
  }
  rt->anchoredPosition = seated ? SHOOT_SEATED : SHOOT_ON_FOOT;
}

// The marker, a ring 44 units wide around a dot of 8, sits in the middle of the look area. Ring
// and dot take no presses, so a look drag can begin on them.
void BuildAimMarker(Transform* root) {
  RectTransform* aim = ui::CreateRect(root, MatchControls::AIM);
  PlaceAt(aim, MIDDLE, {}, {44, 44});
  Image* ring = ui::CreateImage(aim->transform(), "Ring", CLEAR, Image::Shape::Ellipse);
  ring->outlineColor = {1, 1, 1, 0.9f};
  ring->outlineWidth = 3.0f;
  ring->raycastTarget = false;
  ring->rectTransform()->Stretch();
  Image* dot = ui::CreateImage(aim->transform(), "Dot", {1, 1, 1, 0.95f}, Image::Shape::Ellipse);
  dot->raycastTarget = false;
  PlaceAt(dot->rectTransform(), MIDDLE, {}, {8, 8});
  aim->gameObject()->AddComponent<AimMarker>();
}

// The keys panel (F1) sits on a canvas of its own over the match window, so no counter or list
// covers it; the small hints run along the bottom left while the desktop is used.
void BuildKeysOverlay(Transform* root, DesktopControls* desktop) {
  Text* hint =
      ui::CreateText(root, MatchControls::KEYS_HINT, DesktopControls::HintsText(), 15.0f, {1, 1, 1, 0.9f});
  hint->outlineColor = ui::style::Outline;
  hint->outlineWidth = 2.0f;
  hint->alignment = TextAnchor::LowerLeft;
  hint->wrap = false;
  hint->raycastTarget = false;
  RectTransform* hrt = hint->rectTransform();
  hrt->anchorMin = hrt->anchorMax = BOTTOM_LEFT;
  // With the pivot in the corner as well, the position is the gap to the screen's edges, not the
  // centre as with PlaceAt.
  hrt->pivot = {0, 0};
  hrt->anchoredPosition = {16, 12};
  hrt->sizeDelta = {330, 66};
  GameObject* keysCanvas = ui::CreateCanvas(MatchControls::KEYS_CANVAS,
                                            {MatchControls::REFERENCE_WIDTH, MatchControls::REFERENCE_HEIGHT},
                                            MatchControls::KEYS_SORTING_ORDER);
  keysCanvas->GetComponent<Canvas>()->matchWidthOrHeight = 1.0f;
  Image* panel =
      ui::CreatePanel(keysCanvas->transform(), MatchControls::KEYS_PANEL, {1, 0.95f, 0.82f, 0.96f});
  PlaceAt(panel->rectTransform(), MIDDLE, {}, {800, 660});
  Text* text = ui::CreateText(panel->transform(), "Text", DesktopControls::KeysText(), 21.0f);
  text->alignment = TextAnchor::UpperLeft;
  text->rectTransform()->Stretch();
  // The insets leave the text 740 by 612 units inside the panel of 800 by 660.
  text->rectTransform()->SetOffsetMin({30, 24});
  text->rectTransform()->SetOffsetMax({-30, -24});
  panel->gameObject()->SetActive(false);
  // The desktop controls get the hidden panel, its text and the hint line. Build reads the hint
  // reference back for the touch switch, so this function has to run before that.
  desktop->keysPanel.Reset(panel->gameObject());
  desktop->keysText.Reset(text);
  desktop->keysHint.Reset(hint->gameObject());
}

}  // namespace

// Creates the canvas with everything on it and returns its input controller. The controllers come
// first, because the helpers store widgets in them and capture them in event handlers.
GameInputController* MatchControls::Build() {
  GameObject* canvasGo = ui::CreateCanvas(CANVAS, {REFERENCE_WIDTH, REFERENCE_HEIGHT}, SORTING_ORDER);
  // A phone in landscape is short: the height sets the scale, wider screens get more room between
  // the two thumbs' clusters.
  canvasGo->GetComponent<Canvas>()->matchWidthOrHeight = 1.0f;
  Builder build;  // the controller's creation hook runs once every widget is linked
  Transform* root = canvasGo->transform();
  auto* input = canvasGo->AddComponent<GameInputController>();
  auto* desktop = canvasGo->AddComponent<DesktopControls>();
  desktop->input.Reset(input);
  canvasGo->AddComponent<GamepadControls>()->input.Reset(input);
  // The look area fills the whole canvas, so it is created before the other widgets, which then
  // lie over it and get their own presses.
  BuildLookArea(root, input, desktop);
  // What hangs under this group can be switched off in one go: the stick, FIRE, the action buttons
  // and the top bar. The vehicle buttons and groups, the aim marker and the key hints hang on the
  // root and are not affected by it.
  RectTransform* touch = ui::CreateRect(root, TOUCH_CONTROLS);
  touch->Stretch();
  input->myJoystick.Reset(BuildJoystick(touch->transform()));
  BuildShootButton(touch->transform(), input);
  BuildActionButtons(touch->transform(), input);
  BuildTopBar(touch->transform(), input);
  BuildVehicleButtons(root, input);
  BuildCarControls(root);
  BuildFlightControls(root);
  BuildHorseControls(root);
  BuildAimMarker(root);
  BuildKeysOverlay(root, desktop);
  auto* kind = canvasGo->AddComponent<TouchControlsSwitch>();
  kind->touchControls.Reset(touch->gameObject());
  kind->keyHints.Reset(desktop->keysHint.get());
  // A headless device doesn't follow the kind of input in use.
  kind->followInputKind = !Device::Current().options().headless;
  return input;
}

// Without a built set of controls the search finds nothing and the call has no effect.
void MatchControls::ShowEnterCarBtn(bool show) {
  if (auto* b = ui::Find<Button>(ENTER_CAR)) b->gameObject()->SetActive(show);
}

// Swaps the controls when our character gets in or out. Calls are meant to come in pairs, since
// each entry starts a new list of what was hidden. For an unarmed car the stick, FIRE and the
// other listed controls go off and the car group comes on; for an armed helicopter the stick and
// FIRE stay.
void MatchControls::ShowDrivingControls(bool driving, VehicleType type, bool armed) {
  auto& hidden = Device::Current().Get<HiddenOnFootControls>().list;
  bool flying = driving && (type == VehicleType::Heli || type == VehicleType::Plane);
  if (driving) {
    hidden.clear();
    for (const char* name :
         {JOYSTICK, SHOOT, JUMP, JET, RELOAD, GRENADE, SMOKE, MOLOTOV, ZOOM, CAMERA_TYPE, VIEW_MODE, AIM}) {
      if (flying && std::string(name) == JOYSTICK) continue;  // the stick flies the aircraft
      if (armed && std::string(name) == SHOOT) continue;      // FIRE works the mounted gun
      // A control that is already hidden is not recorded, so getting out doesn't reveal it: a zoom
      // button that was off before the ride is still off after it.
      if (auto* rt = ui::Find<RectTransform>(name); rt && rt->gameObject()->activeSelf()) {
        rt->gameObject()->SetActive(false);
        hidden.emplace_back(rt->gameObject());
      }
    }
  } else {
    for (Ref<GameObject>& go : hidden)
      if (go) go->SetActive(true);
    hidden.clear();
  }
  bool car = type == VehicleType::Car || type == VehicleType::Moto;
  // Each group is set on every call, shown or not, so a group left from an earlier vehicle goes
  // off without a step of its own.
  if (auto* rt = ui::Find<RectTransform>(CAR_CONTROLS)) rt->gameObject()->SetActive(driving && car);
  if (auto* rt = ui::Find<RectTransform>(FLIGHT_CONTROLS)) rt->gameObject()->SetActive(flying);
  if (auto* rt = ui::Find<RectTransform>(HORSE_CONTROLS))
    rt->gameObject()->SetActive(driving && type == VehicleType::Horse);
  // This is called on foot and in ground vehicles too, with flying false, so the stick doesn't
  // stay with an aircraft after the flight.
  if (auto* joystick = ui::Find<JoystickController>(JOYSTICK)) FlightStick::Take(joystick, flying);
  if (auto* hint = ui::Find<Text>(KEYS_HINT))
    hint->text = driving ? DesktopControls::HintsText(type) : DesktopControls::HintsText();
  // In an armed vehicle the loop above passed over FIRE, so its shown state is still the on-foot
  // one when it is saved here.
  PlaceShootButton(driving && armed, Device::Current().Get<HiddenOnFootControls>());
  ShowLeaveCarBtn(driving);
  // Getting out doesn't bring the get-in button back; that is left to ShowEnterCarBtn.
  if (driving) ShowEnterCarBtn(false);
}

void MatchControls::ShowLeaveCarBtn(bool show) {
  if (auto* b = ui::Find<Button>(LEAVE_CAR)) b->gameObject()->SetActive(show);
}

}  // namespace bf
