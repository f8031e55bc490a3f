// The remote database client against a server inside the test: node addresses, the request
// each operation sends, auth in the query (and never in the log), callbacks on the main loop.
#include "saves/firebase_main.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>

#include "platform/core/json.h"
#include "platform/core/world.h"
#include "platform/prefs/log_capture.h"
#include "platform/web/local_http_server.h"
#include "platform/web/web_test_util.h"
#include "saves/firebase_manager.h"
#include "saves/firebase_settings.h"

namespace bf {
namespace {

using test::HttpRecord;
using test::HttpReply;

// Checks FirebaseMain first without a network, by comparing the URLs it builds, then against a
// LocalHttpServer owned by a fixture. Requests are asynchronous: a test starts them, then ticks
// the device until captured flags or counters show that the callbacks ran, so those locals must
// outlive the wait. The server's handler decides each answer, and tests replace it when they need
// an echo, a delay or a JSON tree. The last test destroys the FirebaseManager object while answers
// are pending, to see which callbacks depend on it.
TEST(FirebaseMain, NodesAddressTheirPath) {
  Device device;
  Device::Scope scope(device);
  FirebaseSettings::Current().defaultHost = "brawl-db.invalid";
  FirebaseMain root;
  EXPECT_EQ(root.Key, "");
  EXPECT_EQ(root.FullKey, "");
  EXPECT_EQ(root.Parent, nullptr);
  EXPECT_EQ(root.FullURL(), "https://brawl-db.invalid/.json");
  FirebaseMain params = root.Child("Params");
  EXPECT_EQ(params.Key, "Params");
  EXPECT_EQ(params.FullKey, "/Params");
  EXPECT_EQ(params.FullURL(), "https://brawl-db.invalid/Params.json");
  FirebaseMain ab = FirebaseMain("h.invalid", "tok").Child("a").Child("b");
  EXPECT_EQ(ab.FullKey, "/a/b");
  EXPECT_EQ(ab.Auth, "tok");
  // The nodes between the host and "b" were temporaries, gone at the end of that statement, so the
  // Parent chain has to keep its nodes alive by itself. ASSERT stops the test before the
  // dereferences below if the link is null.
  ASSERT_NE(ab.Parent, nullptr);
  EXPECT_EQ(ab.Parent->FullKey, "/a");
  EXPECT_EQ(ab.Parent->Parent->FullKey, "");
  FirebaseMain copy = ab.Copy();
  EXPECT_EQ(copy.FullURL(), ab.FullURL());
  // A copy shares the parent node instead of cloning the chain: the pointers themselves are equal.
  EXPECT_EQ(copy.Parent, ab.Parent);
  EXPECT_EQ(FirebaseMain(root, "x", "other").Auth, "other");
  EXPECT_EQ(FirebaseMain::GetTimeStamp(), R"({".sv": "timestamp"})");
  // Auth is appended to the caller's query, or stands alone.
  FirebaseMain node("h.invalid", "s3cr3t");
  EXPECT_EQ(node.RequestURL(FirebaseParam().OrderByKey().ToString()),
            "https://h.invalid/.json?orderBy=%22%24key%22&auth=s3cr3t");
  EXPECT_EQ(node.RequestURL(""), "https://h.invalid/.json?auth=s3cr3t");
  // With neither a query nor a token the question mark is dropped too, leaving the plain node
  // address.
  EXPECT_EQ(FirebaseMain("h.invalid").RequestURL(""), "https://h.invalid/.json");
  // Keys are percent-encoded one by one; the scheme is recognised in any case.
  struct Case {
    const char* host;
    const char* key;
    const char* url;
  };
  const Case cases[] = {
      {"h.invalid", "a b", "https://h.invalid/a%20b.json"},
      {"h.invalid/", "what?", "https://h.invalid/what%3F.json"},
      {"HTTP://h.invalid", "#top", "HTTP://h.invalid/%23top.json"},
      {"Https://h.invalid", "100%", "Https://h.invalid/100%25.json"},
  };
  for (const Case& c : cases) EXPECT_EQ(FirebaseMain(c.host).Child(c.key).FullURL(), c.url) << c.key;
}

class FirebaseClientTest : public ::testing::Test {
 protected:
  FirebaseClientTest() : scope_(device_) {
    server_.SetHandler([](const HttpRecord& r) {
      // rfind with position 0 can match only at the start, so this is a prefix test:
      // "/denied.json" matches with or without a query behind it.
      if (r.target.rfind("/denied", 0) == 0)
        return HttpReply{.status = 401, .reason = "Unauthorized", .body = r.target};
      return HttpReply{.body = "{\"echo\":\"" + r.method + " " + r.target + "\"}"};
    });
  }
  FirebaseMain Root(const std::string& auth = "") { return FirebaseMain("http://" + server_.host(), auth); }
  // Callbacks are delivered while the device ticks, so a test has to drive it rather than sleep.
  // Callers check the result, since the condition may never come true.
  bool Wait(const std::function<bool()>& done) { return test::TickUntil(device_, done); }

