/*
 * Turns each event into one line of JSON and hands it to a file or to the web client. The sink in
 * use lives in a slot on the current device and is created on first use if none was installed.
 */
#include "platform/services/analytics_sink.h"

#include <chrono>
#include <fstream>

#include "platform/core/device.h"
#include "platform/core/log.h"
#include "platform/prefs/preference_store.h"
#include "platform/web/web_client.h"

namespace bf {

namespace {
struct InstalledSink {
  std::unique_ptr<AnalyticsSink> sink;
};

double SecondsSinceEpoch() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

AnalyticsSink& AnalyticsSink::Current() {
  Device& device = Device::Current();
  auto& installed = device.Get<InstalledSink>();
  if (!installed.sink) {
    std::filesystem::path folder = PreferenceStore::PathForProfile(device.options().profile).parent_path();
    // The file goes beside the profile's preference store, in the same folder.
    installed.sink = std::make_unique<JsonLinesAnalyticsSink>(folder / "analytics.jsonl");
  }
  return *installed.sink;
}

void AnalyticsSink::Install(std::unique_ptr<AnalyticsSink> sink) {
  // Destroys the previous sink, so a reference obtained earlier from Current must not be kept
  // across this call.
  Device::Current().Get<InstalledSink>().sink = std::move(sink);
}

std::string AnalyticsSink::Line(const std::string& name, const Json& params) {
  Json line = {{"event", name}, {"time", SecondsSinceEpoch()}, {"params", params}};
  // An indent of -1 keeps the object on one line, and the replace handler substitutes invalid
  // UTF-8 instead of throwing.
  return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void JsonLinesAnalyticsSink::LogEvent(const std::string& name, const Json& params) {
  std::error_code ec;
  std::filesystem::create_directories(path_.parent_path(), ec);
  std::ofstream out(path_, std::ios::app | std::ios::binary);
  if (out) out << Line(name, params) << '\n';
  if (out) return;
  if (!failureLogged_) Log::Warn("analytics: cannot write " + path_.string() + "; events are dropped");
  // Silences further warnings from this sink only; later events still try the file and succeed if
  // it becomes writable.
  failureLogged_ = true;
}

void WebAnalyticsSink::LogEvent(const std::string& name, const Json& params) {
  WebClient::Current().Send(
      WebRequest::Post(url_, Line(name, params), {{"Content-Type", "application/json"}}),
      [](const WebResponse&) {});
}

}  // namespace bf
