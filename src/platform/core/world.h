// Every scene object of one device, in creation order, and the lifecycle that drives their
// components: awake and enable, start before the first frame hook, deferred destroy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace bf {

class Device;

class World {
 public:
  explicit World(Device* device) : device_(device) {}
  ~World();
  Device* device() const { return device_; }

  GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
  // Destroyed at the end of the frame, or after `delay` seconds.
  void Destroy(GameObject* go, float delay = 0.0f);
  void Destroy(Component* c, float delay = 0.0f);
  // Destroys now; only for teardown and scene changes.
  void DestroyImmediate(GameObject* go);

  GameObject* Find(const std::string& name) const;
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c); t && Visible(c, includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c); t && Visible(c, includeInactive)) out.push_back(t);
    return out;
  }
  std::vector<GameObject*> RootObjects() const;
  size_t ObjectCount() const { return objects_.size() - objectHoles_; }
  size_t ComponentCount() const { return components_.size() - componentHoles_; }

  // While building (scene load, template instantiation), Awake and OnEnable wait until the
  // whole hierarchy exists, then run in creation order.
  void BeginBuild() { ++building_; }
  void EndBuild();
  // BeginBuild for the lifetime of the scope, on the current device's world.
  class BuildScope {
   public:
    BuildScope();
    ~BuildScope() { world_.EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    World& world_;
  };

  // Main-loop phases.
  void RunPendingStarts();
  void FixedUpdate();
  void Update();
  void LateUpdate();
  void EndOfFrame();
  // Scene change: destroys every root object not marked to survive.
  void DestroySceneObjects();
  void DestroyAll();

  // Called by GameObject and Component.
  void OnComponentAttached(Component* c);
  void ActivateComponent(Component* c);
  void DeactivateComponent(Component* c);

 private:
  static bool Visible(const Component* c, bool includeInactive) {
    if (c->pendingDestroy_) return false;
    return includeInactive || c->isActiveAndEnabled();
  }
  void CollectForDestroy(GameObject* go, std::vector<GameObject*>& out);
  // A step list holds only the components that run that hook now (started, enabled, alive),
  // in attach order, so a frame touches no sleeping component.
  struct Stepper {
    uint64_t order;
    Component* component;
  };
  using StepList = std::vector<Stepper>;
  // Puts `c` on or takes it off the step lists, as its state now says.
  void UpdateStepping(Component* c);
  static StepList::iterator StepperAt(StepList& list, uint64_t order);
  void Enlist(StepList& list, Component* c);
  void Delist(StepList& list, Component* c);
  // Calls `hook` on the components of `list`; those whose default hook ran (they do not
  // override it) leave the list.
  template <class Hook>
  void RunStep(StepList& list, unsigned step, Hook hook);
  void DestroyNow(const std::vector<GameObject*>& gos, const std::vector<Component*>& comps);
  void CloseHoles();

  Device* device_;
  // In creation order; a destroyed entry is a hole (null, which the typed lookups cast past)
  // until CloseHoles.
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  size_t objectHoles_ = 0, componentHoles_ = 0;
  StepList fixedSteppers_, frameSteppers_, lateSteppers_;
  // The list being run and the position of its loop, kept right when hooks change the list.
  StepList* running_ = nullptr;
  std::ptrdiff_t runningAt_ = 0;
  Component* runningHook_ = nullptr;  // whose hook runs now
  uint64_t nextAttachOrder_ = 0;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> pendingActivation_;
  std::vector<GameObject*> destroyObjects_;
  std::vector<Component*> destroyComponents_;
  int building_ = 0;
};

}  // namespace bf
