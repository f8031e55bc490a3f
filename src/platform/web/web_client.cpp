/*
 * Runs HTTP transfers through a libcurl multi handle on one worker thread and gives the results to
 * callbacks on the main loop. Start queues a WebTransfer in incoming and wakes the worker; Run
 * moves it to waiting and then active, and once finished it returns through completed, which
 * BeginFrame empties. The core's mutex guards stop, incoming, cancels and completed, while active
 * and waiting belong to the worker alone. Cancelling sets an atomic flag that both threads check,
 * and also queues the transfer so the worker drops it early.
 */
#include "platform/web/web_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>

#include "platform/core/device.h"
#include "platform/core/log.h"

namespace bf {

namespace {
constexpr size_t MAX_HEADER_BYTES = 256u << 10;
}  // namespace

// One request from Send to delivery. Fields are touched by the worker until the transfer is
// handed back through the completed queue; the atomics are read by both sides at any time.
struct WebTransfer {
  WebRequest request;
  WebDoneCallback onDone;
  WebProgressCallback onProgress;
  WebImageCallback onImage;
  // Weak, because a handle can keep the transfer after the client is gone, and because the core's
  // own queues hold transfers, which would make a cycle.
  std::weak_ptr<WebClientCore> core;

  // Worker side.
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  // Lets Finish tell the size limit from other write failures, since libcurl reports both with the
  // same code.
  bool tooLarge = false;
  size_t headerBytes = 0;
  std::string reason;  // reason phrase of the last status line
  WebResponse response;
  WebImage image;

  // Both sides.
  std::atomic<bool> cancelled{false};
  std::atomic<uint64_t> dlNow{0}, dlTotal{0}, ulNow{0}, ulTotal{0};

  // Main loop side.
  WebProgress reported;
  bool delivered = false;

  // Four separate loads, so the numbers may come from slightly different moments.
  WebProgress Progress() const { return {dlNow.load(), dlTotal.load(), ulNow.load(), ulTotal.load()}; }
};

struct WebClientCore {
  CURLM* multi = nullptr;
  std::mutex mutex;
  bool stop = false;
  // Shared pointers keep each transfer alive while libcurl holds raw pointers into it.
  std::vector<std::shared_ptr<WebTransfer>> incoming, cancels, completed;
  // Worker side.
  std::vector<std::shared_ptr<WebTransfer>> active, waiting;

  WebClientCore() { multi = curl_multi_init(); }
  ~WebClientCore() { curl_multi_cleanup(multi); }
  // curl_multi_wakeup may be called from another thread; it ends the worker's curl_multi_poll
  // early.
  void Wake() { curl_multi_wakeup(multi); }
  // Called by the worker, and by Start on the main loop for a refused request. It takes the mutex,
  // so the caller must not hold it.
  void Hand(std::shared_ptr<WebTransfer> t) {
    std::lock_guard lock(mutex);
    completed.push_back(std::move(t));
  }
  void Run();
  bool TakeQueues();
  void Cancel(const std::shared_ptr<WebTransfer>& t);
  void StartWaiting();
  void CollectFinished();
  void Release(WebTransfer& t);
};

// --- libcurl callbacks (worker thread) -----------------------------------------------------

namespace {

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<WebTransfer*>(user);
  size_t n = size * count;
  // Returning fewer bytes than were offered makes libcurl abort. With a limit of 1000 and 900
  // bytes stored, a chunk of 200 would make 1100, so it is refused whole and the 900 stay.
  if (t->response.text.size() + n > t->request.maxResponseBytes) {
    t->tooLarge = true;
    return 0;
  }
  t->response.text.append(data, n);
  return n;
}

std::string Trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
  return b == s.npos ? std::string() : std::string(s.substr(b, e - b + 1));
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<WebTransfer*>(user);
  size_t n = size * count;
  // Counts over the whole transfer, redirects included; it is not reset when the header list is
  // cleared below.
  t->headerBytes += n;
  if (t->headerBytes > MAX_HEADER_BYTES) return 0;
  std::string_view line(data, n);
  if (line.substr(0, 5) == "HTTP/") {
    // A new answer (after a redirect or an interim status): start over.
    t->response.headers.clear();
    // In "HTTP/1.1 404 Not Found" the first space is at 8 and the second at 12, so the reason is
    // "Not Found". A status line without a phrase leaves it empty.
    size_t codeEnd = line.find(' ', line.find(' ') + 1);
    t->reason = codeEnd == line.npos ? "" : Trim(line.substr(codeEnd + 1));
  } else if (size_t colon = line.find(':'); colon != line.npos) {
    // Split at the first colon, so colons inside a value survive. Trim also removes the line
    // ending. The blank line that closes the headers has no colon and is skipped.
    t->response.headers.push_back({Trim(line.substr(0, colon)), Trim(line.substr(colon + 1))});
  }
  return n;
}

