#include "data/gun_info.h"

namespace bf {

const GunParams& GunInfo::First() const {
  static const GunParams none;  // a record without parameter sets reads as all zeros
  return gunParams.empty() ? none : gunParams.front();
}

}  // namespace bf
