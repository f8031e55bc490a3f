// Multicast events. A subscription can name an owner; it detaches by itself once the owner is
// destroyed, and can be dropped explicitly through its id. Safe to subscribe, unsubscribe or
// invoke from inside a handler.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/object.h"

namespace bf {

using SubscriptionId = uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  SubscriptionId Subscribe(Handler fn) { return Add(std::move(fn), nullptr); }
  // Detaches automatically when `owner` dies.
  SubscriptionId Subscribe(const Object* owner, Handler fn) { return Add(std::move(fn), owner); }
  void Unsubscribe(SubscriptionId id) {
    for (auto& s : subs_)
      if (s.id == id) s.removed = true;
  }
  // Drops every subscription made for `owner`.
  void UnsubscribeOwner(const Object* owner) {
    for (auto& s : subs_)
      if (s.owner == owner) s.removed = true;
  }
  void Clear() { subs_.clear(); }
  size_t Count() const {
    size_t n = 0;
    for (auto& s : subs_) n += Live(s) ? 1 : 0;
    return n;
  }

  void Invoke(Args... args) {
    ++depth_;
    // Subscriptions added during the call are not invoked this time.
    size_t count = subs_.size();
    for (size_t i = 0; i < count; ++i) {
      if (!Live(subs_[i])) continue;
      Handler fn = subs_[i].fn;  // the handler may unsubscribe itself
      fn(args...);
    }
    if (--depth_ == 0) Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Sub {
    SubscriptionId id;
    Handler fn;
    const Object* owner;
    std::weak_ptr<bool> ownerAlive;
    bool removed = false;
  };

  static bool Live(const Sub& s) {
    if (s.removed) return false;
    if (!s.owner) return true;
    auto t = s.ownerAlive.lock();
    return t && *t;
  }
  SubscriptionId Add(Handler fn, const Object* owner) {
    Sub s{++lastId_, std::move(fn), owner,
          owner ? std::weak_ptr<bool>(owner->LifeToken()) : std::weak_ptr<bool>()};
    subs_.push_back(std::move(s));
    return lastId_;
  }
  void Compact() {
    std::erase_if(subs_, [](const Sub& s) { return !Live(s); });
  }

  std::vector<Sub> subs_;
  SubscriptionId lastId_ = 0;
  int depth_ = 0;
};

}  // namespace bf
