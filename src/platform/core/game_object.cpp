/*
 * Keeps an object's component list and effective activation in step with its world. A new
 * component is stored first and only then announced. A change of the object's own flag or of its
 * parent recomputes the effective flag, and only a real change travels on to the components and
 * down through the children.
 */
#include "platform/core/game_object.h"

#include "platform/core/component.h"
#include "platform/core/device.h"
#include "platform/core/world.h"

namespace bf {

GameObject::GameObject(World* world, std::string name)
    : world_(world), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
  return Device::Current().world().CreateObject(name, parent);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  // Before the world is told: a hook asking GetComponent must not get a remembered null.
  ForgetFoundComponents();
  world_->OnComponentAttached(raw);
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  RefreshActiveInHierarchy();
}

void GameObject::MarkDontDestroyOnLoad() {
  Transform* root = transform_.root();
  root->gameObject()->dontDestroyOnLoad_ = true;
}

void GameObject::OnParentChanged() { RefreshActiveInHierarchy(); }

void GameObject::RefreshActiveInHierarchy() {
  Transform* parent = transform_.parent();
  bool now = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy());
  if (now == activeInHierarchy_) return;
  // Stored before the hooks run, because the children compute their own state from it.
  activeInHierarchy_ = now;
  // Snapshot: hooks may add components or children.
  std::vector<Component*> comps;
  for (auto& c : components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (now) {
      world_->ActivateComponent(c);
    } else {
      world_->DeactivateComponent(c);
    }
  }
  auto children = transform_.children();
  for (Transform* child : children) child->gameObject()->RefreshActiveInHierarchy();
}

}  // namespace bf
