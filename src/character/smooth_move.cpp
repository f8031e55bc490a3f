/*
 * Buffers timed samples of a remote object and, on each Update, blends the two around a delayed
 * display time. AddStreamPack fills and trims the buffer; UpdateClonePosition only reads it.
 */
#include "character/smooth_move.h"

#include "character/buffer_record.h"
#include "platform/core/game_object.h"
#include "platform/net/network.h"

namespace bf {

void SmoothMove::Awake() { view_ = GetComponent<NetworkView>(); }

void SmoothMove::AddStreamPack(Vector3 recivedPlayerPos, Quaternion recivedPlayerRot) {
  double now = Network::time();
  Record record{recivedPlayerPos, recivedPlayerRot, now};
  if (!hasFirst_) {
    first = record;
    hasFirst_ = true;
  }
  BufferedPositions.push_back(record);
  CloneBuffer::Trim(BufferedPositions, now - CloneBuffer::DISPLAY_DELAY);
}

void SmoothMove::Update() {
  count = static_cast<int>(BufferedPositions.size());
  // The owner's object moves by itself and must not be pulled back to old samples.
  if (view_ && view_->isMine()) return;
  UpdateClonePosition();
}

void SmoothMove::UpdateClonePosition() {
  if (BufferedPositions.empty()) return;
  Transform* t = transform();
  auto snap = [t](const Record& r) { t->SetPositionAndRotation(r.pos, r.rot); };
  if (BufferedPositions.size() == 1) return snap(BufferedPositions.front());
  double displayTime = Network::time() - CloneBuffer::DISPLAY_DELAY;
  // Unlike the characters, a copy with nothing old enough waits at the oldest sample.
  int index = std::max(0, CloneBuffer::LastOlderThan(BufferedPositions, displayTime));
  // With no newer sample the copy holds the last one; this also guarantees that index + 1 exists
  // below.
  if (index == static_cast<int>(BufferedPositions.size()) - 1) return snap(BufferedPositions.back());
  const Record& a = BufferedPositions[index];
  const Record& b = BufferedPositions[index + 1];
  double span = b.time - a.time;
  // Samples at 10.0 and 10.1 shown at 10.05 give 0.5. Equal times would divide by zero, so the
  // later sample is taken.
  float h = span > 0 ? static_cast<float>((displayTime - a.time) / span) : 1.0f;
  t->SetPositionAndRotation(Vector3::Lerp(a.pos, b.pos, h),
                            Quaternion::Lerp(a.rot, b.rot, Mathf::Clamp01(h)));
}

}  // namespace bf
