#include "platform/core/log.h"

#include <spdlog/spdlog.h>

#include "platform/core/device.h"

namespace bf {

namespace {
std::string Prefix() {
  Device* d = Device::CurrentOrNull();
  return d && !d->name().empty() ? "[" + d->name() + "] " : std::string();
}
}  // namespace

void Log::Info(std::string_view text) { spdlog::info("{}{}", Prefix(), text); }
void Log::Warn(std::string_view text) { spdlog::warn("{}{}", Prefix(), text); }
void Log::Error(std::string_view text) { spdlog::error("{}{}", Prefix(), text); }
void Log::Debug(std::string_view text) { spdlog::debug("{}{}", Prefix(), text); }
void Log::SetLevel(std::string_view level) { spdlog::set_level(spdlog::level::from_str(std::string(level))); }

}  // namespace bf
