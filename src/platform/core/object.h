// Base of every scene object and component: a name, an identity and a life token, so that
// references can ask whether their target still exists instead of dangling.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace bf {

class Object {
 public:
  Object();
  virtual ~Object();
  // A copy is a new object: fresh identity and life token.
  Object(const Object&) : Object() {}
  Object& operator=(const Object&) = delete;

  uint64_t GetInstanceID() const { return instanceId_; }
  // Shared with every Ref to this object; reset when the object dies.
  const std::shared_ptr<bool>& LifeToken() const { return alive_; }
  bool IsAlive() const { return *alive_; }

 protected:
  void MarkDead() { *alive_ = false; }

 private:
  uint64_t instanceId_;
  std::shared_ptr<bool> alive_;
};

// A non-owning reference that turns null when its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  void Reset(T* target = nullptr) {
    ptr_ = target;
    token_ =
        target ? std::weak_ptr<bool>(static_cast<const Object*>(target)->LifeToken()) : std::weak_ptr<bool>();
  }
  T* get() const {
    if (!ptr_) return nullptr;
    auto t = token_.lock();
    return (t && *t) ? ptr_ : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<bool> token_;
};

}  // namespace bf
