/*
 * A change of state goes through Toggle::Set, which lets the group switch the others off before it
 * tells its own listeners. The group holds plain pointers, so SetGroup and OnDestroy must keep its
 * list matching the living toggles.
 */
#include "platform/ui/toggle.h"

#include <algorithm>

namespace bf {

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles_)
    if (t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* on) {
  for (Toggle* t : toggles_)
    if (t != on) t->SetIsOn(false);
}

void ToggleGroup::Register(Toggle* t) {
  if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) { std::erase(toggles_, t); }

void Toggle::SetGroup(ToggleGroup* g) {
  if (group) group->Unregister(this);
  group.Reset(g);
  if (g) {
    g->Register(this);
    if (isOn_) g->NotifyToggleOn(this);
  }
}

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  // In a group that needs one toggle on, the last one cannot be switched off.
  if (!on && group && !group->allowSwitchOff && group->ActiveToggles().size() == 1 && notify) return;
  // Must come before the group is told: with two toggles on, the old one is no longer the last and
  // may go off.
  isOn_ = on;
  if (on && group) group->NotifyToggleOn(this);
  if (graphic) graphic->SetEnabled(on);
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::LateUpdate() {
  Selectable::LateUpdate();
  // Catches a check mark that was assigned or switched after the last change of state.
  if (graphic && graphic->enabled() != isOn_) graphic->SetEnabled(isOn_);
}

void Toggle::OnDestroy() {
  if (group) group->Unregister(this);
}

}  // namespace bf
