// Components of the scenario templates: a recorder of remote calls and instantiation data, a
// component that calls from its Awake, and a streamed value the owner writes and clones read.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/net/network_view.h"

namespace bf::sim {

struct RecordedCall {
  std::string method;
  std::string args;  // readable form
  int sender = 0;
  double timestamp = 0;
};

class CallRecorder : public Component {
 public:
  void Awake() override;
  std::vector<RecordedCall> calls;
  NetArray dataAtAwake;  // the instantiation data as Awake saw it
  int viewIdAtAwake = 0;
  std::vector<std::string> Methods() const;
};

// Makes remote calls from its Awake on the owner's device, as game components do when they set
// up a freshly spawned object (a call to all and a buffered one for late joiners).
class WakeCaller : public Component {
 public:
  void Awake() override;
};

class StreamedValue : public Component, public IStreamObserver {
 public:
  float value = 0;  // the owner's value, or the last one received
  int reads = 0;
  int lastSender = 0;
  void OnSerializeNetworkView(NetStream& stream, const NetMessageInfo& info) override;
};

}  // namespace bf::sim
