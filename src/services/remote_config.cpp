/*
 * Parses the configuration text into a RemoteConfig whose members keep their defaults wherever the
 * text gives nothing usable. Parse walks the document, ReadApp fills one application, and Take
 * copies one member. All of them add to the same `bad` list, from which Parse writes a single
 * warning at the end. Lookups by application then work on the parsed result alone.
 */
#include "services/remote_config.h"

#include "platform/core/json.h"
#include "platform/core/log.h"

namespace bf {

namespace {

// Reads one member into `out` when it has the right type; notes it in `bad` otherwise.
template <class T>
void Take(const Json& object, const char* key, T& out, const std::string& where,
          std::vector<std::string>& bad) {
  auto it = object.find(key);
  // Absent and null members keep the default and are not reported.
  if (it == object.end() || it->is_null()) return;
  bool fits = std::is_same_v<T, std::string> ? it->is_string() : it->is_number_integer();
  if (!fits) {
    // The path and key join into one name: "Apps[2]." and "Id" are reported as "Apps[2].Id".
    bad.push_back(where + key);
    return;
  }
  out = it->get<T>();
}

RemoteApp ReadApp(const Json& entry, const std::string& where, std::vector<std::string>& bad) {
  RemoteApp app;
  if (!entry.is_object()) {
    bad.push_back(where);
    return app;
  }
  Take(entry, "Id", app.Id, where, bad);
  Take(entry, "Name", app.Name, where, bad);
  Take(entry, "Icon", app.Icon, where, bad);
  Take(entry, "UrlAndroid", app.UrlAndroid, where, bad);
  Take(entry, "UrlIOS", app.UrlIOS, where, bad);
  Take(entry, "v_and", app.v_and, where, bad);
  Take(entry, "v_ios", app.v_ios, where, bad);
  return app;
}

}  // namespace

std::optional<RemoteConfig> RemoteConfig::Parse(const std::string& text) {
  // With exceptions off, broken text gives a discarded value, which is no object and so ends in
  // the same branch.
  Json doc = Json::parse(text, nullptr, false);
  if (!doc.is_object()) {
    Log::Warn("configuration document: not a JSON object; ignored");
    return std::nullopt;
  }
  RemoteConfig config;
  std::vector<std::string> bad;
  if (auto apps = doc.find("Apps"); apps != doc.end()) {
    if (apps->is_array()) {
      config.hasApps = true;
      for (size_t i = 0; i < apps->size(); ++i)
        config.Apps.push_back(ReadApp((*apps)[i], "Apps[" + std::to_string(i) + "].", bad));
    } else {
      bad.push_back("Apps");
    }
  }
  if (doc.contains("AdsPeriod")) {
    int pause = 0;
    // A longer list after Take means a wrong type; without this check the untouched 0 would pass
    // for a real pause. A negative pause is dropped without a warning.
    size_t before = bad.size();
    Take(doc, "AdsPauseTime", pause, "", bad);
    if (bad.size() == before && doc.contains("AdsPauseTime") && pause >= 0) config.adsPauseTime = pause;
  }
  if (!bad.empty()) {
    std::string list;
    for (const std::string& b : bad) list += (list.empty() ? "" : ", ") + b;
    Log::Warn("configuration document: wrong types, defaults used for " + list);
  }
  return config;
}

const RemoteApp* RemoteConfig::Find(const std::string& appId) const {
  for (const RemoteApp& app : Apps)
    if (app.Id == appId) return &app;
  return nullptr;
}

int RemoteVersionOf(const RemoteConfig& config, const std::string& appId, bool iOS) {
  const RemoteApp* app = config.Find(appId);
  // -1 is also the default of v_and and v_ios, so an unlisted application and one without a
  // version look the same.
  if (!app) return -1;
  return iOS ? app->v_ios : app->v_and;
}

}  // namespace bf
