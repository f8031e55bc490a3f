// The room's shared start time "starttime" as decimal text: the shortest form that reads back
// to the very same double of server seconds on every device.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/net/net_types.h"

namespace bf {

std::string FormatStartTime(double serverSeconds);
// The whole text must be a finite decimal number; nothing otherwise.
std::optional<double> ParseStartTime(std::string_view text);
// The room property as stored: decimal text, or a number written by an older client.
std::optional<double> ReadStartTime(const NetValue& value);

}  // namespace bf
