// Downloads the remote application configuration document when the menu first starts and
// hands its text to whoever listens (the new-game banner, the new-version prompt, ads pacing).
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/web/web_client.h"

namespace bf {

class NetworkManager;

struct NetworkManagerStatics {
  NetworkManager* instance = nullptr;
  // The configured address of the document: "http://…" or "https://…", or a local file path
  // (also "file://path"). Empty: there is no document and nothing is raised.
  std::string configsUrl;
  Event<const std::string&> ConfigsLoaded;
};

class NetworkManager : public Component {
 public:
  static Event<const std::string&>& ConfigsLoaded();
  static NetworkManagerStatics& Statics();
  static NetworkManager* instance();

  // Empty at Start: the device's configured address.
  std::string configsUrl;

  // The first one survives scene changes and fetches once; later copies destroy themselves.
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void LoadLocalFile(const std::string& path);
  WebRequestHandle request_;
};

}  // namespace bf
