/*
 * Carries packets between servers and clients inside one process, with simulated latency, jitter
 * and loss. A send stamps an item with an arrival time on the network's clock and puts it in the
 * pipe for its direction, where it waits until the receiving end polls with the clock at or past
 * that time. Poll then hands the due items to the callback in arrival order. Both ends share the
 * link and its open flags, and both keep a plain pointer to the network, which must outlive them.
 */
#include "platform/net/wire/memory_transport.h"

#include <algorithm>
#include <vector>

namespace bf::net {

namespace {
struct Item {
  enum class Kind : uint8_t { Connect, Disconnect, Data };
  double at = 0;
  // Drawn from one counter for the whole network, so it is unique and settles the order of items
  // due at the same time.
  uint64_t seq = 0;
  Kind kind = Kind::Data;
  Channel channel = Channel::Reliable;
  uint64_t streamSeq = 0;
  uint32_t reason = 0;
  Bytes data;
};
}  // namespace

// One direction of a link.
struct MemoryNetwork::Pipe {
  std::vector<Item> items;
  double minAt = 0;  // nothing arrives before the connection does
  double lastReliableAt = 0;
  // The first stream packet gets number 1, so a last delivered number of 0 lets it through.
  uint64_t nextStreamSeq = 0, lastStreamSeq = 0;

  void Push(Item item) { items.push_back(std::move(item)); }
  // Removes and returns the items due at `now`, in arrival order.
  std::vector<Item> TakeDue(double now) {
    std::vector<Item> due;
    // Items still in the future keep their order at the front; one due exactly now already counts
    // as due.
    auto split =
        std::stable_partition(items.begin(), items.end(), [now](const Item& i) { return i.at > now; });
    std::move(split, items.end(), std::back_inserter(due));
    items.erase(split, items.end());
    std::sort(due.begin(), due.end(),
              [](const Item& a, const Item& b) { return a.at != b.at ? a.at < b.at : a.seq < b.seq; });
    return due;
  }
};

// Either end reads both open flags directly, so closing one end stops the other's sends at once,
// while the Disconnect item still takes its delay to arrive.
struct MemoryNetwork::Link {
  PeerId id = 0;
  LinkSettings settings;
  Pipe up, down;  // client -> server, server -> client
  bool clientOpen = true, serverOpen = true;
  Listener* listener = nullptr;
};

struct MemoryNetwork::Listener {
  std::string address;
  std::vector<std::shared_ptr<Link>> links;
};

namespace {
void Enqueue(MemoryNetwork& net, MemoryNetwork::Pipe& pipe, const LinkSettings& s, Item item, double delay,
             bool lost, uint64_t seq) {
  item.seq = seq;
  item.at = std::max(net.now() + delay, pipe.minAt);
  // Jitter must not reorder reliable items: if one is due at 1.08 and the next draws 1.05, the
  // next is moved to 1.08 and its higher seq keeps it behind. Disconnects take the same path and
  // so cannot overtake reliable data sent before them.
  if (item.kind != Item::Kind::Data || item.channel == Channel::Reliable) {
    item.at = std::max(item.at, pipe.lastReliableAt);
    pipe.lastReliableAt = item.at;
  } else {
    // A lost packet still uses up its number; the receiver accepts gaps.
    item.streamSeq = ++pipe.nextStreamSeq;
    if (lost) return;
  }
  (void)s;
  pipe.Push(std::move(item));
}

// Delivers a due item; false when it is a stale stream packet.
bool Deliverable(MemoryNetwork::Pipe& pipe, const Item& item) {
  if (item.kind != Item::Kind::Data || item.channel != Channel::Stream) return true;
  // If packet 3 arrives before packet 2, 3 is delivered and 2 is dropped here.
  if (item.streamSeq <= pipe.lastStreamSeq) return false;
  pipe.lastStreamSeq = item.streamSeq;
  return true;
}
}  // namespace

class MemoryServerTransport : public ServerTransport {
 public:
  MemoryServerTransport(MemoryNetwork* net, std::string address) : net_(net) {
    listener_.address = std::move(address);
    net_->listeners_[listener_.address] = &listener_;
  }
  ~MemoryServerTransport() override {
    net_->listeners_.erase(listener_.address);
    // Clients share ownership of the links and may outlive this server, so each open one is told
    // with reason 2 and the pointer to the dying listener is cleared.
    for (auto& link : listener_.links) {
      if (link->serverOpen && link->clientOpen) Send(*link, Item::Kind::Disconnect, Channel::Reliable, {}, 2);
      link->serverOpen = false;
      link->listener = nullptr;
    }
  }

