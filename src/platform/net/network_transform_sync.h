// Transform synchronisation for objects that need only position and rotation: the owner
// streams them, other devices glide toward the latest values (and jump when far behind).
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/net/net_stream.h"

namespace bf {

class NetworkView;

class NetworkTransformSync : public Component, public IStreamObserver {
 public:
  bool syncPosition = true;
  bool syncRotation = true;
  // Farther than this from the received position: jump instead of gliding.
  float teleportDistance = 10.0f;

  void Awake() override;
  void Update() override;
  void OnSerializeNetworkView(NetStream& stream, const NetMessageInfo& info) override;

  bool hasReceived() const { return received_; }
  Vector3 networkPosition() const { return netPosition_; }
  Quaternion networkRotation() const { return netRotation_; }

 private:
  NetworkView* view_ = nullptr;
  Vector3 netPosition_;
  Quaternion netRotation_;
  float moveSpeed_ = 0.0f, turnSpeed_ = 0.0f;
  bool received_ = false;
};

}  // namespace bf
