// A companion a character calls to its side (a bodyguard), told whom it serves right after it
// is spawned on the caller's device.
#pragma once

namespace bf {

class CharacterMotor;

class ICompanion {
 public:
  virtual ~ICompanion() = default;
  virtual void SetOwner(CharacterMotor* owner) = 0;
};

}  // namespace bf