int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
  auto* t = static_cast<WebTransfer*>(user);
  t->dlTotal = static_cast<uint64_t>(dlTotal);
  t->dlNow = static_cast<uint64_t>(dlNow);
  t->ulTotal = static_cast<uint64_t>(ulTotal);
  t->ulNow = static_cast<uint64_t>(ulNow);
  // A nonzero result makes libcurl abort, so a cancelled transfer can stop here even before the
  // worker reads the cancels queue.
  return t->cancelled ? 1 : 0;
}

long Millis(double seconds) { return seconds > 0 ? std::max(1L, static_cast<long>(seconds * 1000.0)) : 0L; }

void SetMethodAndBody(CURL* e, WebTransfer& t) {
  const WebRequest& r = t.request;
  switch (r.method) {
    case HttpMethod::Get:
      curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
      return;
    case HttpMethod::Head:
      curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
      return;
    case HttpMethod::Post:
      break;
    default:
      // Replaces only the method word; the body is still attached through the POST options below.
      curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, WebRequest::MethodName(r.method));
      break;
  }
  // Without this return, the POST options would give a bare DELETE an empty form body.
  if (r.method == HttpMethod::Delete && r.body.empty()) return;
  // The size is given explicitly because a body may contain NUL bytes. libcurl does not copy the
  // body, so the request must stay unchanged until the transfer is released.
  curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
  curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
}

// Gives libcurl raw pointers to t, so t must stay where it is until Release. On false, easy is
// still null.
bool Setup(WebTransfer& t) {
  CURL* e = curl_easy_init();
  if (!e) return false;
  t.easy = e;
  const WebRequest& r = t.request;
  curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
  // Keeps libcurl from using signals for timeouts, which does not work in a program with several
  // threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // Problem checks only the first address; this holds redirect targets to the same two protocols.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // With no redirects allowed, a 3xx answer is delivered as the response itself.
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, r.maxRedirects > 0 ? 1L : 0L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, r.maxRedirects)));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(r.timeoutSeconds));
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(r.connectTimeoutSeconds));
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxResponseBytes));
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_USERAGENT, "Brawlfield");
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
  // libcurl calls the progress function only when this is off, and cancelling relies on it.
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
  SetMethodAndBody(e, t);
  // No "Expect: 100-continue" round trip before bodies.
  t.headerList = curl_slist_append(t.headerList, "Expect:");
  for (const auto& h : r.headers) {
    // "Name;" is how libcurl sends a header with an empty value.
    std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
    t.headerList = curl_slist_append(t.headerList, line.c_str());
  }
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
  return true;
}

void Finish(WebTransfer& t, CURLcode rc) {
  WebResponse& resp = t.response;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &resp.statusCode);
  // The limits come first: when a callback stops the transfer, rc holds only a general write
  // error.
  if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
    resp.error = "response larger than " + std::to_string(t.request.maxResponseBytes) + " bytes";
  } else if (t.headerBytes > MAX_HEADER_BYTES) {
    resp.error = "response headers larger than " + std::to_string(MAX_HEADER_BYTES) + " bytes";
  } else if (rc != CURLE_OK) {
    // libcurl may leave the buffer empty, in which case the general text for the code is used.
    resp.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(rc);
  } else if (resp.statusCode >= 400) {
    // An HTTP error is still a completed transfer for libcurl, so the message is built here, for
    // example "404 Not Found".
    resp.error = std::to_string(resp.statusCode) + (t.reason.empty() ? "" : " " + t.reason);
  }
  t.dlNow = resp.text.size();
  // Decoding runs on the worker, which keeps the main loop free but holds up the other transfers
  // meanwhile.
  if (t.onImage && resp.ok()) {
    std::string error;
    t.image = WebImage::Decode(resp.text, error);
    if (!t.image.valid()) resp.error = error;
  }
}

}  // namespace

