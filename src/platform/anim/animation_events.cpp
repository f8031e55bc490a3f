/*
 * Keeps handler lists by operation name on an object and delivers clip events to them.
 * SendAnimationEvent finds the receiver on the target and Dispatch runs its handlers; with no
 * receiver or no handler, the event ends in a warning instead.
 */
#include "platform/anim/animation_events.h"

#include <set>
#include <utility>

#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace bf {

AnimationEvents& AnimationEvents::Of(GameObject* go) {
  // All callers for one object share a receiver, as an existing one is reused. The object must not
  // be null.
  if (auto* existing = go->GetComponent<AnimationEvents>()) return *existing;
  return *go->AddComponent<AnimationEvents>();
}

void AnimationEvents::On(const std::string& functionName, const Object* owner, Handler fn) {
  handlers_[functionName].Subscribe(owner, std::move(fn));
}

void AnimationEvents::On(const std::string& functionName, const Object* owner, std::function<void()> fn) {
  On(functionName, owner, Handler([fn = std::move(fn)](const AnimationEvent&) { fn(); }));
}

void AnimationEvents::Off(const Object* owner) {
  for (auto& [name, event] : handlers_) event.UnsubscribeOwner(owner);
}

bool AnimationEvents::Has(const std::string& functionName) const {
  auto it = handlers_.find(functionName);
  // Off leaves the name in the map with its list emptied, so finding the name is not enough.
  return it != handlers_.end() && it->second.Count() > 0;
}

bool AnimationEvents::Dispatch(const AnimationEvent& event) {
  if (!Has(event.functionName)) return false;
  handlers_[event.functionName].Invoke(event);
  return true;
}

namespace {
// Operations already reported as unhandled, per device.
struct UnhandledAnimationEvents {
  std::set<std::pair<uint64_t, std::string>> reported;
};
}  // namespace

void SendAnimationEvent(GameObject* target, const AnimationEvent& event) {
  if (!target) return;
  auto* receiver = target->GetComponent<AnimationEvents>();
  if (receiver && receiver->Dispatch(event)) return;
  auto& reported = Device::Current().Get<UnhandledAnimationEvents>().reported;
  // emplace reports success only for a new pair of object and operation, which limits the warning
  // to the first time.
  if (reported.emplace(target->GetInstanceID(), event.functionName).second)
    Log::Warn("animation event '" + event.functionName + "' on '" + target->name() + "' has no receiver");
}

}  // namespace bf
