/*
 * Keeps finished objects inactive and hands them out again. State lives per device in two tables:
 * each pool's list of waiting objects, and a member table by instance id that says which pool an
 * object came from and whether it is waiting. Spawn takes an object from the list or grows the
 * pool, marks it out, places it and then activates it; Recycle walks the same path backwards. The
 * flag and the list must change together, because counting reads the flags while spawning reads
 * the list.
 */
#include "platform/pool/object_pool.h"

#include <unordered_map>
#include <vector>

#include "platform/core/device.h"
#include "platform/core/templates.h"
#include "platform/core/world.h"

namespace bf {
namespace {

// Used as a stack, so the object recycled last is spawned first. Entries may have died while
// waiting; TakeWaiting drops those as it meets them.
struct Pool {
  std::vector<Ref<GameObject>> waiting;
};

struct Member {
  std::string pool;
  Ref<GameObject> object;
  bool waiting = true;
};

// The pools of one device.
struct ObjectPoolState {
  std::unordered_map<std::string, Pool> pools;
  std::unordered_map<uint64_t, Member> members;  // by instance id
};

ObjectPoolState& State() { return Device::Current().Get<ObjectPoolState>(); }

Member* FindMember(const GameObject* go) {
  if (!go) return nullptr;
  auto& members = State().members;
  auto it = members.find(go->GetInstanceID());
  return it == members.end() || !it->second.object ? nullptr : &it->second;
}

// Builds one more object for the pool, inactive, so that its hooks wait for its first spawn.
GameObject* Grow(const std::string& templateName) {
  auto& state = State();
  // Entries of dead objects are swept here, so the table does not keep growing as pooled objects
  // are destroyed from outside.
  std::erase_if(state.members, [](const auto& entry) { return !entry.second.object; });
  GameObject* go = ObjectTemplates::Instantiate(templateName, Vector3::zero(), Quaternion::identity(),
                                                [](GameObject& g) { g.SetActive(false); });
  // The new member is marked waiting but is not in the list yet: CreatePool pushes it there, Spawn
  // marks it out at once.
  if (go) state.members[go->GetInstanceID()] = Member{templateName, go, true};
  return go;
}

// The next live waiting object, or nullptr.
GameObject* TakeWaiting(Pool& pool) {
  while (!pool.waiting.empty()) {
    GameObject* go = pool.waiting.back().get();
    pool.waiting.pop_back();
    if (go && !go->destroyed()) return go;
  }
  return nullptr;
}

int CountMembers(const std::string& templateName, bool waiting) {
  int n = 0;
  for (auto& [id, m] : State().members)
    if (m.pool == templateName && m.object && m.waiting == waiting) ++n;
  return n;
}

GameObject* SpawnFresh(const std::string& templateName, Transform* parent, Vector3 position,
                       Quaternion rotation) {
  return ObjectTemplates::Instantiate(templateName, position, rotation, [parent](GameObject& g) {
    if (parent) g.transform()->SetParent(parent, true);
  });
}

}  // namespace

void ObjectPool::CreatePool(const std::string& templateName, int initialSize) {
  State().pools[templateName];
  // Spawned objects count too: with 12 waiting and 5 out, a request for 30 builds 13. A pool that
  // is already larger is left as it is.
  int have = CountMembers(templateName, true) + CountMembers(templateName, false);
  for (int i = have; i < initialSize; ++i) {
    GameObject* go = Grow(templateName);
    if (!go) return;
    State().pools[templateName].waiting.push_back(go);
  }
}

bool ObjectPool::HasPool(const std::string& templateName) { return State().pools.count(templateName) > 0; }

GameObject* ObjectPool::Spawn(const std::string& templateName) {
  return Spawn(templateName, nullptr, Vector3::zero(), Quaternion::identity());
}

GameObject* ObjectPool::Spawn(const std::string& templateName, Vector3 position, Quaternion rotation) {
  return Spawn(templateName, nullptr, position, rotation);
}

GameObject* ObjectPool::Spawn(const std::string& templateName, Transform* parent, Vector3 position,
                              Quaternion rotation) {
  auto it = State().pools.find(templateName);
  if (it == State().pools.end()) return SpawnFresh(templateName, parent, position, rotation);
  GameObject* go = TakeWaiting(it->second);
  if (!go) go = Grow(templateName);
  if (!go) return nullptr;
  // Marked out before activation; otherwise a hook that recycles the object from within SetActive
  // would find it still waiting and be ignored.
  FindMember(go)->waiting = false;
  go->transform()->SetParent(parent, true);
  go->transform()->SetPositionAndRotation(position, rotation);
  go->SetActive(true);
  return go;
}

void ObjectPool::Recycle(GameObject* go) {
  if (!go || go->destroyed()) return;
  Member* member = FindMember(go);
  if (!member) {
    go->world()->Destroy(go);
    return;
  }
  if (member->waiting) return;
  // Set before the hooks run, so a nested Recycle of the same object returns early instead of
  // listing it twice.
  member->waiting = true;
  std::string pool = member->pool;  // hooks below may grow the member table
  go->SetActive(false);
  go->transform()->SetParent(nullptr, true);
  State().pools[pool].waiting.push_back(go);
}

void ObjectPool::RecycleAll(const std::string& templateName) {
  // Collected first, since the hooks run by Recycle may change the member table during the loop.
  std::vector<Ref<GameObject>> out;
  for (auto& [id, m] : State().members)
    if (m.pool == templateName && m.object && !m.waiting) out.push_back(m.object);
  for (auto& ref : out) Recycle(ref.get());
}

bool ObjectPool::IsPooled(const GameObject* go) { return FindMember(go) != nullptr; }

bool ObjectPool::IsSpawned(const GameObject* go) {
  const Member* m = FindMember(go);
  return m && !m->waiting;
}

int ObjectPool::CountWaiting(const std::string& templateName) { return CountMembers(templateName, true); }

int ObjectPool::CountSpawned(const std::string& templateName) { return CountMembers(templateName, false); }

void ObjectPool::DestroyWaiting(const std::string& templateName) {
  auto it = State().pools.find(templateName);
  if (it == State().pools.end()) return;
  for (auto& ref : it->second.waiting) {
    GameObject* go = ref.get();
    if (!go) continue;
    // The member goes first, so the object no longer counts as pooled. The emptied pool stays
    // registered and grows again on the next Spawn.
    State().members.erase(go->GetInstanceID());
    go->world()->Destroy(go);
  }
  it->second.waiting.clear();
}

}  // namespace bf
