/*
 * Numbers objects from an atomic counter and clears their life token on destruction.
 */
#include "platform/core/object.h"

#include <atomic>

namespace bf {

namespace {
std::atomic<uint64_t> nextInstanceId{1};
}

Object::Object() : instanceId_(nextInstanceId++), alive_(std::make_shared<bool>(true)) {}

Object::~Object() { *alive_ = false; }

}  // namespace bf
