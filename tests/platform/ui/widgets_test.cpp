/*
 * Drives widgets the way a player does: InputInjector supplies touches, mouse and keys,
 * device.Tick() runs the frame that delivers them, and the checks read widget state or what the
 * subscribed callbacks recorded. Widgets are built first and ticked before their screen positions
 * are taken, and a press and its release go into separate ticks. ui::Tap, ui::TapObject and
 * ui::Drag wrap such sequences into one call. Touch positions are screen pixels from the bottom
 * left.
 */
#include "platform/input/touch_screen_keyboard.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/immediate_gui.h"
#include "ui_fixture.h"

namespace bf {
namespace {

using test::UiFixture;
using WidgetsTest = UiFixture;

struct Counts {
  int click = 0, press = 0, release = 0;
};

Counts Watch(Button* b) {
  auto counts = std::make_shared<Counts>();
  b->onClick.Subscribe([counts] { ++counts->click; });
  b->onPress.Subscribe([counts] { ++counts->press; });
  b->onRelease.Subscribe([counts] { ++counts->release; });
  return {};
}

TEST_F(WidgetsTest, ButtonClicksPressesAndReleasesThroughTouches) {
  Button* b = ui::CreateButton(root, "Play", "Play");
  Counts n;
  b->onClick.Subscribe([&] { ++n.click; });
  b->onPress.Subscribe([&] { ++n.press; });
  b->onRelease.Subscribe([&] { ++n.release; });
  device.Tick();
  Vector2 c = ui::ScreenCenter(b->gameObject());

  // Holding the finger brings the press alone; the click waits until the finger lifts over the
  // button.
  InputInjector::TouchDown(1, c);
  device.Tick();
  EXPECT_EQ(n.press, 1);
  EXPECT_TRUE(b->isPressed());
  EXPECT_EQ(n.click, 0);
  InputInjector::TouchUp(1);
  device.Tick();
  EXPECT_EQ(n.release, 1);
  EXPECT_EQ(n.click, 1);

  // Released away from the button: a release but no click.
  InputInjector::TouchDown(1, c);
  device.Tick();
  // The finger leaves the button, but the button that took the press still gets the release.
  InputInjector::TouchMove(1, {5, 5});
  device.Tick();
  InputInjector::TouchUp(1);
  device.Tick();
  EXPECT_EQ(n.release, 2);
  EXPECT_EQ(n.click, 1);

  b->interactable = false;
  ui::Tap(device, c);
  // Still the two presses from the touches above: a button that is not interactable takes no new
  // one.
  EXPECT_EQ(n.press, 2);
  EXPECT_EQ(n.click, 1);
  b->Click();  // from code: also refused
  EXPECT_EQ(n.click, 1);
  b->interactable = true;
  b->Click();
  EXPECT_EQ(n.click, 2);
  (void)Watch;
}

TEST_F(WidgetsTest, MouseIsFingerZeroAndSeveralFingersHoldSeveralButtons) {
  Button* jump = ui::CreateButton(root, "Jump", "Jump");
  // Moves the buttons 300 to either side, as both would otherwise lie at the centre and the later
  // one would cover the earlier.
  jump->GetComponent<RectTransform>()->anchoredPosition = {-300, 0};
  Button* fire = ui::CreateButton(root, "Fire", "Fire");
  fire->GetComponent<RectTransform>()->anchoredPosition = {300, 0};
  int clicks = 0;
  jump->onClick.Subscribe([&] { ++clicks; });
  device.Tick();
  // Both fingers go down in the same frame. The id ties each later lift to its own button, so
  // lifting 2 leaves the jump button held.
  InputInjector::TouchDown(1, ui::ScreenCenter(jump->gameObject()));
  InputInjector::TouchDown(2, ui::ScreenCenter(fire->gameObject()));
  device.Tick();
  EXPECT_TRUE(jump->isPressed());
  EXPECT_TRUE(fire->isPressed());
  InputInjector::TouchUp(2);
  device.Tick();
  EXPECT_TRUE(jump->isPressed());
  EXPECT_FALSE(fire->isPressed());
  InputInjector::TouchUp(1);
  device.Tick();
  EXPECT_EQ(clicks, 1);

  // The pointer is placed before the button goes down, since the press lands wherever the mouse
  // is. The same click callback then counts a second click.
  InputInjector::MouseMove(ui::ScreenCenter(jump->gameObject()));
  InputInjector::MouseButton(0, true);
  device.Tick();
  InputInjector::MouseButton(0, false);
  device.Tick();
  EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetsTest, TogglesSwitchAndGroupsKeepOneOn) {
  Toggle* a = ui::CreateToggle(root, "A", "Sound", false);
  Toggle* b = ui::CreateToggle(root, "B", "Music", false);
  // Keeps the second toggle from covering the first, which would take the taps meant for it.
  b->GetComponent<RectTransform>()->anchoredPosition = {0, -100};
  std::vector<bool> seen;
  a->onValueChanged.Subscribe([&](bool v) { seen.push_back(v); });
  ui::TapObject(device, a->gameObject());
  EXPECT_TRUE(a->isOn());
  EXPECT_TRUE(ui::Find<Image>("Checkmark")->enabled());
  ui::TapObject(device, a->gameObject());
  EXPECT_FALSE(a->isOn());
  // One report for each change, in order, and none besides.
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));