  void Poll(const NetEventFn& fn) override {
    struct Due {
      std::shared_ptr<MemoryNetwork::Link> link;
      Item item;
    };
    std::vector<Due> due;
    for (auto& link : listener_.links)
      for (Item& item : link->up.TakeDue(net_->now())) due.push_back({link, std::move(item)});
    // TakeDue orders one pipe only; this sort puts the items of all clients into a single arrival
    // order.
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
      return a.item.at != b.item.at ? a.item.at < b.item.at : a.item.seq < b.item.seq;
    });
    for (Due& d : due) {
      // Tested for each item, because an earlier callback in this batch may have disconnected the
      // peer.
      if (!d.link->serverOpen || !Deliverable(d.link->up, d.item)) continue;
      NetEvent e;
      e.peer = d.link->id;
      e.channel = d.item.channel;
      // Points into the item held by `due`, so a callback must copy bytes it needs after Poll
      // returns.
      e.data = d.item.data;
      e.reason = d.item.reason;
      e.kind = d.item.kind == Item::Kind::Connect      ? NetEvent::Kind::Connected
               : d.item.kind == Item::Kind::Disconnect ? NetEvent::Kind::Disconnected
                                                       : NetEvent::Kind::Received;
      // Cleared before the callback, so a Send to this peer from inside it finds no link.
      if (e.kind == NetEvent::Kind::Disconnected) d.link->serverOpen = false;
      fn(e);
    }
    // Disconnect only marks a link as closed; it leaves the list here, and Find skips it until
    // then.
    std::erase_if(listener_.links, [](auto& l) { return !l->serverOpen; });
  }

  void Send(PeerId peer, Channel channel, std::span<const uint8_t> packet) override {
    if (auto* link = Find(peer)) Send(*link, Item::Kind::Data, channel, packet, 0);
  }
  void Flush() override {}
  void Disconnect(PeerId peer, uint32_t reason) override {
    if (auto* link = Find(peer)) {
      Send(*link, Item::Kind::Disconnect, Channel::Reliable, {}, reason);
      link->serverOpen = false;
    }
  }

 private:
  MemoryNetwork::Link* Find(PeerId peer) {
    for (auto& l : listener_.links)
      if (l->id == peer && l->serverOpen) return l.get();
    return nullptr;
  }
  void Send(MemoryNetwork::Link& link, Item::Kind kind, Channel channel, std::span<const uint8_t> data,
            uint32_t reason) {
    if (!link.clientOpen) return;
    Item item;
    item.kind = kind;
    item.channel = channel;
    item.reason = reason;
    item.data.assign(data.begin(), data.end());
    // Counting and tapping come before the loss draw, so lost packets are included. A disconnect
    // counts as a packet of no bytes and is not tapped.
    net_->bytesSent += data.size();
    ++net_->packetsSent;
    if (net_->tap && kind == Item::Kind::Data) net_->tap(link.id, false, channel, data);
    bool lost = channel == Channel::Stream && net_->Lose(link.settings);
    Enqueue(*net_, link.down, link.settings, std::move(item), net_->Delay(link.settings), lost,
            ++net_->nextSeq_);
  }

  MemoryNetwork* net_;
  MemoryNetwork::Listener listener_;
};

class MemoryClientTransport : public ClientTransport {
 public:
  MemoryClientTransport(MemoryNetwork* net, std::shared_ptr<MemoryNetwork::Link> link)
      : net_(net), link_(std::move(link)) {}
  // Does nothing more if either side's disconnect has already closed the client end.
  ~MemoryClientTransport() override { Disconnect(1); }

