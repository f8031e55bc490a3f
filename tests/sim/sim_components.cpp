/*
 * Records what a networked object hears: names registered in Awake append to one call log, a
 * second component calls those names, and a streamed float passes from the writing side to the
 * reading one.
 */
#include "sim/sim_components.h"

#include "platform/core/game_object.h"

namespace bf::sim {

void CallRecorder::Awake() {
  auto* view = GetComponent<NetworkView>();
  dataAtAwake = view->instantiationData();
  viewIdAtAwake = view->viewID();
  for (const char* name : {"Mark", "Hit", "Ping", "Tag"}) {
    view->RegisterRawRPC(name, this, [this, name](const NetArray& args, const NetMessageInfo& info) {
      calls.push_back({name, NetValue(args).ToString(), info.sender.actorNumber, info.timestamp});
    });
  }
}

std::vector<std::string> CallRecorder::Methods() const {
  std::vector<std::string> out;
  for (auto& c : calls) out.push_back(c.method + c.args);
  return out;
}

void WakeCaller::Awake() {
  auto* view = GetComponent<NetworkView>();
  // Clones return here, so each call goes out once, from the owner, and not once per device.
  if (!view->isMine()) return;
  view->RPC("Mark", RpcTarget::All, view->viewID());
  view->RPC("Tag", RpcTarget::AllBuffered, std::string("awake"));
}

void StreamedValue::OnSerializeNetworkView(NetStream& stream, const NetMessageInfo& info) {
  if (stream.isWriting()) {
    stream.SendNext(value);
    return;
  }
  float v = stream.ReceiveNext<float>();
  // A failed read leaves the value and the read count as they were.
  if (!stream.ok()) return;
  value = v;
  reads++;
  lastSender = info.sender.actorNumber;
}

}  // namespace bf::sim