  // The order of these members matters: scope_ is built from device_, and destruction runs in
  // reverse, so the server goes first and the device last.
  Device device_;
  Device::Scope scope_;
  test::LocalHttpServer server_;
};

TEST_F(FirebaseClientTest, GetReadsTheNodeAndCallsOnlySuccess) {
  std::optional<std::string> ok, failed;
  Root().Child("Params").GetValue([&](const std::string& r) { ok = r; },
                                  [&](const std::string& e) { failed = e; });
  // Waiting for either outcome lets a failed request end the wait at once, and the next check then
  // reports it.
  ASSERT_TRUE(Wait([&] { return ok || failed; }));
  EXPECT_FALSE(failed);
  EXPECT_EQ(*ok, R"({"echo":"GET /Params.json"})");
  EXPECT_EQ(server_.requests().at(0).body, "");
}

TEST_F(FirebaseClientTest, EachOperationSendsItsRequest) {
  struct Case {
    const char* name;
    std::function<void(const FirebaseMain&)> run;
    const char* target;
    const char* override;  // "" = none
    const char* body;
  };
  const char* json = R"({"a":1})";
  const Case cases[] = {
      {"get with query", [](const FirebaseMain& n) { n.GetValue(FirebaseParam().OrderByKey()); },
       "/n.json?orderBy=%22%24key%22&auth=tok%26x%3D1", "", ""},
      {"set", [&](const FirebaseMain& n) { n.SetValue(json); }, "/n.json?auth=tok%26x%3D1", "PUT", json},
      {"update", [&](const FirebaseMain& n) { n.UpdateValue(json, "print=silent"); },
       "/n.json?print=silent&auth=tok%26x%3D1", "PATCH", json},
      {"push", [&](const FirebaseMain& n) { n.Push(json); }, "/n.json?auth=tok%26x%3D1", "", json},
      {"delete", [](const FirebaseMain& n) { n.Delete(); }, "/n.json?auth=tok%26x%3D1", "DELETE",
       R"({ "dummy" : "dummies"})"},
      {"timestamp", [](const FirebaseMain& n) { n.SetTimeStamp("t"); }, "/n/t.json?auth=tok%26x%3D1", "PUT",
       R"({".sv": "timestamp"})"},
  };
  // The token holds & and =, which would start a second parameter if sent raw. Encoded as %26 and
  // %3D, it arrives as one auth value.
  FirebaseMain node = Root("tok&x=1").Child("n");
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    cases[i].run(node);
    // Each case waits for its own request before the next one starts, so record i belongs to case
    // i. Sent together, they could arrive in another order.
    ASSERT_TRUE(server_.WaitForRequests(i + 1));
    HttpRecord r = server_.requests().at(i);
    // Only the first case reads. The writes all travel as POST, and the override header names the
    // real verb; push is a true POST and so carries no override.
    EXPECT_EQ(r.method, i == 0 ? "GET" : "POST");
    EXPECT_EQ(r.target, cases[i].target);
    EXPECT_EQ(r.Header("X-HTTP-Method-Override"), cases[i].override);
    if (*cases[i].override) {
      EXPECT_EQ(r.Header("Content-Type"), "application/json");
    }
    EXPECT_EQ(r.body, cases[i].body);
  }
  // Requests without callbacks complete silently.
  ASSERT_TRUE(Wait([&] { return WebClient::Current().pendingCount() == 0; }));
  // The test never creates this object itself. The flag below keeps it across scene loads, so a
  // scene change does not take the manager away.
  GameObject* manager = device_.world().Find("Firebase");
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->dontDestroyOnLoad());
  EXPECT_EQ(manager->GetComponent<FirebaseManager>(), FirebaseManager::instance());
}