// --- worker --------------------------------------------------------------------------------

void WebClientCore::Release(WebTransfer& t) {
  // A handle must leave the multi handle before it is cleaned up, and the header list must outlive
  // it. Transfers that never started have both pointers null, and a second call does nothing.
  if (t.easy) {
    curl_multi_remove_handle(multi, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }
  curl_slist_free_all(t.headerList);
  t.headerList = nullptr;
}

bool WebClientCore::TakeQueues() {
  std::vector<std::shared_ptr<WebTransfer>> cancelNow;
  {
    std::lock_guard lock(mutex);
    if (stop) return false;
    // Incoming is moved before the cancels are handled, so a request sent and cancelled between
    // two passes is already in waiting when Cancel looks for it.
    waiting.insert(waiting.end(), incoming.begin(), incoming.end());
    incoming.clear();
    cancelNow.swap(cancels);
  }
  // Outside the lock, because Cancel calls Hand, which takes the same non-recursive mutex.
  for (auto& t : cancelNow) Cancel(t);
  return true;
}

void WebClientCore::Cancel(const std::shared_ptr<WebTransfer>& t) {
  // A transfer that has already finished is in neither list, and nothing happens.
  for (auto* list : {&active, &waiting}) {
    auto it = std::find(list->begin(), list->end(), t);
    if (it == list->end()) continue;
    Release(*t);
    list->erase(it);
    Hand(t);
  }
}

void WebClientCore::StartWaiting() {
  while (active.size() < static_cast<size_t>(WebClient::MAX_PARALLEL) && !waiting.empty()) {
    auto t = waiting.front();
    waiting.erase(waiting.begin());
    if (t->cancelled) {
      Hand(t);
    } else if (!Setup(*t) || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
      t->response.error = "cannot start the request";
      Release(*t);
      Hand(t);
    } else {
      active.push_back(t);
    }
  }
}

void WebClientCore::CollectFinished() {
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    auto it =
        std::find_if(active.begin(), active.end(), [&](auto& t) { return t->easy == msg->easy_handle; });
    if (it == active.end()) continue;
    // Copied, because erasing the list entry could otherwise drop the last reference. Finish also
    // has to read the result before Release, since msg does not survive the removal of its handle.
    auto t = *it;
    Finish(*t, msg->data.result);
    active.erase(it);
    Release(*t);
    Hand(t);
  }
}

void WebClientCore::Run() {
  while (TakeQueues()) {
    StartWaiting();
    int running = 0;
    curl_multi_perform(multi, &running);
    CollectFinished();
    // Finished transfers may have freed places, so waiting requests start now and not after the
    // poll.
    if (!waiting.empty() && active.size() < static_cast<size_t>(WebClient::MAX_PARALLEL)) continue;
    // Sleeps until there is socket activity, a timeout libcurl needs, a Wake or 500 ms.
    curl_multi_poll(multi, nullptr, 0, 500, nullptr);
  }
  // On stop, unfinished transfers are dropped without going through completed. Their handles must
  // leave the multi handle before the core's destructor cleans it up.
  for (auto& t : active) Release(*t);
  active.clear();
  waiting.clear();
}

// --- handle --------------------------------------------------------------------------------

void WebRequestHandle::Cancel() {
  // The exchange lets only the first call through, so a transfer is queued for cancelling once.
  if (!transfer_ || transfer_->cancelled.exchange(true)) return;
  if (auto core = transfer_->core.lock()) {
    {
      std::lock_guard lock(core->mutex);
      core->cancels.push_back(transfer_);
    }
    core->Wake();
  }
}

