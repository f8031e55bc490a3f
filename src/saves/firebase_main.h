// One node of the remote JSON database, addressed by its slash-separated path, with the
// asynchronous REST operations on it: read, replace, merge, append a child, remove. Outcomes
// come back on the main loop through the success and failure callbacks.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/web/web_client.h"
#include "saves/firebase_param.h"

namespace bf {

class FirebaseMain {
 public:
  using SuccessCallback = std::function<void(const std::string& response)>;
  using FailedCallback = std::function<void(const std::string& error)>;
  // Set and update also hand back the JSON that was sent.
  using FailedWithJsonCallback = std::function<void(const std::string& error, const std::string& json)>;

  std::string Key;      // last path segment; empty for the root
  std::string FullKey;  // "/a/b"; empty for the root
  std::shared_ptr<const FirebaseMain> Parent;
  std::string DataBase;              // host (see FirebaseSettings::defaultHost)
  std::string Auth;                  // sent as the "auth" query parameter when not empty; never logged
  bool isServerCertificate = false;  // not used

  // The root of the default database (FirebaseSettings::Current().defaultHost).
  FirebaseMain();
  explicit FirebaseMain(std::string databaseURL, std::string auth = "");
  FirebaseMain(const FirebaseMain& parent, const std::string& key, std::string auth);

  // "https://" + DataBase + FullKey + ".json" (DataBase may name "http://" itself, in any case),
  // each key percent-encoded; the root is DataBase + "/.json".
  std::string FullURL() const;
  FirebaseMain Child(const std::string& key) const { return FirebaseMain(*this, key, Auth); }
  FirebaseMain Copy() const { return *this; }

  WebRequestHandle GetValue(const std::string& param = "", SuccessCallback success = {},
                            FailedCallback failed = {}) const;
  WebRequestHandle GetValue(const FirebaseParam& param, SuccessCallback success = {},
                            FailedCallback failed = {}) const;
  WebRequestHandle GetValue(SuccessCallback success, FailedCallback failed = {}) const;

  WebRequestHandle SetValue(const std::string& json, const std::string& param = "",
                            SuccessCallback success = {}, FailedWithJsonCallback failed = {}) const;
  WebRequestHandle SetValue(const std::string& json, const FirebaseParam& param, SuccessCallback success = {},
                            FailedWithJsonCallback failed = {}) const;
  WebRequestHandle SetValue(const std::string& json, SuccessCallback success,
                            FailedWithJsonCallback failed = {}) const;

  WebRequestHandle UpdateValue(const std::string& json, const std::string& param = "",
                               SuccessCallback success = {}, FailedWithJsonCallback failed = {}) const;
  WebRequestHandle UpdateValue(const std::string& json, const FirebaseParam& param,
                               SuccessCallback success = {}, FailedWithJsonCallback failed = {}) const;
  WebRequestHandle UpdateValue(const std::string& json, SuccessCallback success,
                               FailedWithJsonCallback failed = {}) const;

  WebRequestHandle Push(const std::string& json, const std::string& param = "", SuccessCallback success = {},
                        FailedCallback failed = {}) const;
  WebRequestHandle Push(const std::string& json, const FirebaseParam& param, SuccessCallback success = {},
                        FailedCallback failed = {}) const;
  WebRequestHandle Push(const std::string& json, SuccessCallback success, FailedCallback failed = {}) const;

  WebRequestHandle Delete(const std::string& param = "", SuccessCallback success = {},
                          FailedCallback failed = {}) const;
  WebRequestHandle Delete(const FirebaseParam& param, SuccessCallback success = {},
                          FailedCallback failed = {}) const;
  WebRequestHandle Delete(SuccessCallback success, FailedCallback failed = {}) const;

  // Child(key).SetValue(GetTimeStamp()): the server writes its own time there.
  WebRequestHandle SetTimeStamp(const std::string& key) const;
  // The server-timestamp placeholder, {".sv": "timestamp"}.
  static std::string GetTimeStamp();

  // The address a request with this query goes to (auth appended when set).
  std::string RequestURL(const std::string& param) const;

 private:
  enum class Operation { Get, Set, Update, Push, Delete };
  struct Outcome {
    SuccessCallback success;
    std::function<void(const std::string& error)> failed;
  };
  WebRequestHandle Send(Operation op, const std::string& param, const std::string& json,
                        Outcome outcome) const;
  static Outcome WithJson(SuccessCallback success, FailedWithJsonCallback failed, const std::string& json);
  void LogOutcome(Operation op, const WebResponse& response) const;
};

}  // namespace bf