  auto* group = canvas->AddComponent<ToggleGroup>();
  a->SetGroup(group);
  b->SetGroup(group);
  // The group rule also holds for changes from code: switching the second on switches the first
  // off.
  a->SetIsOn(true);
  b->SetIsOn(true);
  EXPECT_FALSE(a->isOn());
  b->SetIsOn(false);  // the last one on stays on
  EXPECT_TRUE(b->isOn());
}

TEST_F(WidgetsTest, SliderFollowsPressAndDragAndMovesItsFill) {
  Slider* s = ui::CreateSlider(root, "Volume", 0, 10, 0);
  s->wholeNumbers = true;
  std::vector<float> values;
  s->onValueChanged.Subscribe([&](float v) { values.push_back(v); });
  device.Tick();
  Rect r = ui::ScreenRect(s->gameObject());
  // Pressing at 3/4 of the track sets 7.5 -> 8; dragging to the far left end gives 0.
  ui::Drag(device, {r.x + r.width * 0.75f, r.center().y}, {r.x - 50, r.center().y}, 4);
  ASSERT_FALSE(values.empty());
  // Looks at the first value reported, the one from the press; the drag may add values in between
  // before it reaches 0.
  EXPECT_EQ(values.front(), 8.0f);
  EXPECT_EQ(s->value(), 0.0f);
  s->SetValue(5);
  device.Tick();
  // 5 out of 0 to 10 is half way. The fill's right anchor and the handle's left anchor both carry
  // that fraction, so they follow the track at whatever width it has.
  EXPECT_NEAR(s->fillRect->anchorMax.x, 0.5f, 1e-5);
  EXPECT_NEAR(s->handleRect->anchorMin.x, 0.5f, 1e-5);
  s->SetValue(42);
  EXPECT_EQ(s->value(), 10.0f);
}

TEST_F(WidgetsTest, DragAreaReportsBeginDragAndEnd) {
  // A look area and a joystick area side by side, each driven by its own finger.
  Image* look = ui::CreateImage(root, "LookArea", Color::clear());
  look->rectTransform()->anchorMin = {0.5f, 0};
  look->rectTransform()->anchorMax = {1, 1};
  // With no size added to the anchors, the look area is exactly the right half of the screen, from
  // x = 640; the stick area takes the left half in the same way.
  look->rectTransform()->sizeDelta = {};
  Image* stick = ui::CreateImage(root, "JoystickArea", Color::clear());
  stick->rectTransform()->anchorMin = {0, 0};
  stick->rectTransform()->anchorMax = {0.5f, 1};
  stick->rectTransform()->sizeDelta = {};
  auto* lookEvents = look->gameObject()->AddComponent<EventTrigger>();
  auto* stickEvents = stick->gameObject()->AddComponent<EventTrigger>();
  Vector2 dragged;
  int downs = 0, ups = 0, ends = 0;
  lookEvents->onDrag.Subscribe([&](PointerEventData& e) { dragged += e.delta; });
  lookEvents->onEndDrag.Subscribe([&](PointerEventData&) { ++ends; });
  stickEvents->onPointerDown.Subscribe([&](PointerEventData&) { ++downs; });
  stickEvents->onPointerUp.Subscribe([&](PointerEventData&) { ++ups; });
  device.Tick();
  // This finger stays down through the whole look drag below, so two pointers are active at once
  // and neither may disturb the other.
  InputInjector::TouchDown(3, {200, 200});
  device.Tick();
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(stickEvents->pressedCount(), 1);
  ui::Drag(device, {900, 300}, {1000, 340}, 5, 4);
  EXPECT_EQ(ends, 1);
  // Dragging starts past the 10 pixel threshold; the deltas after it add up to the rest.
  EXPECT_GT(dragged.x, 70);
  // The finger travels 100 in x, so a larger sum would mean that some movement was counted twice.
  EXPECT_LE(dragged.x, 100);
  // The end of the look drag must not reach the stick area, whose own finger is still down.
  EXPECT_EQ(ups, 0);
  InputInjector::TouchUp(3);
  device.Tick();
  EXPECT_EQ(ups, 1);
}

