// Components of the scenario templates: a recorder of remote calls and instantiation data,
// and a streamed value the owner writes and clones read.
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

class StreamedValue : public Component, public IStreamObserver {
 public:
  float value = 0;  // the owner's value, or the last one received
  int reads = 0;
  int lastSender = 0;
  void OnSerializeNetworkView(NetStream& stream, const NetMessageInfo& info) override;
};

}  // namespace bf::sim
