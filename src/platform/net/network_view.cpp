/*
 * Ties an object to the device's NetworkClient, which is looked up anew on each use. Outgoing
 * calls and ownership changes pass through that client once the view has an id from Assign. In the
 * other direction, InvokeRPC matches a received call to handlers by name and arguments, while
 * WriteStream and ReadStream pass one shared stream through the observers in turn. Without a
 * client or a room, the view counts as owned locally.
 */
#include "platform/net/network_view.h"

#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/net/network.h"

namespace bf {

NetworkClient* NetworkView::Client() const {
  Device* d = Device::CurrentOrNull();
  return d ? &d->GetOrAddSystem<NetworkClient>() : nullptr;
}

// A nonzero owner must equal the local actor; with owner 0 only the master client qualifies. A
// room-owned view therefore follows a master change without owner_ being touched.
bool NetworkView::isMine() const {
  NetworkClient* c = Client();
  if (!c || !c->inRoom()) return true;  // offline: everything is ours
  if (owner_ != 0) return owner_ == c->localActor();
  return c->isMasterClient();
}

NetPlayer NetworkView::owner() const {
  NetworkClient* c = Client();
  if (!c) return {};
  int actor = owner_;
  if (actor == 0 && c->room()) actor = c->room()->masterClientId;
  return c->PlayerOf(actor);
}

void NetworkView::Assign(int viewId, int owner, int creator, NetArray data, uint8_t group) {
  // Unregister before viewId_ changes: the client is handed only the view, so it can read only the
  // id the view holds at that moment.
  if (NetworkClient* c = Client(); c && viewId_ > 0) c->UnregisterView(this);
  viewId_ = viewId;
  owner_ = owner;
  creator_ = creator;
  data_ = std::move(data);
  group_ = group;
  if (NetworkClient* c = Client()) c->RegisterView(this);
}

void NetworkView::SetSceneViewID(int id) {
  if (id <= 0 || id >= net::VIEW_ID_BLOCK) {
    Log::Error("network: scene view ids run from 1 to " + std::to_string(net::VIEW_ID_BLOCK - 1));
    return;
  }
  Assign(id, 0, 0, {}, 0);
}

void NetworkView::OnDestroy() {
  if (NetworkClient* c = Client(); c && viewId_ > 0) c->UnregisterView(this);
}

void NetworkView::RPCWithArgs(const std::string& method, RpcTarget target, const NetArray& args) {
  if (viewId_ <= 0) {
    Log::Warn("network: remote call \"" + method + "\" on a view without an id");
    return;
  }
  if (NetworkClient* c = Client()) c->SendRpc(*this, method, target, args);
}

void NetworkView::AddHandler(const std::string& method, const Object* owner,
                             std::function<bool(const NetArray&, const NetMessageInfo&)> call) {
  Binding b;
  b.method = method;
  b.owner = owner;
  // Without an owner the token stays empty, and InvokeRPC keeps such a handler until it is
  // unregistered.
  if (owner) b.alive = owner->LifeToken();
  b.call = std::move(call);
  handlers_.push_back(std::move(b));
}

void NetworkView::RegisterRawRPC(const std::string& method, const Object* owner,
                                 std::function<void(const NetArray&, const NetMessageInfo&)> fn) {
  AddHandler(method, owner, [fn = std::move(fn)](const NetArray& a, const NetMessageInfo& i) {
    fn(a, i);
    return true;
  });
}

void NetworkView::UnregisterRPCs(const Object* owner) {
  std::erase_if(handlers_, [owner](const Binding& b) { return b.owner == owner; });
}

bool NetworkView::InvokeRPC(const std::string& method, const NetArray& args, const NetMessageInfo& info) {
  // Handlers of dead owners are dropped here, on the next call of whatever name. An owner counts
  // as dead when its token has expired or holds false.
  std::erase_if(handlers_, [](const Binding& b) {
    if (!b.owner) return false;
    auto t = b.alive.lock();
    return !t || !*t;
  });
  bool any = false;
  // A handler may register or drop others: work on a copy.
  auto copy = handlers_;
  // Handlers sharing a name are each tried, and those whose parameters do not fit return false. A
  // call with one string skips a handler taking an int but still runs one taking a string.
  for (Binding& b : copy)
    if (b.method == method && b.call(args, info)) any = true;
  return any;
}

void NetworkView::RequestOwnership() {
  if (isMine()) return;
  if (NetworkClient* c = Client()) c->SendRequestOwnership(*this);
}

void NetworkView::TransferOwnership(int actorNumber) {
  if (NetworkClient* c = Client()) {
    if (!c->inRoom()) {
      // Outside a room the change is applied at once; in a room it is only sent, and owner_ stays
      // as it is here.
      owner_ = actorNumber;
      return;
    }
    if (isMine()) c->SendTransferOwnership(*this, actorNumber);
  }
}

std::vector<IStreamObserver*> NetworkView::Observers() const {
  std::vector<IStreamObserver*> out;
  if (observed.empty()) {
    GameObject* go = gameObject();
    // The dynamic_cast scan runs again only when the component version differs from the cached
    // one. Whether a component is enabled is checked on each call instead, so toggling it needs no
    // new scan.
    if (ownObserversVersion_ != go->componentsVersion()) {
      ownObserversVersion_ = go->componentsVersion();
      ownObservers_.clear();
      for (auto& c : go->components())
        if (auto* o = dynamic_cast<IStreamObserver*>(c.get()); o && !c->destroyed())
          ownObservers_.push_back({c.get(), o});
    }
    for (auto [component, observer] : ownObservers_)
      if (component->enabled()) out.push_back(observer);
    return out;
  }
  for (const Ref<Component>& r : observed)
    if (auto* o = dynamic_cast<IStreamObserver*>(r.get()); o && r->enabled()) out.push_back(o);
  return out;
}

bool NetworkView::WriteStream(NetStream& stream, const NetMessageInfo& info) {
  auto observers = Observers();
  for (IStreamObserver* o : observers) o->OnSerializeNetworkView(stream, info);
  return !stream.bytes().empty();
}

// Nothing here marks where one observer's values end, so the observers must be the same, and in
// the same order, as on the writing side. Reading stops at the first failure because later values
// would be misaligned.
void NetworkView::ReadStream(NetStream& stream, const NetMessageInfo& info) {
  for (IStreamObserver* o : Observers()) {
    if (!stream.ok()) break;
    o->OnSerializeNetworkView(stream, info);
  }
}

}  // namespace bf
