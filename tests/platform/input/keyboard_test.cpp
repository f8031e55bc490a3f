/*
 * Types into the on-screen keyboard through injected text and key events and checks the text it
 * collects. Each entry takes effect on a Tick, and Return or Escape closes the keyboard. The last
 * test checks the UTF-8 decoder by itself, without a device.
 */
#include <gtest/gtest.h>

#include "platform/core/device.h"
#include "platform/input/input.h"
#include "platform/input/touch_screen_keyboard.h"
#include "platform/input/utf8.h"

namespace bf {
namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  void Type(const std::string& s) {
    InputInjector::Text(s);
    device.Tick();
  }
  Device device;
  Device::Scope scope{device};
};

TEST_F(KeyboardTest, CollectsTypedTextUntilReturn) {
  auto* k = TouchScreenKeyboard::Open("Hi");
  EXPECT_TRUE(TouchScreenKeyboard::visible());
  Type(" there");
  EXPECT_EQ(k->text, "Hi there");
  InputInjector::KeyDown(KeyCode::Backspace);
  device.Tick();
  EXPECT_EQ(k->text, "Hi ther");
  InputInjector::KeyDown(KeyCode::Return);
  device.Tick();
  EXPECT_TRUE(k->done());
  EXPECT_FALSE(TouchScreenKeyboard::visible());
  Type("ignored");
  // Once done, the keyboard keeps its text and takes no more input.
  EXPECT_EQ(k->text, "Hi ther");
}

TEST_F(KeyboardTest, LimitCountsLettersNotBytes) {
  auto* k = TouchScreenKeyboard::Open("", TouchScreenKeyboardType::Default, false, false, false, "", 5);
  Type("Привет!");
  // Each of these letters takes two bytes, so the limit of 5 keeps ten bytes. Backspace then
  // removes a whole letter, not one byte.
  EXPECT_EQ(k->text, "Приве");
  InputInjector::KeyDown(KeyCode::Backspace);
  device.Tick();
  EXPECT_EQ(k->text, "Прив");
  EXPECT_EQ(utf8::CodePointCount(k->text), 4u);
}

TEST_F(KeyboardTest, OpeningCutsALongTextAndNumberPadTakesDigits) {
  auto* k =
      TouchScreenKeyboard::Open("123456", TouchScreenKeyboardType::NumberPad, false, false, false, "", 4);
  EXPECT_EQ(k->text, "1234");
  k = TouchScreenKeyboard::Open("", TouchScreenKeyboardType::NumberPad);
  Type("4a2-");
  // Unwanted characters are dropped one by one; the digits around them stay.
  EXPECT_EQ(k->text, "42");
}

TEST_F(KeyboardTest, EscapeCancels) {
  auto* k = TouchScreenKeyboard::Open("x");
  InputInjector::KeyDown(KeyCode::Escape);
  device.Tick();
  EXPECT_TRUE(k->wasCanceled());
  EXPECT_FALSE(k->active);
}

TEST(Utf8, DecodesAndSurvivesBrokenBytes) {
  std::string s = "aЖ\xff";
  size_t i = 0;
  EXPECT_EQ(utf8::Next(s, i), 'a');
  EXPECT_EQ(utf8::Next(s, i), 0x416u);
  // The invalid byte yields the replacement character and moves the index on by one, so a decoding
  // loop still ends.
  EXPECT_EQ(utf8::Next(s, i), 0xFFFDu);
  EXPECT_EQ(i, s.size());
  std::string cut = "\xd0";
  i = 0;
  // A lead byte with nothing after it must not make the decoder read past the end.
  EXPECT_EQ(utf8::Next(cut, i), 0xFFFDu);
}

}  // namespace
}  // namespace bf
