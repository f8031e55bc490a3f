/*
 * Owns the scene objects and drives their components from attachment to deletion. A component
 * attached to an active object is woken and enabled at once, or when the outermost build ends.
 * Enabling queues it for Start, and once started it joins the step lists. Deferred destroys wait
 * in two queues that EndOfFrame empties through DestroyNow, which immediate and bulk destroys
 * share. Hooks can change the lists being walked, so these loops use moved-out queues or a
 * position that Enlist and Delist correct.
 */
#include "platform/core/world.h"

#include <algorithm>

#include "platform/core/device.h"

namespace bf {

// Done explicitly so that OnDisable and OnDestroy run while the lists they touch still exist.
World::~World() { DestroyAll(); }

// Holds on to the world found here, so the closing EndBuild reaches the same one even if the
// current device changes.
World::BuildScope::BuildScope() : world_(Device::Current().world()) { world_.BeginBuild(); }

GameObject* World::CreateObject(const std::string& name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(this, name));
  GameObject* go = objects_.back().get();
  go->worldIndex_ = objects_.size() - 1;
  // Keeps the local pose, so the new object is placed relative to its parent.
  if (parent) go->transform()->SetParent(parent, false);
  return go;
}

void World::OnComponentAttached(Component* c) {
  components_.push_back(c);
  c->worldIndex_ = components_.size() - 1;
  // Not reused and not renumbered, unlike worldIndex_, so the step lists can sort by it.
  c->attachOrder_ = nextAttachOrder_++;
  if (c->gameObject()->activeInHierarchy()) ActivateComponent(c);
}

void World::ActivateComponent(Component* c) {
  if (c->destroyed_ || c->pendingDestroy_) return;
  if (building_ > 0) {
    pendingActivation_.push_back(c);
    return;
  }
  if (!c->awoken_) {
    // Each flag is set before its hook, so a hook that leads back here does not run twice. Awake
    // comes even to a disabled component.
    c->awoken_ = true;
    c->Awake();
  }
  // Tested after Awake, which may itself have disabled the component or deactivated its object.
  if (c->enabled_ && c->gameObject()->activeInHierarchy() && !c->enabledCalled_ && !c->destroyed_) {
    c->enabledCalled_ = true;
    c->OnEnable();
    if (!c->started_) pendingStart_.push_back(c);
    UpdateStepping(c);
  }
}

void World::DeactivateComponent(Component* c) {
  // Comes before the early return: a component still waiting for a build to end was not enabled
  // yet, but must leave the queue.
  std::erase(pendingActivation_, c);
  if (!c->enabledCalled_) return;
  c->enabledCalled_ = false;
  UpdateStepping(c);
  c->OnDisable();
  device_->scheduler().StopAll(c);
}

void World::EndBuild() {
  // Builds nest, and only the outermost end activates anything.
  if (--building_ > 0) return;
  // Moved out because the hooks may open a build of their own and fill the queue again.
  auto pending = std::move(pendingActivation_);
  pendingActivation_.clear();
  for (Component* c : pending)
    if (c->gameObject()->activeInHierarchy()) ActivateComponent(c);
}

void World::Destroy(GameObject* go, float delay) {
  if (!go || go->destroyed_) return;
  if (delay > 0.0f) {
    // Checked when the delay ends, since the object may be gone by then. The second call has no
    // delay and queues it for the end of that frame.
    Ref<GameObject> ref(go);
    device_->scheduler().Invoke(go, "__destroy", delay, [this, ref] {
      if (ref) Destroy(ref.get());
    });
    return;
  }
  destroyObjects_.push_back(go);
}

void World::Destroy(Component* c, float delay) {
  if (!c || c->destroyed_) return;
  if (delay > 0.0f) {
    Ref<Component> ref(c);
    device_->scheduler().Invoke(c->gameObject(), "__destroy", delay, [this, ref] {
      if (ref) Destroy(ref.get());
    });
    return;
  }
  // Hides the component from typed lookups and bars activation at once, though its removal waits
  // for the end of the frame.
  c->pendingDestroy_ = true;
  destroyComponents_.push_back(c);
}

void World::DestroyImmediate(GameObject* go) {
  if (!go || go->destroyed_) return;
  std::vector<GameObject*> gos;
  CollectForDestroy(go, gos);
  DestroyNow(gos, {});
}

void World::CollectForDestroy(GameObject* go, std::vector<GameObject*>& out) {
  // Skips an object already collected, as when a parent and its child were both queued.
  if (go->destroyed_ || std::find(out.begin(), out.end(), go) != out.end()) return;
  out.push_back(go);
  for (Transform* child : go->transform()->children()) CollectForDestroy(child->gameObject(), out);
}

