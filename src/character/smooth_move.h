// Places another device's copy of an object that streams its full rotation (cars): the samples
// its stream reader hands over are buffered with the server time they came at, and the copy is
// shown 0.2 s in the past, between the two samples around that time.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class NetworkView;

class SmoothMove : public Component {
 public:
  struct Record {
    Vector3 pos;
    Quaternion rot;
    double time = 0.0;
  };

  std::vector<Record> BufferedPositions;
  Record first;  // the first record ever received
  int count = 0;

  // Called by the object's stream reader with each received sample.
  void AddStreamPack(Vector3 recivedPlayerPos, Quaternion recivedPlayerRot);
  void UpdateClonePosition();

  void Awake() override;
  void Update() override;

 private:
  NetworkView* view_ = nullptr;
  bool hasFirst_ = false;
};

}  // namespace bf
