/*
 * Each factory in Tweens builds a shared TweenState from a start reader and a setter, and Start
 * hands it to the current device's TweenRunner. Render advances the states by the frame time, and
 * ApplyAt eases the progress and passes it to the setter. A Tween is a handle on the same state,
 * so its settings can be chained after creation. An owner's life token stops the tween once the
 * owner is gone.
 */
#include "platform/ui/tween.h"

#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace bf {

struct TweenState {
  // Used only for comparison in Tweens::Kill; whether the owner still lives is asked of the token.
  const Object* owner = nullptr;
  std::weak_ptr<bool> alive;
  float duration = 0, delay = 0, elapsed = 0;
  Ease ease = Ease::OutQuad;
  int loops = 1, loopsDone = 0;
  bool yoyo = false, ignoreTimeScale = false, active = true, started = false;
  std::function<void()> begin;  // reads the start value when the tween starts moving
  std::function<void(float)> apply;
  std::function<void()> onComplete;

  bool OwnerAlive() const {
    auto t = alive.lock();
    return t && *t;
  }
  void ApplyAt(float t) {
    // The start value is read at the first step, after any delay, so it includes changes made
    // while waiting.
    if (!started) {
      started = true;
      if (begin) begin();
    }
    // With yoyo, odd passes run from 1 back to 0, easing included.
    bool backwards = yoyo && (loopsDone % 2 == 1);
    float k = Evaluate(ease, backwards ? 1.0f - t : t);
    if (apply) apply(k);
  }
  void Finish(bool runCallback) {
    if (!active) return;
    // Cleared before the callback, so a Kill from inside it does nothing and completion is
    // reported at most once.
    active = false;
    if (runCallback && onComplete) onComplete();
  }
};

// The input is limited to 0..1, but the back and elastic curves return values outside that range,
// which is why the setters interpolate unclamped.
float Evaluate(Ease e, float t) {
  t = Mathf::Clamp01(t);
  // With c3 one above c1, InBack ends at c3 - c1 = 1 and OutBack starts at 1 - c3 + c1 = 0.
  const float c1 = 1.70158f, c3 = c1 + 1.0f;
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InOutSine:
      return -(std::cos(Mathf::PI * t) - 1) / 2;
    case Ease::InBack:
      return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack:
      return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    case Ease::OutBounce: {
      const float n = 7.5625f, d = 2.75f;
      auto arc = [n](float u, float top) { return n * u * u + top; };
      // The four arcs join at height 1: at t = 1 / d the first gives 1, and the second gives 0.25
      // + 0.75. The tests must stay in rising order.
      if (t < 1 / d) return n * t * t;
      if (t < 2 / d) return arc(t - 1.5f / d, 0.75f);
      if (t < 2.5f / d) return arc(t - 2.25f / d, 0.9375f);
      return arc(t - 2.625f / d, 0.984375f);
    }
    case Ease::OutElastic:
      // The formula gives about 1.0005 at t = 1, so the ends are returned exactly.
      if (t == 0 || t == 1) return t;
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * Mathf::PI / 3)) + 1;
  }
  return t;
}

Tween& Tween::SetEase(Ease e) {
  if (state_) state_->ease = e;
  return *this;
}
Tween& Tween::SetDelay(float s) {
  if (state_) state_->delay = std::max(0.0f, s);
  return *this;
}
Tween& Tween::SetLoops(int loops, bool yoyo) {
  // A negative count repeats without end, and 0 is taken as a single pass.
  if (state_) state_->loops = loops == 0 ? 1 : loops, state_->yoyo = yoyo;
  return *this;
}
Tween& Tween::SetIgnoreTimeScale(bool ignore) {
  if (state_) state_->ignoreTimeScale = ignore;
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (state_) state_->onComplete = std::move(fn);
  return *this;
}
bool Tween::IsActive() const { return state_ && state_->active && state_->OwnerAlive(); }
float Tween::progress() const {
  if (!state_) return 0;
  // A killed tween also reports 1, wherever its value stopped. While active, this is the progress
  // of the current pass, before easing.
  if (!state_->active) return 1;
  return state_->duration <= 0 ? 1 : Mathf::Clamp01(state_->elapsed / state_->duration);
}

void Tween::Kill(bool complete) {
  if (!state_ || !state_->active) return;
  if (complete && state_->OwnerAlive()) {
    // Jumps to the last pass so that its direction decides the end value: with two yoyo passes
    // that is the start value again.
    if (state_->yoyo && state_->loops > 0) state_->loopsDone = state_->loops - 1;
    state_->ApplyAt(1.0f);
  }
  // The owner is checked again because the setter that just ran may have destroyed it.
  state_->Finish(complete && state_->OwnerAlive());
}