TEST_F(FirebaseClientTest, FailuresGoOnlyToFailedWithTheSentJsonForSetAndUpdate) {
  int successes = 0;
  std::vector<std::string> errors;
  std::vector<std::pair<std::string, std::string>> withJson;
  FirebaseMain denied = Root().Child("denied");
  auto success = [&](const std::string&) { ++successes; };
  auto failed = [&](const std::string& e) { errors.push_back(e); };
  auto failedJson = [&](const std::string& e, const std::string& j) { withJson.emplace_back(e, j); };
  denied.GetValue(success, failed);
  denied.Push("{\"p\":1}", success, failed);
  denied.Delete(success, failed);
  denied.SetValue("{\"s\":1}", success, failedJson);
  denied.UpdateValue("{\"u\":1}", FirebaseParam().Shallow(), success, failedJson);
  // A refused connection has no HTTP status, so this error has its own text and is checked only
  // for not being empty.
  FirebaseMain("http://127.0.0.1:1").Child("x").GetValue(success, failed);  // nobody listens there
  // Four plain errors come from get, push, delete and the refused connection; set and update use
  // the two-argument callback and give the other two.
  ASSERT_TRUE(Wait([&] { return errors.size() == 4 && withJson.size() == 2; }));
  EXPECT_EQ(successes, 0);
  // Answers may come in any order, so the list is sorted before it is checked. An empty string
  // would sort first, which makes the check of front() below cover every error.
  std::sort(errors.begin(), errors.end());
  EXPECT_EQ(std::count(errors.begin(), errors.end(), "401 Unauthorized"), 3)
      << ::testing::PrintToString(errors);
  EXPECT_NE(errors.front(), "");
  std::sort(withJson.begin(), withJson.end(), [](auto& a, auto& b) { return a.second < b.second; });
  EXPECT_EQ(withJson[0], (std::pair<std::string, std::string>{"401 Unauthorized", "{\"s\":1}"}));
  EXPECT_EQ(withJson[1], (std::pair<std::string, std::string>{"401 Unauthorized", "{\"u\":1}"}));
}

TEST_F(FirebaseClientTest, DebugLogShowsTheOutcomeButNeverTheAuthValue) {
  // The characters &, = and / change under percent-encoding, so the raw and the encoded token
  // differ, while the piece "Zm9v" reads the same in both.
  const std::string secret = "tok&sig=Zm9v/bar";
  server_.SetHandler([](const HttpRecord& r) {
    // A server that echoes the query back, in the body and in an error.
    if (r.target.rfind("/denied", 0) == 0) return HttpReply{.status = 403, .reason = r.target};
    return HttpReply{.body = r.target};
  });
  test::LogCapture log;
  FirebaseManager::DebugAction() = true;
  int done = 0;
  Root(secret).Child("Params").GetValue([&](const std::string&) { ++done; });
  Root(secret).Child("denied").Push("{}", "", {}, [&](const std::string&) { ++done; });
  ASSERT_TRUE(Wait([&] { return done == 2; }));
  std::string all = log.All();
  // The match ends at "auth=": the echoed query is still logged, and the loop below checks that
  // its value is not.
  EXPECT_NE(
      all.find("OnGetSuccess\nFirebase: http://" + server_.host() + "/Params.json\nJson: /Params.json?auth="),
      std::string::npos)
      << all;
  EXPECT_NE(all.find("OnPushFailed\nFirebase: http://" + server_.host() + "/denied.json\nJson: 403"),
            std::string::npos)
      << all;
  for (const std::string& leak : {secret, std::string("tok%26sig"), std::string("Zm9v")})
    EXPECT_EQ(all.find(leak), std::string::npos) << leak << " in\n" << all;

  // The switch goes back off before the second capture starts, so this request must leave no
  // "OnGet" line there.
  FirebaseManager::DebugAction() = false;
  test::LogCapture quiet;
  Root().Child("Params").GetValue([&](const std::string&) { ++done; });
  ASSERT_TRUE(Wait([&] { return done == 3; }));
  EXPECT_FALSE(quiet.Contains("OnGet"));
}

// A database of the same REST protocol, as a JSON tree: GET reads a node, PUT (the override
// header) replaces it. Paths arrive percent-encoded and are decoded segment by segment.
class JsonTreeServer {
 public:
  explicit JsonTreeServer(test::LocalHttpServer& server) {
    // The handler captures this, so the object must stay alive and in place while requests can
    // arrive. The test waits for each answer before it goes on.
    server.SetHandler([this](const HttpRecord& r) { return Handle(r); });
  }
  // Handle changes the tree under mutex_. The test reads it directly, but only after the answers
  // to its writes have come back.
  Json tree = Json::object();

