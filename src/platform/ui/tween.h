// Tweens of interface elements and objects: move, scale, fade and colour changes over time
// with easing, delays, loops and completion callbacks. A tween ends quietly (no callback) once
// the object it animates is destroyed.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/device_system.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace bf {

class Graphic;
class CanvasGroup;
class RectTransform;
class GameObject;

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InOutSine,
  InBack,
  OutBack,
  OutBounce,
  OutElastic
};
float Evaluate(Ease ease, float t);

struct TweenState;

// A handle; copies refer to the same tween. An empty handle is inactive.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenState> s) : state_(std::move(s)) {}
  Tween& SetEase(Ease e);
  Tween& SetDelay(float seconds);
  // -1 loops for ever; yoyo plays every other loop backwards.
  Tween& SetLoops(int loops, bool yoyo = false);
  Tween& SetIgnoreTimeScale(bool ignore);
  Tween& OnComplete(std::function<void()> fn);
  bool IsActive() const;
  float progress() const;
  // Stops; with `complete` it jumps to the end and runs the completion callback.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }

 private:
  std::shared_ptr<TweenState> state_;
};

class Tweens {
 public:
  // A float from `from` to `to`, given to `setter` every frame while `owner` lives.
  static Tween Value(const Object* owner, float from, float to, float duration,
                     std::function<void(float)> setter);
  static Tween AnchorPos(RectTransform* rt, Vector2 to, float duration);
  static Tween Move(GameObject* go, Vector3 to, float duration);  // world position
  static Tween LocalMove(GameObject* go, Vector3 to, float duration);
  static Tween Scale(GameObject* go, Vector3 to, float duration);
  static Tween Fade(Graphic* g, float alpha, float duration);
  static Tween Fade(CanvasGroup* g, float alpha, float duration);
  static Tween ColorTo(Graphic* g, Color to, float duration);
  // Ends every tween of an object (with `complete`, at their end values).
  static int Kill(const Object* owner, bool complete = false);
  static int ActiveCount();
};

// Steps the device's tweens once a frame (render phase, headless too).
class TweenRunner : public DeviceSystem {
 public:
  static constexpr int PRIORITY = -60;
  int Priority() const override { return PRIORITY; }
  void Render() override;
  void Add(std::shared_ptr<TweenState> s) { tweens_.push_back(std::move(s)); }
  std::vector<std::shared_ptr<TweenState>>& tweens() { return tweens_; }

 private:
  std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace bf
