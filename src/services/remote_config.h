// The remote app-configuration document as the game reads it: the publisher's applications
// (versions for the update prompt, names, icons and links for the more-games panel) and the
// advertising pause. Missing or wrongly typed members take their defaults, with one warning
// line naming them all.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bf {

struct RemoteApp {
  std::string Id;
  std::string Name;
  std::string Icon;
  std::string UrlAndroid;
  std::string UrlIOS;
  int v_and = -1;
  int v_ios = -1;
};

struct RemoteConfig {
  bool hasApps = false;  // the document has an "Apps" array
  std::vector<RemoteApp> Apps;
  // "AdsPauseTime", taken only when the document has "AdsPeriod".
  std::optional<int> adsPauseTime;

  // Nothing when the text is not a JSON object.
  static std::optional<RemoteConfig> Parse(const std::string& text);
  // The entry of the application `appId`; null when there is none.
  const RemoteApp* Find(const std::string& appId) const;
};

// The newest version of `appId` for the platform (-1 when the document does not list it).
int RemoteVersionOf(const RemoteConfig& config, const std::string& appId, bool iOS);

}  // namespace bf
