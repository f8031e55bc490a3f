// The network identity of an object: its view id, owner and creator, the instantiation data it
// was spawned with, remote calls by method name and the state stream of its observers.
// Components register their remote-call handlers on the view by name.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/net/net_stream.h"
#include "platform/net/net_types.h"
#include "platform/net/rpc_args.h"

namespace bf {

class NetworkClient;

// What the owner's device does with an ownership request.
enum class OwnershipOption { Fixed, Takeover, Request };

class NetworkView : public Component {
 public:
  int viewID() const { return viewId_; }
  // 0 means the room's: the master client acts for it (scene views start so).
  int ownerActorNr() const { return owner_; }
  int creatorActorNr() const { return creator_; }
  bool isSceneView() const { return creator_ == 0; }
  bool isMine() const;
  // The owner as a player record (the master client for room-owned views).
  NetPlayer owner() const;
  const NetArray& instantiationData() const { return data_; }
  uint8_t group() const { return group_; }

  // A view placed in a scene: the same id (1..999) on every device.
  void SetSceneViewID(int id);

  // Fixed: requests are ignored; Takeover: granted at once by the owner's device; Request:
  // the owner's device decides in `ownershipRequested` (or Network's event).
  OwnershipOption ownershipTransfer = OwnershipOption::Request;

  // Remote calls. To All (and AllBuffered) the handler also runs here, when the server echoes the
  // call, so that every device runs calls in one order.
  template <class... A>
  void RPC(const std::string& method, RpcTarget target, A&&... args) {
    RPCWithArgs(method, target, rpc::Pack(std::forward<A>(args)...));
  }
  void RPCWithArgs(const std::string& method, RpcTarget target, const NetArray& args);

  // Registers `fn(args..., [const NetMessageInfo&])` under `method`; it runs when the received
  // arguments fit its parameters. Several handlers may share a name. Detaches when `owner` dies.
  template <class Fn>
  void RegisterRPC(const std::string& method, const Object* owner, Fn fn) {
    AddHandler(method, owner, rpc::Bind(std::move(fn)));
  }
  // A handler that takes whatever arrives.
  void RegisterRawRPC(const std::string& method, const Object* owner,
                      std::function<void(const NetArray&, const NetMessageInfo&)> fn);
  void UnregisterRPCs(const Object* owner);
  // Runs the handlers of `method` (used for received calls; false when none fitted).
  bool InvokeRPC(const std::string& method, const NetArray& args, const NetMessageInfo& info);

  // Ownership.
  void RequestOwnership();
  void TransferOwnership(int actorNumber);
  // On the owner's device: someone asks for this view (view, requester).
  Event<NetworkView*, NetPlayer> ownershipRequested;
  // Everywhere: the owner changed (view, previous owner).
  Event<NetworkView*, NetPlayer> ownershipTransferred;

  // Stream observers; empty means every IStreamObserver component of this object.
  std::vector<Ref<Component>> observed;
  // Writes the observers' state; false when they wrote nothing.
  bool WriteStream(NetStream& stream, const NetMessageInfo& info);
  void ReadStream(NetStream& stream, const NetMessageInfo& info);

  void OnDestroy() override;

  // Set by the client when it spawns or takes the view.
  void Assign(int viewId, int owner, int creator, NetArray data, uint8_t group);
  void SetOwner(int actor) { owner_ = actor; }

 private:
  struct Binding {
    std::string method;
    const Object* owner = nullptr;
    std::weak_ptr<bool> alive;
    std::function<bool(const NetArray&, const NetMessageInfo&)> call;
  };
  void AddHandler(const std::string& method, const Object* owner,
                  std::function<bool(const NetArray&, const NetMessageInfo&)> call);
  std::vector<IStreamObserver*> Observers() const;
  NetworkClient* Client() const;

  int viewId_ = 0;
  int owner_ = 0;
  int creator_ = 0;
  NetArray data_;
  uint8_t group_ = 0;
  std::vector<Binding> handlers_;
  // Without an `observed` list: this object's stream observers, found again when its
  // components change.
  mutable std::vector<std::pair<Component*, IStreamObserver*>> ownObservers_;
  mutable unsigned ownObserversVersion_ = ~0u;
};

}  // namespace bf