TEST_F(WidgetsTest, ScrollViewDragsWithinItsEdges) {
  ScrollRect* list = ui::CreateScrollView(root, "Rooms", ui::ListLayout::Vertical);
  // Without inertia the content stays where the finger leaves it, so the positions read after a
  // drag do not drift.
  list->inertia = false;
  for (int i = 0; i < 20; ++i) {
    Button* row =
        ui::CreateButton(list->content->transform(), "Room" + std::to_string(i), "Room " + std::to_string(i));
    row->GetComponent<RectTransform>()->sizeDelta = {0, 60};
  }
  device.Tick();
  // 1 is the top of the list and 0 the bottom.
  EXPECT_NEAR(list->verticalNormalizedPosition(), 1.0f, 1e-4);
  Rect view = ui::ScreenRect(list->gameObject());
  int clicks = 0;
  ui::Find<Button>("Room0")->onClick.Subscribe([&] { ++clicks; });
  // Dragging up shows later rows, and does not click the row it started on.
  ui::Drag(device, {view.center().x, view.y + 40}, {view.center().x, view.y + 240}, 10);
  EXPECT_EQ(clicks, 0);
  EXPECT_LT(list->verticalNormalizedPosition(), 1.0f);
  EXPECT_GT(list->verticalNormalizedPosition(), 0.0f);
  // Far past the end it stops at the bottom.
  ui::Drag(device, {view.center().x, view.y + 20}, {view.center().x, view.y + 2000}, 10);
  EXPECT_NEAR(list->verticalNormalizedPosition(), 0.0f, 1e-3);
  // Brings the first row back into view, since a row scrolled outside the mask cannot be hit by a
  // tap.
  list->SetVerticalNormalizedPosition(1.0f);
  device.Tick();
  ui::TapObject(device, ui::Find<Button>("Room0")->gameObject());
  EXPECT_EQ(clicks, 1);
  // The pointer must be over the list before the wheel turns. A negative y scrolls towards the
  // end, away from 1.
  InputInjector::MouseMove(view.center());
  InputInjector::MouseWheel({0, -2});
  device.Tick();
  EXPECT_LT(list->verticalNormalizedPosition(), 1.0f);
}

TEST_F(WidgetsTest, InputFieldTypesUpToItsLimitAndEndsOnReturn) {
  InputField* name = ui::CreateInputField(root, "Nickname", "Your name", 8);
  std::vector<std::string> changes, ends;
  name->onValueChanged.Subscribe([&](const std::string& s) { changes.push_back(s); });
  name->onEndEdit.Subscribe([&](const std::string& s) { ends.push_back(s); });
  device.Tick();
  EXPECT_TRUE(ui::Find<Text>("Placeholder")->enabled());
  ui::TapObject(device, name->gameObject());
  // Stops here if the tap gave no focus, as the typing below depends on it.
  ASSERT_TRUE(name->isFocused());
  EXPECT_TRUE(TouchScreenKeyboard::visible());
  // Four letters but eight bytes in UTF-8. The limit of 8 counts letters, so four more fit and
  // "Pupkin!" is cut to "Pupk".
  InputInjector::Text("Вася");
  device.Tick();
  InputInjector::Text("Pupkin!");
  device.Tick();
  EXPECT_EQ(name->text(), "ВасяPupk");
  InputInjector::KeyDown(KeyCode::Backspace);
  device.Tick();
  EXPECT_EQ(name->text(), "ВасяPup");
  InputInjector::KeyDown(KeyCode::Return);
  device.Tick();
  EXPECT_FALSE(name->isFocused());
  // Return ends the edit with exactly one report of the final text and adds no character of its
  // own.
  EXPECT_EQ(ends, (std::vector<std::string>{"ВасяPup"}));
  EXPECT_EQ(changes.back(), "ВасяPup");
  // The placeholder depends on the text being empty, not on focus, so it stays hidden after the
  // edit.
  EXPECT_FALSE(ui::Find<Text>("Placeholder")->enabled());
}

