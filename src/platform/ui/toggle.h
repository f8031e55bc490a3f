// An on/off switch with a check mark; toggles in a group let one be on at a time.
#pragma once

#include <vector>

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace bf {

class Toggle;

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  std::vector<Toggle*> ActiveToggles() const;
  void NotifyToggleOn(Toggle* t);
  void Register(Toggle* t);
  void Unregister(Toggle* t);

 private:
  std::vector<Toggle*> toggles_;
};

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Ref<Graphic> graphic;  // the check mark, shown while on
  Ref<ToggleGroup> group;
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void SetGroup(ToggleGroup* g);
  void OnPointerClick(PointerEventData& e) override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Set(bool on, bool notify);
  bool isOn_ = false;
};

}  // namespace bf
