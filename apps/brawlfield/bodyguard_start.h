// `--bodyguard ID`: once our character stands on the map, the catalog bodyguard of that id is
// called to its side (bought or not: a way to try one out), and called again a few seconds
// after it has fallen.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace bf::app {

class BodyguardStart : public Component {
 public:
  static constexpr float RECALL_AFTER = 5.0f;

  explicit BodyguardStart(std::string guardId) : guardId_(std::move(guardId)) {}

  void Update() override;

 private:
  std::string guardId_;
  float goneSince_ = -1.0f;
  bool calledOnce_ = false;
};

// Whether `id` names a catalog bodyguard (shop id or template name).
bool IsBodyguardId(const std::string& id);

}  // namespace bf::app
