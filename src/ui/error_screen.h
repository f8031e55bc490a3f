// A full-screen notice that something stopped the game: a title, the reason in plain words and
// up to two buttons (Retry, and another way out such as the menu). Any scene can put one up —
// the boot screen when the game cannot start, a match when the connection is lost.
#pragma once

#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class Button;
class GameObject;
class Text;

class ErrorScreen : public Component {
 public:
  struct Notice {
    std::string title;
    std::string reason;
    std::string retryLabel;  // empty: no Retry button
    std::function<void()> onRetry;
    std::string otherLabel;  // empty: no second button
    std::function<void()> onOther;
  };

  // A new error screen (hidden) on its own canvas above everything else in the scene.
  static ErrorScreen* Build(const std::string& name = "ErrorScreen");

  Ref<GameObject> window;
  Ref<Text> title, reason;
  Ref<Button> retryButton, otherButton;

  void Show(Notice notice);
  void Hide();
  bool shown() const;

 private:
  Notice notice_;
};

}  // namespace bf
