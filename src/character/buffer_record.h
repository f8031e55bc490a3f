// One state sample of another device's character as this device received it: where it stood,
// when the sample came (server time), how far its upper body was pitched and its heading.
#pragma once

#include "platform/core/math.h"

namespace bf {

struct BufferRecord {
  Vector3 pos;
  double time = 0.0;
  float spineAngle = 0.0f;  // degrees
  float eulerY = 0.0f;      // degrees

  BufferRecord() = default;
  BufferRecord(Vector3 position, double receivedAt, float spine, float yaw)
      : pos(position), time(receivedAt), spineAngle(spine), eulerY(yaw) {}
};

// How far in the past clones are shown, and how many samples a clone keeps.
struct CloneBuffer {
  static constexpr double DISPLAY_DELAY = 0.2;
  // Samples kept at least; older ones go once the next one is itself older than the display
  // time, so fast senders keep enough history to cover the delay.
  static constexpr size_t MIN_RECORDS = 4;
  // Never more than this (a stalled clock must not let the list grow).
  static constexpr size_t MAX_RECORDS = 16;

  // Drops the records that display time `displayTime` no longer needs.
  template <class List>
  static void Trim(List& records, double displayTime) {
    while (records.size() > MAX_RECORDS || (records.size() > MIN_RECORDS && records[1].time < displayTime))
      records.erase(records.begin());
  }
  // The last record older than `displayTime`, or -1.
  template <class List>
  static int LastOlderThan(const List& records, double displayTime) {
    int index = -1;
    for (size_t i = 0; i < records.size(); ++i)
      if (records[i].time < displayTime) index = static_cast<int>(i);
    return index;
  }
};

}  // namespace bf
