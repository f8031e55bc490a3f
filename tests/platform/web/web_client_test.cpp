// Asynchronous HTTP against a server inside the test: methods, bodies and headers, delivery on
// the main loop, failures, limits, progress, cancelling and the cap on parallel transfers.
#include "platform/web/web_client.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "platform/web/local_http_server.h"
#include "platform/web/web_test_util.h"

namespace bf {
namespace {

using test::HttpRecord;
using test::HttpReply;
using test::LocalHttpServer;

// Drives WebClient against a server running in the same process. The tests install a handler that
// picks its reply from the request, send through the client and then tick a device, because
// completions are handed out while the device ticks. Callbacks write into locals captured by
// reference, so a test keeps ticking until they have run, or cancels them, before it reads those
// locals. What the server recorded is then compared with what the callbacks saw.
class WebClientTest : public ::testing::Test {
 protected:
  // Sends and waits for the one completion.
  WebResponse Run(WebRequest request) {
    std::optional<WebResponse> out;
    web().Send(std::move(request), [&](const WebResponse& r) { out = r; });
    // EXPECT, because the fatal ASSERT macros cannot be used in a function that returns a value.
    // After a timeout the caller gets a default response.
    EXPECT_TRUE(test::TickUntil(device_, [&] { return out.has_value(); }));
    return out.value_or(WebResponse{});
  }
  WebClient& web() {
    Device::Scope s(device_);
    return WebClient::Current();
  }

