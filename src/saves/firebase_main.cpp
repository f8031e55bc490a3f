/*
 * Addresses one node of a Firebase Realtime Database and reads, writes, appends to or deletes it
 * over its REST interface. The public overloads reduce to the form taking a string query, which
 * calls Send; Send builds the request, picks the HTTP method and routes the response to one of two
 * callbacks. Nodes form paths through the child constructor, which extends the parent's FullKey.
 * Logging happens only in debug mode, and the address and response text pass through Redact first.
 */
#include "saves/firebase_main.h"

#include <cctype>
#include <regex>
#include <string_view>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/web/url_encoding.h"
#include "saves/firebase_manager.h"
#include "saves/firebase_settings.h"

namespace bf {

namespace {

// Replaces the empty JSON that Delete hands to Send, so the POST carrying the override has a body.
const char* const DELETE_BODY = "{ \"dummy\" : \"dummies\"}";

// Indexed by the numeric value of Operation, so the names must stay in the enum's order; a value
// outside 0 to 4 would read past the array.
const char* OperationName(int op) {
  static const char* NAMES[] = {"Get", "Set", "Update", "Push", "Delete"};
  return NAMES[op];
}

// Only `text` is lowered, so `prefix` must be given in lower case. The cast matters because
// tolower is undefined for negative char values.
bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

bool HasScheme(const std::string& host) {
  return StartsWithNoCase(host, "https://") || StartsWithNoCase(host, "http://");
}

// The node's path in the address: each segment percent-encoded, so a key with a space, "?",
// "#" or "%" names that key and nothing else; the root is "/".
std::string EncodedPath(const std::string& fullKey) {
  std::string path;
  size_t start = 0;
  while (start < fullKey.size()) {
    size_t end = fullKey.find('/', start);
    if (end == std::string::npos) end = fullKey.size();
    // Empty segments are dropped, so leading, doubled and trailing slashes vanish: "/a//b/"
    // becomes "/a/b".
    if (end > start) path += "/" + UrlEncoding::Encode(std::string_view(fullKey).substr(start, end - start));
    start = end + 1;
  }
  return path.empty() ? "/" : path;
}

// Takes every trace of the access token out of a text that is about to be logged.
std::string Redact(std::string text, const std::string& auth) {
  // An empty token would be found at position 0 forever, so the loop must be skipped for it.
  if (!auth.empty()) {
    // The token may appear raw or as encoded for a query, so both spellings are replaced.
    for (const std::string& secret : {auth, UrlEncoding::Encode(auth)})
      for (size_t at; (at = text.find(secret)) != std::string::npos;)
        text.replace(at, secret.size(), "<auth>");
  }
  // Also catches a token that came in through the caller's query rather than Auth. The match stops
  // at a separator, space or quote: "auth=abc&x=1" becomes "auth=<auth>&x=1".
  static const std::regex AUTH_PARAM("auth=[^&#\\s\"']*");
  return std::regex_replace(text, AUTH_PARAM, "auth=<auth>");
}

}  // namespace

FirebaseMain::FirebaseMain() : DataBase(FirebaseSettings::Current().defaultHost) {}

FirebaseMain::FirebaseMain(std::string databaseURL, std::string auth)
    : DataBase(std::move(databaseURL)), Auth(std::move(auth)) {}

// The parent is copied, so the child stays valid after the original is gone and does not see later
// changes to it. The token comes from the argument alone, not from the parent. Under a parent with
// FullKey "/users", key "42" gives "/users/42"; a slash inside a key makes further levels.
FirebaseMain::FirebaseMain(const FirebaseMain& parent, const std::string& key, std::string auth)
    : Key(key),
      FullKey(parent.FullKey + "/" + key),
      Parent(std::make_shared<const FirebaseMain>(parent)),
      DataBase(parent.DataBase),
      Auth(std::move(auth)) {}

// Trailing slashes go from the host because EncodedPath always starts with one. A host without a
// scheme gets https, and the root node ends in "/.json".
std::string FirebaseMain::FullURL() const {
  std::string host = DataBase;
  while (!host.empty() && host.back() == '/') host.pop_back();
  return (HasScheme(host) ? "" : "https://") + host + EncodedPath(FullKey) + ".json";
}

// A placeholder the database server replaces with its own time when it stores the value, so the
// device's clock plays no part.
std::string FirebaseMain::GetTimeStamp() { return "{\".sv\": \"timestamp\"}"; }

std::string FirebaseMain::RequestURL(const std::string& param) const {
  FirebaseParam query(param);
  // The token is added to the caller's own query, and the "?" appears only when there is something
  // to follow it.
  if (!Auth.empty()) query = query.Auth(Auth);
  return query.empty() ? FullURL() : FullURL() + "?" + query.ToString();
}

FirebaseMain::Outcome FirebaseMain::WithJson(SuccessCallback success, FailedWithJsonCallback failed,
                                             const std::string& json) {
  Outcome out{std::move(success), {}};
  // An empty callback must stay empty: wrapped, it would look set to Send and throw
  // bad_function_call when invoked. The lambda keeps its own copy of the JSON because the response
  // arrives after the caller's string may be gone.
  if (failed)
    out.failed = [failed = std::move(failed), json](const std::string& error) { failed(error, json); };
  return out;
}

// Every operation ends up here. The request starts as a POST, and each case changes only what
// differs: Get switches the real method, Push stays as it is, and the other three remain POSTs
// with an override header.
WebRequestHandle FirebaseMain::Send(Operation op, const std::string& param, const std::string& json,
                                    Outcome outcome) const {
  WebRequest request = WebRequest::Post(RequestURL(param), json);
  // Methods other than GET and POST travel as an override header, as the database expects.
  auto withOverride = [&](const char* method) {
    // This assignment replaces the whole header list, so a header set earlier would be lost.
    request.headers = {{"Content-Type", "application/json"}, {"X-HTTP-Method-Override", method}};
  };
  switch (op) {
    case Operation::Get:
      request.method = HttpMethod::Get;
      break;
    case Operation::Set:
      withOverride("PUT");
      break;
    case Operation::Update:
      withOverride("PATCH");
      break;
    case Operation::Push:
      break;
    case Operation::Delete:
      withOverride("DELETE");
      request.body = DELETE_BODY;
      break;
  }
  // Append and remove belong to the manager object: when it is gone, nobody is told.
  bool owned = op == Operation::Push || op == Operation::Delete;
  // Looked up when sending and tested again when the response arrives. The request goes out either
  // way; without a manager the result is neither logged nor passed on. For the other operations
  // the reference is null and `owned` keeps it from being consulted.
  Ref<FirebaseManager> owner(owned ? FirebaseManager::Instance() : nullptr);
  // The callback holds a copy because this object may be a temporary, like the child in
  // SetTimeStamp, and be destroyed before the response comes.
  FirebaseMain node = *this;
  return WebClient::Current().Send(std::move(request),
                                   [node, op, owned, owner, outcome](const WebResponse& r) {
                                     if (owned && !owner) return;
                                     node.LogOutcome(op, r);
                                     // Success hands over the raw response text, failure only the
                                     // error text. Either callback may be empty.
                                     if (r.ok()) {
                                       if (outcome.success) outcome.success(r.text);
                                     } else if (outcome.failed) {
                                       outcome.failed(r.error);
                                     }
                                   });
}

void FirebaseMain::LogOutcome(Operation op, const WebResponse& response) const {
  if (!FirebaseManager::DebugAction()) return;
  std::string name = OperationName(static_cast<int>(op));
  Log::Info("On" + name + (response.ok() ? "Success" : "Failed"));
  Log::Info(Redact("Firebase: " + FullURL(), Auth));
  Log::Info(Redact("Json: " + (response.ok() ? response.text : response.error), Auth));
}

// --- the overloads -------------------------------------------------------------------------

WebRequestHandle FirebaseMain::GetValue(const std::string& param, SuccessCallback success,
                                        FailedCallback failed) const {
  return Send(Operation::Get, param, "", {std::move(success), std::move(failed)});
}
// A typed query is flattened to a string here, and RequestURL builds a FirebaseParam from it again
// so that the token can be added.
WebRequestHandle FirebaseMain::GetValue(const FirebaseParam& param, SuccessCallback success,
                                        FailedCallback failed) const {
  return GetValue(param.ToString(), std::move(success), std::move(failed));
}
WebRequestHandle FirebaseMain::GetValue(SuccessCallback success, FailedCallback failed) const {
  return GetValue(std::string(), std::move(success), std::move(failed));
}

WebRequestHandle FirebaseMain::SetValue(const std::string& json, const std::string& param,
                                        SuccessCallback success, FailedWithJsonCallback failed) const {
  // The JSON is passed twice, once as the body and once for the failure callback, so a caller can
  // retry with the same data.
  return Send(Operation::Set, param, json, WithJson(std::move(success), std::move(failed), json));
}
WebRequestHandle FirebaseMain::SetValue(const std::string& json, const FirebaseParam& param,
                                        SuccessCallback success, FailedWithJsonCallback failed) const {
  return SetValue(json, param.ToString(), std::move(success), std::move(failed));
}
WebRequestHandle FirebaseMain::SetValue(const std::string& json, SuccessCallback success,
                                        FailedWithJsonCallback failed) const {
  return SetValue(json, std::string(), std::move(success), std::move(failed));
}

// Sent as PATCH, which changes only the children named in the JSON, whereas SetValue replaces the
// whole node.
WebRequestHandle FirebaseMain::UpdateValue(const std::string& json, const std::string& param,
                                           SuccessCallback success, FailedWithJsonCallback failed) const {
  return Send(Operation::Update, param, json, WithJson(std::move(success), std::move(failed), json));
}
WebRequestHandle FirebaseMain::UpdateValue(const std::string& json, const FirebaseParam& param,
                                           SuccessCallback success, FailedWithJsonCallback failed) const {
  return UpdateValue(json, param.ToString(), std::move(success), std::move(failed));
}
WebRequestHandle FirebaseMain::UpdateValue(const std::string& json, SuccessCallback success,
                                           FailedWithJsonCallback failed) const {
  return UpdateValue(json, std::string(), std::move(success), std::move(failed));
}

// Appends a child under a key the server generates; on success the response text carries that key.
// Unlike SetValue, the failure callback does not get the JSON back.
WebRequestHandle FirebaseMain::Push(const std::string& json, const std::string& param,
                                    SuccessCallback success, FailedCallback failed) const {
  return Send(Operation::Push, param, json, {std::move(success), std::move(failed)});
}
WebRequestHandle FirebaseMain::Push(const std::string& json, const FirebaseParam& param,
                                    SuccessCallback success, FailedCallback failed) const {
  return Push(json, param.ToString(), std::move(success), std::move(failed));
}
WebRequestHandle FirebaseMain::Push(const std::string& json, SuccessCallback success,
                                    FailedCallback failed) const {
  return Push(json, std::string(), std::move(success), std::move(failed));
}

WebRequestHandle FirebaseMain::Delete(const std::string& param, SuccessCallback success,
                                      FailedCallback failed) const {
  return Send(Operation::Delete, param, "", {std::move(success), std::move(failed)});
}
WebRequestHandle FirebaseMain::Delete(const FirebaseParam& param, SuccessCallback success,
                                      FailedCallback failed) const {
  return Delete(param.ToString(), std::move(success), std::move(failed));
}
WebRequestHandle FirebaseMain::Delete(SuccessCallback success, FailedCallback failed) const {
  return Delete(std::string(), std::move(success), std::move(failed));
}

// Writes to the child `key`, not to this node, and replaces what stood there. No callbacks are
// passed, so a failure shows only in the debug log.
WebRequestHandle FirebaseMain::SetTimeStamp(const std::string& key) const {
  return Child(key).SetValue(GetTimeStamp());
}

}  // namespace bf
