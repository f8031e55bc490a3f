/*
 * Passes a component's requests on to its object, its world and the current device's scheduler.
 * Scheduled work is filed under the component's own pointer, so it can be cancelled by owner. The
 * object accessors need an attached component, as gameObject_ is null before that.
 */
#include "platform/core/component.h"

#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace bf {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_->name(); }

bool Component::CompareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyed_;
}

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // Without an object, or once destroyed, only the flag changes and the world is not told.
  if (!gameObject_ || destroyed_) return;
  if (value) {
    // Under an inactive object, enabling just records the flag; activation needs both.
    if (gameObject_->activeInHierarchy()) gameObject_->world()->ActivateComponent(this);
  } else {
    gameObject_->world()->DeactivateComponent(this);
  }
}

SequenceHandle Component::StartSequence(Sequence seq) {
  if (!isActiveAndEnabled()) return {};  // an inactive component cannot run sequences
  return Device::Current().scheduler().Start(this, std::move(seq));
}

void Component::StopSequence(const SequenceHandle& handle) { Device::Current().scheduler().Stop(handle); }

void Component::StopAllSequences() { Device::Current().scheduler().StopAll(this); }

// Unlike StartSequence, this does not require the component to be active.
void Component::Invoke(const std::string& name, float delay, std::function<void()> fn) {
  Device::Current().scheduler().Invoke(this, name, delay, std::move(fn));
}

void Component::InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn) {
  // A rate of zero or less becomes 0.0001 s, so the interval passed on is always positive.
  Device::Current().scheduler().Invoke(this, name, delay, std::move(fn), rate > 0.0f ? rate : 0.0001f);
}

void Component::CancelInvoke(const std::string& name) {
  Device::Current().scheduler().CancelInvoke(this, name);
}

void Component::CancelInvoke() { Device::Current().scheduler().CancelAllInvokes(this); }

bool Component::IsInvoking(const std::string& name) const {
  return Device::Current().scheduler().IsInvoking(this, name);
}

}  // namespace bf