  Device device_;
  // Members are destroyed in reverse order, so the server goes before the device.
  LocalHttpServer server_;
};

TEST_F(WebClientTest, GetIsDeliveredOnTheMainLoop) {
  server_.SetHandler([](const HttpRecord&) {
    return HttpReply{.headers = {{"X-Answer", "42"}}, .body = "hello"};
  });
  std::optional<WebResponse> got;
  std::thread::id calledOn;
  Device* currentInCallback = nullptr;
  // The target must reach the server byte for byte, with %22 and %24 still escaped.
  WebRequest request = WebRequest::Get(server_.url("/node/a.json?orderBy=%22%24key%22&x=1"));
  request.headers = {{"X-Client", "brawl"}, {"X-Empty", ""}};
  web().Send(request, [&](const WebResponse& r) {
    got = r;
    calledOn = std::this_thread::get_id();
    currentInCallback = Device::CurrentOrNull();
  });
  ASSERT_TRUE(server_.WaitForRequests(1));
  // No tick happens here. The server already has the request, so 100 ms gives a worker thread
  // ample time to deliver too early, if it were going to.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(got.has_value()) << "delivered outside the main loop";
  ASSERT_TRUE(test::TickUntil(device_, [&] { return got.has_value(); }));
  EXPECT_EQ(calledOn, std::this_thread::get_id());
  // The scope inside web() ended long ago, so it is the tick that makes the device current for the
  // callback.
  EXPECT_EQ(currentInCallback, &device_);
  EXPECT_TRUE(got->ok()) << got->error;
  EXPECT_EQ(got->statusCode, 200);
  EXPECT_EQ(got->text, "hello");
  // Two spellings, neither the one the server sent, show that header lookup ignores case.
  ASSERT_NE(got->Header("x-answer"), nullptr);
  EXPECT_EQ(*got->Header("X-ANSWER"), "42");
  HttpRecord rec = server_.requests().at(0);
  EXPECT_EQ(rec.method, "GET");
  EXPECT_EQ(rec.target, "/node/a.json?orderBy=%22%24key%22&x=1");
  EXPECT_EQ(rec.Header("X-Client"), "brawl");
  EXPECT_TRUE(rec.HasHeader("X-Empty"));
  EXPECT_EQ(web().pendingCount(), 0u);
}

TEST_F(WebClientTest, MethodsCarryTheirBodyAndHeaders) {
  server_.SetHandler([](const HttpRecord& r) { return HttpReply{.body = r.method + ":" + r.body}; });
  struct Case {
    HttpMethod method;
    std::string body;
    const char* wire;
  };
  const Case cases[] = {
      {HttpMethod::Post, "{\"a\":1}", "POST"},   {HttpMethod::Put, "{\"b\":2}", "PUT"},
      {HttpMethod::Patch, "{\"c\":3}", "PATCH"}, {HttpMethod::Delete, "{ \"dummy\" : \"dummies\"}", "DELETE"},
      {HttpMethod::Delete, "", "DELETE"},        {HttpMethod::Post, std::string(100000, 'z'), "POST"},
  };
  for (const auto& c : cases) {
    WebRequest request;
    request.method = c.method;
    request.url = server_.url("/x");
    request.body = c.body;
    // The override header must travel as plain data: the POST row still has to come back as
    // "POST:" plus its body.
    request.headers = {{"Content-Type", "application/json"}, {"X-HTTP-Method-Override", "PUT"}};
    WebResponse r = Run(request);
    EXPECT_EQ(r.text, std::string(c.wire) + ":" + c.body);
  }
  auto recs = server_.requests();
  // Run finishes one request before the next starts, so records line up with the cases. The fatal
  // check guards the fixed indexes below.
  ASSERT_EQ(recs.size(), std::size(cases));
  EXPECT_EQ(recs[0].Header("Content-Type"), "application/json");
  EXPECT_EQ(recs[0].Header("X-HTTP-Method-Override"), "PUT");
  // Row 5 is the 100000 byte POST, the size at which some HTTP clients first ask the server's
  // permission to send.
  EXPECT_FALSE(recs[5].HasHeader("Expect")) << "no 100-continue round trip";
  // The convenience forms.
  std::optional<WebResponse> viaPost;
  web().Post(server_.url("/p"), "body", {{"X-A", "1"}}, [&](const WebResponse& r) { viaPost = r; });
  ASSERT_TRUE(test::TickUntil(device_, [&] { return viaPost.has_value(); }));
  EXPECT_EQ(viaPost->text, "POST:body");
}

// A port nobody listens on.
int ClosedPort() {
  // The server takes a port and gives it up when it is destroyed on return, after the number has
  // been read.
  LocalHttpServer s;
  return s.port();
}

TEST_F(WebClientTest, FailuresArriveAsAnErrorText) {
  server_.SetHandler([](const HttpRecord& r) {
    if (r.target == "/missing")
      return HttpReply{.status = 404, .reason = "Not Found", .body = "no such node"};
    if (r.target == "/boom") return HttpReply{.status = 500, .reason = "Internal Server Error"};
    if (r.target == "/drop") return HttpReply{.mode = HttpReply::Mode::Drop};
    if (r.target == "/hang") return HttpReply{.mode = HttpReply::Mode::Hang};
    if (r.target == "/big") return HttpReply{.body = std::string(5000, 'b')};
    // The same 5000 bytes in five pieces try the limit on a body that arrives bit by bit.
    if (r.target == "/bigchunks") return HttpReply{.body = std::string(5000, 'b'), .chunks = 5};
    if (r.target == "/tofile")
      return HttpReply{.status = 302, .headers = {{"Location", "file:///etc/passwd"}}};
    return HttpReply{};
  });
  auto get = [&](const std::string& target) { return WebRequest::Get(server_.url(target)); };
  auto limited = [&](const std::string& target) {
    WebRequest r = get(target);
    r.maxResponseBytes = 1000;
    return r;
  };
  WebRequest hang = get("/hang");
  // Far below the 10 seconds TickUntil allows, so the client's own timeout ends this request, not
  // the test's.
  hang.timeoutSeconds = 0.3;
  WebRequest badHeader = get("/ok");
  // Sent as it stands, the line break would end X-Evil and start a second header, so the request
  // must be refused.
  badHeader.headers = {{"X-Evil", "a\r\nInjected: 1"}};
  struct Case {
    const char* name;
    WebRequest request;
    // Searched for as a part of the error, so "onnect" accepts both "Connect" and "connect".
    std::string errorHas;
    // 0 where no status line arrived. A transfer given up after the headers keeps its status, as
    // with 200 for an oversized body.
    long status;
  };
  const Case cases[] = {
      {"404 keeps the body", get("/missing"), "404 Not Found", 404},
      {"500", get("/boom"), "500 Internal Server Error", 500},
      {"nobody listening", WebRequest::Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"),
       "onnect", 0},
      {"closed without answer", get("/drop"), "", 0},
      {"timeout", hang, "timed out", 0},
      {"too large (length known)", limited("/big"), "larger than 1000 bytes", 200},
      {"too large (trickled)", limited("/bigchunks"), "larger than 1000 bytes", 200},
      {"redirect to a file", get("/tofile"), "", 302},
      {"file scheme", WebRequest::Get("file:///etc/passwd"), "only http and https", 0},
      {"header injection", badHeader, "line break", 0},
  };
  size_t contacted = server_.requests().size();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WebResponse r = Run(c.request);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << r.error;
    EXPECT_EQ(r.statusCode, c.status);
    if (c.status == 404) {
      EXPECT_EQ(r.text, "no such node");
    }
  }
  // The last two never reached the server.
  EXPECT_EQ(server_.requests().size(), contacted + std::size(cases) - 3);
}

TEST_F(WebClientTest, ProgressGrowsUntilTheWholeBodyArrived) {
  const std::string body(256 * 1024, 'p');
  server_.SetHandler(
      [&](const HttpRecord&) { return HttpReply{.body = body, .chunks = 8, .chunkPauseMs = 30}; });
  std::vector<WebProgress> reports;
  std::optional<WebResponse> got;
  web().Send(
      WebRequest::Get(server_.url("/file")), [&](const WebResponse& r) { got = r; },
      [&](const WebProgress& p) {
        EXPECT_FALSE(got.has_value()) << "progress after completion";
        reports.push_back(p);
      });
  ASSERT_TRUE(test::TickUntil(device_, [&] { return got.has_value(); }));
  EXPECT_EQ(got->text.size(), body.size());
  // At least two, because the first report must show a part and the last one the whole.
  ASSERT_GE(reports.size(), 2u);
  for (size_t i = 1; i < reports.size(); ++i) EXPECT_GE(reports[i].downloaded, reports[i - 1].downloaded);
  EXPECT_EQ(reports.back().downloaded, body.size());
  EXPECT_EQ(reports.back().downloadTotal, body.size());
  EXPECT_FLOAT_EQ(reports.back().fraction(), 1.0f);
  EXPECT_LT(reports.front().fraction(), 1.0f);
}

TEST_F(WebClientTest, CancelledRequestsNeverCallBack) {
  server_.SetHandler([](const HttpRecord& r) {
    return r.target == "/hang" ? HttpReply{.mode = HttpReply::Mode::Hang}
                               : HttpReply{.body = "late", .delayMs = 200};
  });
  int calls = 0;
  WebRequestHandle hanging = web().Get(server_.url("/hang"), [&](const WebResponse&) { ++calls; });
  WebRequestHandle slow = web().Get(server_.url("/slow"), [&](const WebResponse&) { ++calls; });
  // Both must be in flight before they are cancelled; otherwise the test might only remove
  // requests that were still waiting.
  ASSERT_TRUE(server_.WaitForRequests(2));
  hanging.Cancel();
  slow.Cancel();
  EXPECT_TRUE(hanging.done());
  // Outlasts the 200 ms delay of /slow, so a late answer would have had time to call back.
  test::TickFor(device_, 0.5);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(web().pendingCount(), 0u);
  // Cancelling must also close the hanging connection, not just silence its callback. The server
  // notices a little later, hence up to 3 seconds of polling.
  EXPECT_TRUE(test::TickUntil(
      device_, [&] { return server_.closedByClient() == 1; }, 3));
}

TEST_F(WebClientTest, ADeviceGoneWithRequestsInFlightCallsNothing) {
  server_.SetHandler([](const HttpRecord&) { return HttpReply{.mode = HttpReply::Mode::Hang}; });
  int calls = 0;
  // Declared outside the block so that it outlives the device it came from.
  WebRequestHandle handle;
  {
    Device device;
    Device::Scope s(device);
    handle = WebClient::Current().Get(server_.url("/hang"), [&](const WebResponse&) { ++calls; });
    // Refused for its scheme, but its error is still undelivered since nothing ticks. Destroying
    // the device thus meets both a running request and a finished one.
    WebClient::Current().Get("file:///x", [&](const WebResponse&) { ++calls; });
    ASSERT_TRUE(server_.WaitForRequests(1));
  }
  handle.Cancel();  // harmless once the device is gone
  EXPECT_EQ(calls, 0);
}

TEST_F(WebClientTest, ManyRequestsWaitForAFreeSlotAndAllComplete) {
  // The 40 ms delay makes transfers overlap, so a missing cap would show in the server's peak.
  server_.SetHandler([](const HttpRecord& r) { return HttpReply{.body = r.target, .delayMs = 40}; });
  const int count = 3 * WebClient::MAX_PARALLEL;
  std::vector<std::string> answers;
  for (int i = 0; i < count; ++i)
    web().Get(server_.url("/" + std::to_string(i)), [&](const WebResponse& r) { answers.push_back(r.text); });
  ASSERT_TRUE(test::TickUntil(device_, [&] { return answers.size() == static_cast<size_t>(count); }));
  EXPECT_LE(server_.maxConcurrent(), WebClient::MAX_PARALLEL);
  // Sorting puts equal answers side by side. The right number of answers with no duplicate means
  // each target was answered once.
  std::sort(answers.begin(), answers.end());
  EXPECT_EQ(std::adjacent_find(answers.begin(), answers.end()), answers.end());
}

TEST_F(WebClientTest, ACallbackMaySendTheNextRequest) {
  std::vector<std::string> order;
  server_.SetHandler([](const HttpRecord& r) { return HttpReply{.body = r.target}; });
  web().Get(server_.url("/first"), [&](const WebResponse& r) {
    order.push_back(r.text);
    // Needs no scope of its own, because the device is current during a callback.
    WebClient::Current().Get(server_.url("/second"),
                             [&](const WebResponse& r2) { order.push_back(r2.text); });
  });
  ASSERT_TRUE(test::TickUntil(device_, [&] { return order.size() == 2; }));
  EXPECT_EQ(order, (std::vector<std::string>{"/first", "/second"}));
}

}  // namespace
}  // namespace bf
