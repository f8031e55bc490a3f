/*
 * Writes each line to spdlog with the current device's name in front, then hands the bare text to
 * that device's listeners. The listener list is kept in the device, so adding and removing must
 * happen while the same device is current.
 */
#include "platform/core/log.h"

#include <spdlog/spdlog.h>

#include <utility>
#include <vector>

#include "platform/core/device.h"

namespace bf {

namespace {
std::string Prefix() {
  Device* d = Device::CurrentOrNull();
  return d && !d->name().empty() ? "[" + d->name() + "] " : std::string();
}

// The listeners of one device.
struct LogListeners {
  std::vector<std::pair<int, Log::Listener>> entries;
  int nextId = 1;
  bool delivering = false;
};

void Tell(std::string_view text) {
  Device* d = Device::CurrentOrNull();
  if (!d || !d->Has<LogListeners>()) return;
  auto& listeners = d->Get<LogListeners>();
  // A line logged by a listener still reaches spdlog but no listener, which stops endless
  // recursion.
  if (listeners.delivering || listeners.entries.empty()) return;
  listeners.delivering = true;
  auto copy = listeners.entries;  // a listener may leave while it is told
  for (auto& [id, listener] : copy) listener(text);
  listeners.delivering = false;
}
}  // namespace

void Log::Info(std::string_view text) {
  spdlog::info("{}{}", Prefix(), text);
  Tell(text);
}
void Log::Warn(std::string_view text) {
  spdlog::warn("{}{}", Prefix(), text);
  Tell(text);
}
void Log::Error(std::string_view text) {
  spdlog::error("{}{}", Prefix(), text);
  Tell(text);
}
void Log::Debug(std::string_view text) {
  spdlog::debug("{}{}", Prefix(), text);
  Tell(text);
}

int Log::AddListener(Listener listener) {
  auto& listeners = Device::Current().Get<LogListeners>();
  // Ids start at 1 and count up per device, so two devices can hand out the same id.
  int id = listeners.nextId++;
  listeners.entries.emplace_back(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) {
  Device* d = Device::CurrentOrNull();
  if (!d || !d->Has<LogListeners>()) return;
  std::erase_if(d->Get<LogListeners>().entries, [id](const auto& e) { return e.first == id; });
}
// spdlog turns an unknown level name into "off", which silences its output.
void Log::SetLevel(std::string_view level) { spdlog::set_level(spdlog::level::from_str(std::string(level))); }

}  // namespace bf
