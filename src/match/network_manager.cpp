/*
 * Reads one text document from a web address or a local file and raises ConfigsLoaded with its
 * text. Awake settles which copy is the device's instance, and Start picks the address and the way
 * to read it. Listeners have to subscribe before Start, since a local file is read and announced
 * within that call.
 */
#include "match/network_manager.h"

#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/text_file.h"

namespace bf {

namespace {
bool IsWebAddress(const std::string& url) {
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; it
  // is case-sensitive.
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}
}  // namespace

NetworkManagerStatics& NetworkManager::Statics() { return Device::Current().Get<NetworkManagerStatics>(); }
Event<const std::string&>& NetworkManager::ConfigsLoaded() { return Statics().ConfigsLoaded; }

NetworkManager* NetworkManager::instance() { return Statics().instance; }

void NetworkManager::Awake() {
  NetworkManagerStatics& s = Statics();
  if (s.instance && s.instance != this) {
    Device::Current().world().Destroy(gameObject());
    return;
  }
  s.instance = this;
  gameObject()->MarkDontDestroyOnLoad();
}

void NetworkManager::Start() {
  // A copy that Awake turned down must not fetch the document a second time.
  if (Statics().instance != this) return;
  if (configsUrl.empty()) configsUrl = Statics().configsUrl;
  if (configsUrl.empty()) {
    Log::Debug("no configuration document configured");
    return;
  }
  if (!IsWebAddress(configsUrl)) {
    const std::string prefix = "file://";
    LoadLocalFile(configsUrl.rfind(prefix, 0) == 0 ? configsUrl.substr(prefix.size()) : configsUrl);
    return;
  }
  request_ = WebClient::Current().Get(configsUrl, [](const WebResponse& r) {
    if (!r.ok()) {
      Log::Warn("configuration document not loaded: " + r.error);
      return;
    }
    ConfigsLoaded().Invoke(r.text);
  });
}

void NetworkManager::LoadLocalFile(const std::string& path) {
  std::optional<std::string> text = ReadTextFile(path);
  if (!text) {
    Log::Warn("configuration document not loaded: cannot read " + path);
    return;
  }
  ConfigsLoaded().Invoke(*text);
}

void NetworkManager::OnDestroy() {
  // Drops a download still on its way, which has no use once its owner is gone.
  request_.Cancel();
  if (Statics().instance == this) Statics().instance = nullptr;
}

}  // namespace bf