void World::DestroyNow(const std::vector<GameObject*>& gos, const std::vector<Component*>& comps) {
  std::vector<Component*> dying(comps.begin(), comps.end());
  for (GameObject* go : gos)
    for (auto& c : go->components_) dying.push_back(c.get());
  // Hooks first, while every object still exists.
  for (Component* c : dying) {
    if (c->destroyed_) continue;
    // Keeps a hook from activating it again on the way out.
    c->pendingDestroy_ = true;
    DeactivateComponent(c);
  }
  for (Component* c : dying) {
    if (c->destroyed_) continue;
    // OnDestroy pairs with Awake, so a component that never woke does not get it.
    if (c->awoken_) c->OnDestroy();
    c->destroyed_ = true;
    c->gameObject()->ForgetFoundComponents();
    UpdateStepping(c);
    c->MarkDead();
    device_->scheduler().StopAll(c);
    device_->scheduler().CancelAllInvokes(c);
  }
  for (GameObject* go : gos) {
    go->destroyed_ = true;
    go->MarkDead();
    device_->scheduler().CancelAllInvokes(go);
  }
  for (Component* c : dying)
    if (c->worldIndex_ < components_.size() && components_[c->worldIndex_] == c) {
      components_[c->worldIndex_] = nullptr;
      ++componentHoles_;
    }
  // These queues hold plain pointers, so dead components leave before their memory is freed.
  std::erase_if(pendingStart_, [](Component* c) { return c->destroyed_; });
  std::erase_if(pendingActivation_, [](Component* c) { return c->destroyed_; });
  // Free lone components, then whole objects (children before detaching from live parents).
  for (Component* c : comps) {
    GameObject* go = c->gameObject();
    // A destroyed object frees its components along with itself.
    if (go->destroyed_) continue;
    std::erase_if(go->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  }
  for (GameObject* go : gos) {
    Transform* parent = go->transform()->parent();
    // Only a surviving parent has to forget the child; a dying one goes with its list.
    if (parent && !parent->gameObject()->destroyed_) std::erase(parent->children_, go->transform());
  }
  // Freed in creation order, as they were made.
  std::vector<size_t> slots;
  for (GameObject* go : gos)
    if (go->worldIndex_ < objects_.size() && objects_[go->worldIndex_].get() == go)
      slots.push_back(go->worldIndex_);
  std::sort(slots.begin(), slots.end());
  for (size_t slot : slots) objects_[slot].reset();
  objectHoles_ += slots.size();
  CloseHoles();
}

// A destroy leaves holes in the lists rather than sweeping every survivor; once the holes are a
// quarter of a list it is closed up in one pass.
void World::CloseHoles() {
  // With 100 slots, 25 holes are left alone and the 26th closes the list, as 104 > 100. Order is
  // kept, and worldIndex_ has to be renumbered to match.
  if (componentHoles_ * 4 > components_.size()) {
    std::erase(components_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->worldIndex_ = i;
    componentHoles_ = 0;
  }
  if (objectHoles_ * 4 > objects_.size()) {
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->worldIndex_ = i;
    objectHoles_ = 0;
  }
}

void World::EndOfFrame() {
  // Repeats because OnDisable and OnDestroy may queue more, which then go in the same frame.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    std::vector<GameObject*> gos;
    for (GameObject* go : destroyObjects_) CollectForDestroy(go, gos);
    destroyObjects_.clear();
    std::vector<Component*> comps;
    // A component whose object is going too is left to that object.
    for (Component* c : destroyComponents_)
      if (!c->gameObject()->destroyed_ && std::find(gos.begin(), gos.end(), c->gameObject()) == gos.end())
        comps.push_back(c);
    destroyComponents_.clear();
    DestroyNow(gos, comps);
  }
}

void World::DestroySceneObjects() {
  std::vector<GameObject*> gos;
  // Only a root's mark counts; its children go or stay with it.
  for (auto& o : objects_)
    if (o && !o->transform()->parent() && !o->dontDestroyOnLoad_) CollectForDestroy(o.get(), gos);
  DestroyNow(gos, {});
  destroyObjects_.clear();
  std::erase_if(destroyComponents_, [](Component* c) { return c->destroyed_; });
}

void World::DestroyAll() {
  std::vector<GameObject*> gos;
  for (auto& o : objects_)
    if (o && !o->transform()->parent()) CollectForDestroy(o.get(), gos);
  DestroyNow(gos, {});
  destroyObjects_.clear();
  destroyComponents_.clear();
}

GameObject* World::Find(const std::string& name) const {
  for (auto& o : objects_)
    if (o && o->activeInHierarchy() && o->name() == name) return o.get();
  return nullptr;
}

GameObject* World::FindWithTag(const std::string& tag) const {
  for (auto& o : objects_)
    if (o && o->activeInHierarchy() && o->tag() == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o && o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> World::RootObjects() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o && !o->transform()->parent()) out.push_back(o.get());
  return out;
}

void World::RunPendingStarts() {
  // Moved out, so a component enabled by some Start waits for the next call.
  auto pending = std::move(pendingStart_);
  pendingStart_.clear();
  for (Component* c : pending) {
    // Disabling and enabling again before Start queues a component twice; started_ lets only one
    // entry through.
    if (c->destroyed_ || c->started_) continue;
    if (!c->enabledCalled_) continue;  // re-queued when enabled again
    c->started_ = true;
    UpdateStepping(c);
    c->Start();
  }
}

void World::UpdateStepping(Component* c) {
  bool stepping = c->started_ && c->enabledCalled_ && !c->destroyed_;
  if (stepping == c->stepping_) return;
  c->stepping_ = stepping;
  struct Step {
    StepList& list;
    unsigned bit;
  };
  for (Step s : {Step{fixedSteppers_, Component::FIXED_STEP}, Step{frameSteppers_, Component::FRAME_STEP},
                 Step{lateSteppers_, Component::LATE_STEP}}) {
    // Tried on all three lists whatever steps_ says, as Delist ignores a component that is not
    // there.
    if (!stepping)
      Delist(s.list, c);
    else if (c->steps_ & s.bit)
      Enlist(s.list, c);
  }
}

World::StepList::iterator World::StepperAt(StepList& list, uint64_t order) {
  return std::lower_bound(list.begin(), list.end(), order,
                          [](const Stepper& s, uint64_t o) { return s.order < o; });
}

// A change ahead of the running loop's position moves the position with it: a component put
// on the list behind the loop (or back while its own hook runs) waits for the next step, as it
// would have been passed over.
void World::Enlist(StepList& list, Component* c) {
  auto at = StepperAt(list, c->attachOrder_);
  std::ptrdiff_t index = at - list.begin();
  list.insert(at, Stepper{c->attachOrder_, c});
  // With the loop at 2, an insert at 1 moves the running entry to 3, and the position follows. If
  // the running hook disables and re-enables its own component, Delist sets the position to 1 and
  // the insert at 2 restores it, so the hook is not called twice.
  if (&list == running_ && (index <= runningAt_ || c == runningHook_)) ++runningAt_;
}

void World::Delist(StepList& list, Component* c) {
  auto at = StepperAt(list, c->attachOrder_);
  if (at == list.end() || at->component != c) return;
  std::ptrdiff_t index = at - list.begin();
  list.erase(at);
  // Removing entry 0 while it runs leaves -1, which the loop's increment brings back to 0, the
  // entry that moved up. The position is signed for this reason.
  if (&list == running_ && index <= runningAt_) --runningAt_;
}

template <class Hook>
void World::RunStep(StepList& list, unsigned step, Hook hook) {
  running_ = &list;
  // The size is read each turn, so a component enlisted past the position still runs in this step.
  for (runningAt_ = 0; runningAt_ < static_cast<std::ptrdiff_t>(list.size()); ++runningAt_) {
    Component* c = runningHook_ = list[runningAt_].component;
    hook(c);
    runningHook_ = nullptr;
    // Still in place (not taken off by its own hook) and its default hook ran: it leaves.
    bool inPlace = runningAt_ >= 0 && list[runningAt_].component == c;
    // Erases the current entry and steps back, so the increment lands on the one that took its
    // place.
    if (inPlace && !(c->steps_ & step)) list.erase(list.begin() + runningAt_--);
  }
  running_ = nullptr;
}

void World::FixedUpdate() {
  // The list and the bit must name the same phase, since RunStep uses the bit to decide who leaves
  // the list.
  RunStep(fixedSteppers_, Component::FIXED_STEP, [](Component* c) { c->FixedUpdate(); });
}

void World::Update() {
  RunStep(frameSteppers_, Component::FRAME_STEP, [](Component* c) { c->Update(); });
}

void World::LateUpdate() {
  RunStep(lateSteppers_, Component::LATE_STEP, [](Component* c) { c->LateUpdate(); });
}

}  // namespace bf
