// Asynchronous HTTP for one device (libcurl). Transfers run on a worker thread; their
// completions and progress reports are delivered on the device's main loop, at the start of a
// frame, so callbacks never race game code.
//   WebClient::Current().Get(url, [](const WebResponse& r) { if (r.ok()) Use(r.text); });
#pragma once

#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/core/device_system.h"
#include "platform/web/web_image.h"
#include "platform/web/web_request.h"

namespace bf {

class WebClient;
struct WebTransfer;
struct WebClientCore;

using WebDoneCallback = std::function<void(const WebResponse&)>;
using WebProgressCallback = std::function<void(const WebProgress&)>;
// `image` is empty (and `response.error` says why) unless a picture was decoded.
using WebImageCallback = std::function<void(const WebResponse& response, const WebImage& image)>;

// A request in flight. Cancel() drops it: its callbacks are never called.
class WebRequestHandle {
 public:
  WebRequestHandle() = default;
  void Cancel();
  bool done() const;
  WebProgress progress() const;
  bool valid() const { return transfer_ != nullptr; }

 private:
  friend class WebClient;
  explicit WebRequestHandle(std::shared_ptr<WebTransfer> t) : transfer_(std::move(t)) {}
  std::shared_ptr<WebTransfer> transfer_;
};

class WebClient : public DeviceSystem {
 public:
  static constexpr int MAX_PARALLEL = 8;  // transfers at once; more wait their turn

  WebClient();
  ~WebClient() override;

  // The current device's client, added on first use.
  static WebClient& Current();

  WebRequestHandle Send(WebRequest request, WebDoneCallback onDone, WebProgressCallback onProgress = {});
  WebRequestHandle Get(std::string url, WebDoneCallback onDone);
  WebRequestHandle Post(std::string url, std::string body, std::vector<WebHeader> headers,
                        WebDoneCallback onDone);
  // Downloads and decodes a PNG or JPEG picture (decoding happens off the main loop).
  WebRequestHandle DownloadImage(std::string url, WebImageCallback onDone);

  // Requests sent and not yet delivered.
  size_t pendingCount() const { return live_.size(); }

  void BeginFrame() override;

 private:
  WebRequestHandle Start(std::shared_ptr<WebTransfer> transfer);
  void ReportProgress(WebTransfer& t);

  std::shared_ptr<WebClientCore> core_;
  std::thread worker_;
  std::vector<std::shared_ptr<WebTransfer>> live_;  // main loop's view
};

}  // namespace bf