TEST_F(WidgetsTest, InputFieldEndsWhenSomethingElseIsPressedAndChecksNumbers) {
  InputField* age = ui::CreateInputField(root, "Age", "0", 3);
  age->contentType = InputField::ContentType::IntegerNumber;
  Button* ok = ui::CreateButton(root, "Ok", "Ok");
  ok->GetComponent<RectTransform>()->anchoredPosition = {0, -200};
  device.Tick();
  ui::TapObject(device, age->gameObject());
  InputInjector::Text("1a2345");
  device.Tick();
  // The refused letter takes no room under the limit of 3: 1, 2 and 3 are kept, while 4 and 5 come
  // too late.
  EXPECT_EQ(age->text(), "123");
  ui::TapObject(device, ok->gameObject());
  EXPECT_FALSE(age->isFocused());
  // Text set from code passes the same filter, which accepts a leading minus sign and drops the x.
  age->SetText("-77x");
  EXPECT_EQ(age->text(), "-77");
}

TEST_F(WidgetsTest, ImmediateOverlayKeepsItsLabels) {
  struct Hud : OverlayBehaviour {
    int clicks = 0;
    void OnGUI() override {
      GUI::Label({10, 10, 300, 40}, "FPS: 60");
      if (GUI::Button({10, 60, 200, 60}, "Pause")) ++clicks;
    }
  };
  auto* hud = canvas->AddComponent<Hud>();
  device.Tick();
  // Labels are listed in drawing order, and a button's caption counts as one.
  EXPECT_EQ(GUI::Labels(), (std::vector<std::string>{"FPS: 60", "Pause"}));
  // The overlay counts from the top-left; touches from the bottom-left.
  ui::Tap(device, {50, 720 - 90});
  EXPECT_EQ(hud->clicks, 1);
}

TEST_F(WidgetsTest, FingersHeldWhileTheirWidgetsAreDestroyedMoveAndLiftSafely) {
  // A scene change takes the controls away under held fingers: one on a stick area being
  // dragged, one on a button. Moving and lifting them afterwards reaches nothing that is gone.
  Image* stick = ui::CreateImage(root, "JoystickArea", Color::clear());
  stick->rectTransform()->anchorMin = {0, 0};
  stick->rectTransform()->anchorMax = {0.5f, 1};
  stick->rectTransform()->sizeDelta = {};
  auto* events = stick->gameObject()->AddComponent<EventTrigger>();
  int drags = 0;
  events->onDrag.Subscribe([&](PointerEventData&) { ++drags; });
  Button* fire = ui::CreateButton(root, "Fire", "Fire");
  fire->GetComponent<RectTransform>()->anchoredPosition = {400, 0};
  device.Tick();
  InputInjector::TouchDown(1, {200, 200});
  InputInjector::TouchDown(2, ui::ScreenCenter(fire->gameObject()));
  device.Tick();
  // A move of 60 pixels is well past the drag threshold, so the drag is truly under way when the
  // canvas goes.
  InputInjector::TouchMove(1, {260, 200});
  device.Tick();
  ASSERT_GT(drags, 0);

  // Destroying the canvas takes its children along. From here on `canvas`, `root` and the widgets
  // made above must not be used.
  device.world().Destroy(canvas);
  device.Tick();
  // The next scene puts a new widget where the old one was.
  GameObject* next = ui::CreateCanvas("Next");
  Button* other = ui::CreateButton(next->transform(), "Other", "Other");
  int otherClicks = 0;
  other->onClick.Subscribe([&] { ++otherClicks; });
  for (int i = 0; i < 3; ++i) {
    InputInjector::TouchMove(1, {300.0f + 20 * i, 220});
    device.Tick();
  }
  InputInjector::TouchUp(1);
  InputInjector::TouchUp(2);
  device.Tick();
  EXPECT_EQ(otherClicks, 0) << "a press that began elsewhere clicks nothing";
  // A fresh tap must still work, so the old fingers leave no hold on the input behind.
  ui::TapObject(device, other->gameObject());
  EXPECT_EQ(otherClicks, 1);
}

}  // namespace
}  // namespace bf