bool WebRequestHandle::done() const { return transfer_ && (transfer_->delivered || transfer_->cancelled); }

WebProgress WebRequestHandle::progress() const { return transfer_ ? transfer_->Progress() : WebProgress{}; }

// --- client (main loop) --------------------------------------------------------------------

WebClient::WebClient() {
  // libcurl's global setup is done once per process, while each device has its own client.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  core_ = std::make_shared<WebClientCore>();
  // The raw pointer stays valid because the destructor joins the thread before core_ is released.
  worker_ = std::thread([core = core_.get()] { core->Run(); });
}

WebClient::~WebClient() {
  {
    std::lock_guard lock(core_->mutex);
    core_->stop = true;
  }
  core_->Wake();
  worker_.join();
}

WebClient& WebClient::Current() { return Device::Current().GetOrAddSystem<WebClient>(); }

WebRequestHandle WebClient::Start(std::shared_ptr<WebTransfer> t) {
  t->core = core_;
  live_.push_back(t);
  std::string problem = t->request.Problem();
  if (!problem.empty()) {
    t->response.error = problem;
    // A refused request takes the same way back as a finished one, so its callback runs in a later
    // BeginFrame and not inside Send.
    core_->Hand(t);
    return WebRequestHandle(t);
  }
  {
    std::lock_guard lock(core_->mutex);
    core_->incoming.push_back(t);
  }
  core_->Wake();
  return WebRequestHandle(t);
}

WebRequestHandle WebClient::Send(WebRequest request, WebDoneCallback onDone, WebProgressCallback onProgress) {
  auto t = std::make_shared<WebTransfer>();
  t->request = std::move(request);
  t->onDone = std::move(onDone);
  t->onProgress = std::move(onProgress);
  return Start(std::move(t));
}

WebRequestHandle WebClient::Get(std::string url, WebDoneCallback onDone) {
  return Send(WebRequest::Get(std::move(url)), std::move(onDone));
}

WebRequestHandle WebClient::Post(std::string url, std::string body, std::vector<WebHeader> headers,
                                 WebDoneCallback onDone) {
  return Send(WebRequest::Post(std::move(url), std::move(body), std::move(headers)), std::move(onDone));
}

WebRequestHandle WebClient::DownloadImage(std::string url, WebImageCallback onDone) {
  auto t = std::make_shared<WebTransfer>();
  t->request = WebRequest::Get(std::move(url));
  // Setting onImage is what makes Finish decode the body and BeginFrame choose the image callback.
  t->onImage = std::move(onDone);
  return Start(std::move(t));
}

namespace {
// A throwing callback must not take the main loop down with it.
template <class Fn>
void Guarded(const char* what, Fn fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string("Web request ") + what + " callback threw: " + e.what());
  } catch (...) {
    Log::Error(std::string("Web request ") + what + " callback threw");
  }
}
}  // namespace

void WebClient::ReportProgress(WebTransfer& t) {
  if (!t.onProgress || t.cancelled) return;
  WebProgress now = t.Progress();
  // An idle transfer reports nothing: the callback runs only when a number has changed.
  if (now == t.reported) return;
  t.reported = now;
  Guarded("progress", [&] { t.onProgress(now); });
}

void WebClient::BeginFrame() {
  std::vector<std::shared_ptr<WebTransfer>> done;
  {
    std::lock_guard lock(core_->mutex);
    // Swapped out under the lock so that callbacks run without it; one that sends a request takes
    // this mutex again.
    done.swap(core_->completed);
  }
  auto live = live_;  // callbacks may send more
  for (auto& t : live) ReportProgress(*t);
  for (auto& t : done) {
    t->delivered = true;
    // Covers a cancel that came after the transfer finished, including one made by an earlier
    // callback in this loop.
    if (t->cancelled) continue;
    // Gives the final byte count before the completion callback.
    ReportProgress(*t);
    if (t->onImage)
      Guarded("completion", [&] { t->onImage(t->response, t->image); });
    else if (t->onDone)
      Guarded("completion", [&] { t->onDone(t->response); });
  }
  std::erase_if(live_, [](auto& t) { return t->delivered || t->cancelled; });
}

}  // namespace bf