void TweenRunner::Render() {
  auto& time = Device::Current().time();
  // Tweens added during the loop take their first step at the next Render.
  auto copy = tweens_;  // callbacks may start new tweens
  for (auto& s : copy) {
    if (!s->active) continue;
    if (!s->OwnerAlive()) {
      s->active = false;
      continue;
    }
    float dt = s->ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
    if (s->delay > 0) {
      s->delay -= dt;
      if (s->delay > 0) continue;
      // Time beyond the delay counts towards the tween: with 0.01 s left and a 0.016 s frame,
      // 0.006 s is carried over.
      dt = -s->delay;
      s->delay = 0;
    }
    s->elapsed += dt;
    // A long frame can finish several passes: 0.25 s into three passes of 0.1 s completes two and
    // leaves the third half done. The last pass is left to the code below, and the duration test
    // prevents an endless loop at zero.
    while (s->active && s->duration > 0 && s->elapsed >= s->duration &&
           (s->loops < 0 || s->loopsDone + 1 < s->loops)) {
      s->ApplyAt(1.0f);
      s->elapsed -= s->duration;
      ++s->loopsDone;
    }
    if (s->duration <= 0 || s->elapsed >= s->duration) {
      s->ApplyAt(1.0f);
      s->Finish(true);
    } else {
      s->ApplyAt(s->elapsed / s->duration);
    }
  }
  std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& s) { return !s->active; });
}

namespace {
Tween Start(const Object* owner, float duration, std::function<void()> begin,
            std::function<void(float)> apply) {
  auto s = std::make_shared<TweenState>();
  s->owner = owner;
  s->alive = owner ? std::weak_ptr<bool>(owner->LifeToken()) : std::weak_ptr<bool>();
  s->duration = std::max(0.0f, duration);
  s->begin = std::move(begin);
  s->apply = std::move(apply);
  // Without an owner the tween is never queued, and its handle is inactive from the start.
  if (!owner)
    s->active = false;
  else
    Device::Current().GetOrAddSystem<TweenRunner>().Add(s);
  return Tween(s);
}

// Start and end of a tweened value, read when the tween starts.
template <class T, class Get, class Set, class Lerp>
Tween StartBetween(const Object* owner, T to, float duration, Get get, Set set, Lerp lerp) {
  // Shared between the two functions, as one fills it in and the other reads it at each step. The
  // end value is fixed at creation.
  auto from = std::make_shared<T>();
  return Start(
      owner, duration, [from, get] { *from = get(); },
      [from, to, set, lerp](float k) { set(lerp(*from, to, k)); });
}

Vector3 LerpV3(Vector3 a, Vector3 b, float k) { return Vector3::LerpUnclamped(a, b, k); }
Vector2 LerpV2(Vector2 a, Vector2 b, float k) { return a + (b - a) * k; }
Color LerpColor(Color a, Color b, float k) { return a + (b + a * -1.0f) * k; }
float LerpF(float a, float b, float k) { return Mathf::LerpUnclamped(a, b, k); }
}  // namespace

Tween Tweens::Value(const Object* owner, float from, float to, float duration,
                    std::function<void(float)> setter) {
  return Start(owner, duration, nullptr, [=](float k) { setter(Mathf::LerpUnclamped(from, to, k)); });
}

Tween Tweens::AnchorPos(RectTransform* rt, Vector2 to, float duration) {
  return StartBetween(
      rt, to, duration, [rt] { return rt->anchoredPosition; }, [rt](Vector2 v) { rt->anchoredPosition = v; },
      LerpV2);
}

// The owner is the game object, not its transform, so Tweens::Kill must be given the same object
// to find this tween.
Tween Tweens::Move(GameObject* go, Vector3 to, float duration) {
  Transform* t = go->transform();
  return StartBetween(
      go, to, duration, [t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, LerpV3);
}

Tween Tweens::LocalMove(GameObject* go, Vector3 to, float duration) {
  Transform* t = go->transform();
  return StartBetween(
      go, to, duration, [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
      LerpV3);
}

Tween Tweens::Scale(GameObject* go, Vector3 to, float duration) {
  Transform* t = go->transform();
  return StartBetween(
      go, to, duration, [t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, LerpV3);
}

Tween Tweens::Fade(Graphic* g, float alpha, float duration) {
  return StartBetween(
      g, alpha, duration, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, LerpF);
}

Tween Tweens::Fade(CanvasGroup* g, float alpha, float duration) {
  return StartBetween(
      g, alpha, duration, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, LerpF);
}

// Alpha is part of the colour, so a Fade running on the same graphic writes the same field.
Tween Tweens::ColorTo(Graphic* g, Color to, float duration) {
  return StartBetween(
      g, to, duration, [g] { return g->color; }, [g](Color c) { g->color = c; }, LerpColor);
}

int Tweens::Kill(const Object* owner, bool complete) {
  auto* runner = Device::Current().GetSystem<TweenRunner>();
  if (!runner) return 0;
  int n = 0;
  for (auto& s : runner->tweens())
    if (s->active && s->owner == owner) {
      // This only marks the state inactive; the next Render removes it from the list.
      Tween(s).Kill(complete);
      ++n;
    }
  return n;
}

int Tweens::ActiveCount() {
  auto* runner = Device::Current().GetSystem<TweenRunner>();
  if (!runner) return 0;
  int n = 0;
  // Tweens of dead owners stay listed until Render notices them, so they are left out here.
  for (auto& s : runner->tweens()) n += s->active && s->OwnerAlive() ? 1 : 0;
  return n;
}

}  // namespace bf
