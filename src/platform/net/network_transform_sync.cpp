/*
 * Turns separate transform samples into continuous motion. OnSerializeNetworkView writes the
 * current pose when sending; when reading, it stores a target and the speeds needed to reach it.
 * Update then moves toward that target each frame, unless the view belongs to this device.
 */
#include "platform/net/network_transform_sync.h"

#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/net/network.h"

namespace bf {

void NetworkTransformSync::Awake() { view_ = GetComponent<NetworkView>(); }

void NetworkTransformSync::OnSerializeNetworkView(NetStream& stream, const NetMessageInfo&) {
  Transform* t = transform();
  if (stream.isWriting()) {
    if (syncPosition) stream.SendNext(t->position());
    if (syncRotation) stream.SendNext(t->rotation());
    return;
  }
  // The sync flags do not travel in the stream, so both ends must have them set alike.
  Vector3 p = syncPosition ? stream.ReceiveNext<Vector3>() : t->position();
  Quaternion q = syncRotation ? stream.ReceiveNext<Quaternion>() : t->rotation();
  if (!stream.ok() || !p.IsFinite() || !q.IsFinite()) return;
  q = q.normalized();
  float interval = 1.0f / std::max(1.0f, Network::client().serializationRate);
  if (!received_ || Vector3::Distance(t->position(), p) > teleportDistance) {
    t->SetPositionAndRotation(p, q);
    moveSpeed_ = turnSpeed_ = 0.0f;
  } else {
    // The speed closes the gap in one send interval: at 20 sends per second, 0.5 units gives 0.5 /
    // 0.05 = 10 units per second.
    moveSpeed_ = Vector3::Distance(t->position(), p) / interval;
    turnSpeed_ = Quaternion::Angle(t->rotation(), q) / interval;
  }
  netPosition_ = p;
  netRotation_ = q;
  received_ = true;
}

void NetworkTransformSync::Update() {
  if (!received_ || !view_ || view_->isMine()) return;
  Transform* t = transform();
  float dt = Time::deltaTime();
  if (syncPosition) t->SetPosition(Vector3::MoveTowards(t->position(), netPosition_, moveSpeed_ * dt));
  if (syncRotation) t->SetRotation(Quaternion::RotateTowards(t->rotation(), netRotation_, turnSpeed_ * dt));
}

}  // namespace bf
