// The named operations that animation events call on an animated object: components register
// handlers by operation name ("ShootEvent", "OnReloadFinished", ...) and the object's animator
// or legacy animation calls them when its clips pass their events.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/anim/animation_clip.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace bf {

class AnimationEvents : public Component {
 public:
  using Handler = std::function<void(const AnimationEvent&)>;

  // The receiver on `go`, added when missing.
  static AnimationEvents& Of(GameObject* go);

  // Registers a handler for an operation; it detaches by itself when `owner` dies.
  void On(const std::string& functionName, const Object* owner, Handler fn);
  void On(const std::string& functionName, const Object* owner, std::function<void()> fn);
  // Drops every handler `owner` registered.
  void Off(const Object* owner);
  bool Has(const std::string& functionName) const;

  // Calls the handlers of the event's operation; false when none is registered.
  bool Dispatch(const AnimationEvent& event);

 private:
  std::map<std::string, Event<const AnimationEvent&>> handlers_;
};

// Calls the operation of a clip event on the animated object; an event nobody handles is
// logged once per object and operation.
void SendAnimationEvent(GameObject* target, const AnimationEvent& event);

}  // namespace bf