 private:
  // Turns each %XX into one byte, so multi-byte UTF-8 characters are rebuilt byte by byte: "a%20b"
  // gives "a b". A percent sign without two characters after it is kept as it is.
  static std::string Decode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '%' && i + 2 < text.size()) {
        out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        out += text[i];
      }
    }
    return out;
  }
  // The node's JSON pointer; nothing for an address that is not a node's.
  static std::optional<Json::json_pointer> NodeOf(std::string target) {
    target = target.substr(0, target.find('?'));
    // Six characters is the shortest address, "/.json". It is cut to "/" below, the loop then does
    // not run, and the empty pointer stands for the whole tree.
    if (target.find('#') != std::string::npos || target.size() < 6) return std::nullopt;
    if (target.compare(target.size() - 5, 5, ".json") != 0) return std::nullopt;
    target.resize(target.size() - 5);
    std::string pointer;
    for (size_t start = 1; start < target.size();) {
      size_t end = std::min(target.find('/', start), target.size());
      // Decoding comes after the split at slashes, so an encoded slash inside a key stays part of
      // that key.
      std::string key = Decode(target.substr(start, end - start));
      // A JSON pointer writes ~ as ~0 and / as ~1. The tilde has to go first: "a/b" becomes
      // "a~1b", while the reverse order would turn that into "a~01b". Stepping by 2 passes the
      // inserted text, whose own tilde would otherwise be found again without end.
      for (size_t at = 0; (at = key.find('~', at)) != std::string::npos; at += 2) key.replace(at, 1, "~0");
      for (size_t at = 0; (at = key.find('/', at)) != std::string::npos; at += 2) key.replace(at, 1, "~1");
      pointer += "/" + key;
      start = end + 1;
    }
    return Json::json_pointer(pointer);
  }
  HttpReply Handle(const HttpRecord& r) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto node = NodeOf(r.target);
    if (!node) return HttpReply{.status = 400, .reason = "Bad Request"};
    if (r.Header("X-HTTP-Method-Override") == "PUT") {
      // Indexing by pointer creates missing nodes on the way, so "/scores/x" works on an empty
      // tree. The empty pointer replaces the whole tree.
      tree[*node] = Json::parse(r.body);
      return HttpReply{.body = r.body};
    }
    // The contains test comes first because indexing a missing node would create it, and a read
    // must not change the tree.
    return HttpReply{.body = tree.contains(*node) ? tree[*node].dump() : "null"};
  }
  std::mutex mutex_;
};

TEST_F(FirebaseClientTest, KeysOfEveryKindAndTheRootRoundTripThroughAJsonTreeServer) {
  JsonTreeServer db(server_);
  // Writes, waits for the answer, and only then reads, so the read cannot overtake the write. No
  // failure callback is passed: a refused request shows as a wait that gave up, and the marker
  // text tells which half it was.
  auto roundTrip = [&](const FirebaseMain& node, const std::string& json) {
    std::optional<std::string> written, read;
    node.SetValue(json, [&](const std::string& r) { written = r; });
    if (!Wait([&] { return written.has_value(); })) return std::string("(not written)");
    node.GetValue([&](const std::string& r) { read = r; });
    if (!Wait([&] { return read.has_value(); })) return std::string("(not read)");
    return *read;
  };
  for (const char* key : {"with space", "what?", "#hash", "100%", "Привет", "🐔"}) {
    EXPECT_EQ(roundTrip(Root().Child("scores").Child(key), "7"), "7") << key;
    EXPECT_EQ(db.tree["scores"][key], 7) << key;
  }
  EXPECT_EQ(db.tree["scores"].size(), 6u);  // each key its own node, nothing written elsewhere
  EXPECT_EQ(roundTrip(Root(), R"({"Params":{"GameEnabled":true}})"), R"({"Params":{"GameEnabled":true}})");
  std::string upper = "HTTP://" + server_.host();
  EXPECT_EQ(roundTrip(FirebaseMain(upper).Child("Params"), "1"), "1");
}

TEST_F(FirebaseClientTest, PushAndDeleteAnswersEndWithTheManager) {
  // The delay keeps all three answers pending until the manager has been destroyed below.
  server_.SetHandler([](const HttpRecord&) { return HttpReply{.body = "{}", .delayMs = 100}; });
  int calls = 0;
  Root().Child("n").Push("{}", [&](const std::string&) { ++calls; });
  Root().Child("n").Delete([&](const std::string&) { ++calls; });
  Root().Child("n").GetValue([&](const std::string&) { ++calls; });
  device_.world().Destroy(FirebaseManager::instance()->gameObject());
  // Push and delete never report back here, so pendingCount is what shows that their answers have
  // arrived too. The extra ticks that follow give a late callback the chance to show itself.
  ASSERT_TRUE(Wait([&] { return calls == 1 && WebClient::Current().pendingCount() == 0; }));
  test::TickFor(device_, 0.1);
  EXPECT_EQ(calls, 1);  // only the read
  EXPECT_EQ(FirebaseManager::instance(), nullptr);
}

}  // namespace
}  // namespace bf