  void Poll(const NetEventFn& fn) override {
    for (Item& item : link_->down.TakeDue(net_->now())) {
      if (!link_->clientOpen || !Deliverable(link_->down, item)) continue;
      NetEvent e;
      e.peer = link_->id;
      e.channel = item.channel;
      e.data = item.data;
      e.reason = item.reason;
      if (item.kind == Item::Kind::Connect) {
        connected_ = true;
        e.kind = NetEvent::Kind::Connected;
      } else if (item.kind == Item::Kind::Disconnect) {
        connected_ = false;
        // Later items of this batch are now skipped, and sends from the callback are dropped.
        link_->clientOpen = false;
        e.kind = NetEvent::Kind::Disconnected;
      } else {
        e.kind = NetEvent::Kind::Received;
      }
      fn(e);
    }
  }
  void Send(Channel channel, std::span<const uint8_t> packet) override {
    Push(Item::Kind::Data, channel, packet, 0);
  }
  void Flush() override {}
  void Disconnect(uint32_t reason) override {
    if (!link_->clientOpen) return;
    // Has to precede clearing clientOpen, since Push drops everything once that is false.
    Push(Item::Kind::Disconnect, Channel::Reliable, {}, reason);
    link_->clientOpen = false;
    connected_ = false;
  }
  bool IsConnected() const override { return connected_; }

 private:
  void Push(Item::Kind kind, Channel channel, std::span<const uint8_t> data, uint32_t reason) {
    // There is no test of connected_: data sent before the Connect event comes back is accepted,
    // and minAt keeps it from reaching the server ahead of the connection.
    if (!link_->clientOpen || !link_->serverOpen) return;
    Item item;
    item.kind = kind;
    item.channel = channel;
    item.reason = reason;
    item.data.assign(data.begin(), data.end());
    net_->bytesSent += data.size();
    ++net_->packetsSent;
    if (net_->tap && kind == Item::Kind::Data) net_->tap(link_->id, true, channel, data);
    bool lost = channel == Channel::Stream && net_->Lose(link_->settings);
    Enqueue(*net_, link_->up, link_->settings, std::move(item), net_->Delay(link_->settings), lost,
            ++net_->nextSeq_);
  }

  MemoryNetwork* net_;
  std::shared_ptr<MemoryNetwork::Link> link_;
  bool connected_ = false;
};

MemoryNetwork::~MemoryNetwork() = default;

double MemoryNetwork::Delay(const LinkSettings& s) {
  // With latency 0.05 and jitter 0.02 the delay falls between 0.05 and 0.07. Without jitter no
  // random number is drawn.
  double j = s.jitter > 0 ? std::uniform_real_distribution<double>(0.0, s.jitter)(rng_) : 0.0;
  return s.latency + j;
}

bool MemoryNetwork::Lose(const LinkSettings& s) {
  return s.loss > 0 && std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < s.loss;
}

std::unique_ptr<ServerTransport> MemoryNetwork::Listen(const std::string& address) {
  return std::make_unique<MemoryServerTransport>(this, address);
}

std::unique_ptr<ClientTransport> MemoryNetwork::Connect(const std::string& address) {
  return Connect(address, defaults);
}

std::unique_ptr<ClientTransport> MemoryNetwork::Connect(const std::string& address, LinkSettings settings) {
  auto link = std::make_shared<Link>();
  link->id = nextPeer_++;
  link->settings = settings;
  auto it = listeners_.find(address);
  Item connect;
  // With nobody listening the caller still gets a transport; its first Poll reports Disconnected
  // with reason 0, even if the clock has not moved.
  if (it == listeners_.end()) {
    link->serverOpen = false;
    connect.kind = Item::Kind::Disconnect;
    connect.reason = 0;
    connect.at = now_;
    connect.seq = ++nextSeq_;
    link->down.Push(std::move(connect));
    return std::make_unique<MemoryClientTransport>(this, link);
  }
  link->listener = it->second;
  // One drawn delay serves both ways: with 0.06 at time 10, the server sees the connection at
  // 10.06 and the client at 10.12.
  double oneWay = Delay(settings);
  connect.kind = Item::Kind::Connect;
  connect.at = now_ + oneWay;
  connect.seq = ++nextSeq_;
  link->up.minAt = link->up.lastReliableAt = connect.at;
  link->up.Push(connect);
  connect.at = now_ + 2 * oneWay;
  connect.seq = ++nextSeq_;
  link->down.minAt = link->down.lastReliableAt = connect.at;
  link->down.Push(std::move(connect));
  it->second->links.push_back(link);
  return std::make_unique<MemoryClientTransport>(this, link);
}

}  // namespace bf::net
