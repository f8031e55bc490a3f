// The look of the match screen: sizes, colours and the outlined labels and dark backings that
// keep every counter readable over bright skies, snow, dark forests and neon streets alike.
#pragma once

#include "platform/core/math.h"

namespace bf {
class Image;
class Text;
}  // namespace bf

namespace bf::hud_style {

inline constexpr Color INK = Color::FromRGB(0x10182B);          // outlines and shadows
inline constexpr Color BACKING = {0.06f, 0.09f, 0.17f, 0.62f};  // behind counters
inline constexpr Color HEALTH = Color::FromRGB(0x4CD964);
inline constexpr Color HEALTH_BACK = {0.35f, 0.05f, 0.05f, 0.85f};
inline constexpr Color LEVEL = Color::FromRGB(0xFFC93C);
inline constexpr Color NOTICE_KILL = Color::FromRGB(0xFFD23F);
inline constexpr Color NOTICE_ASSIST = Color::FromRGB(0x8FD3FF);
inline constexpr Color NOTICE_REVENGE = Color::FromRGB(0xFF6B6B);
inline constexpr Color DAMAGE_TEXT = Color::FromRGB(0xFFE14D);
inline constexpr Color DAMAGE_EDGE = {0.92f, 0.1f, 0.1f, 0.85f};
inline constexpr Color AIM_NORMAL = {0.8f, 0.8f, 0.8f, 0.67f};
inline constexpr Color AIM_HIGHLIGHT = {0.8f, 0.0f, 0.0f, 0.67f};
inline constexpr Color QUIET_BUTTON = {0.08f, 0.11f, 0.2f, 1.0f};     // pause, player list: secondary
inline constexpr Color SETTING_BUTTON = {0.49f, 0.34f, 0.76f, 1.0f};  // the pause window's view settings
inline constexpr Color QUIET_ALERT = {0.55f, 0.1f, 0.12f, 1.0f};      // the kick window's button

inline constexpr float CLOCK_FONT = 40.0f;
inline constexpr float COUNTER_FONT = 28.0f;
inline constexpr float CAPTION_FONT = 13.0f;
inline constexpr float SMALL_BUTTON_FONT = 15.0f;
inline constexpr float AMMO_FONT = 40.0f;
inline constexpr float MESSAGE_FONT = 26.0f;
inline constexpr float CHAT_FONT = 19.0f;
inline constexpr float TAG_FONT = 21.0f;
inline constexpr float TAG_OUTLINE = 2.6f;
inline constexpr Color ENEMY_BAR = Color::FromRGB(0xFF4D4D);  // an enemy's health line
inline constexpr float DAMAGE_FONT = 34.0f;
inline constexpr float NOTICE_FONT = 46.0f;
inline constexpr float TAG_BAR_WIDTH = 96.0f;
inline constexpr float TAG_BAR_HEIGHT = 10.0f;

// White bold text with a dark outline and shadow (any colour may be set after).
void Outlined(Text& t, float outline = 2.5f);
// A rounded dark translucent plate that catches no pointers.
void Backing(Image& img, float cornerRadius = 12.0f);

}  // namespace bf::hud_style
