// Where the game's analytics events go: a named event with parameters. The local sink appends
// one JSON line per event to a file of the profile; the web sink posts each event to an address
// through the web client. One sink per device; the local one unless another is installed.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/json.h"

namespace bf {

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  // `params`: a JSON object.
  virtual void LogEvent(const std::string& name, const Json& params) = 0;

  // The current device's sink: the local file of its profile until another is installed.
  static AnalyticsSink& Current();
  static void Install(std::unique_ptr<AnalyticsSink> sink);
  // One line: {"event": name, "time": seconds since 1970, "params": {...}}.
  static std::string Line(const std::string& name, const Json& params);
};

// Appends the lines to a file (created with its folder on the first event). A file that cannot
// be written is reported once in the log; the game goes on.
class JsonLinesAnalyticsSink : public AnalyticsSink {
 public:
  explicit JsonLinesAnalyticsSink(std::filesystem::path path) : path_(std::move(path)) {}
  void LogEvent(const std::string& name, const Json& params) override;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  bool failureLogged_ = false;
};

// Posts each line to `url` (http or https), fire and forget.
class WebAnalyticsSink : public AnalyticsSink {
 public:
  explicit WebAnalyticsSink(std::string url) : url_(std::move(url)) {}
  void LogEvent(const std::string& name, const Json& params) override;

 private:
  std::string url_;
};

}  // namespace bf
