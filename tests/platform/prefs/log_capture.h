// Collects the application log's lines while it lives, for tests that check what is logged.
#pragma once

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace bf::test {

// Hooks a sink into spdlog's default logger for the length of a scope. Captures should end in
// reverse order of creation, as each one puts back the level it found.
class LogCapture {
 public:
  LogCapture() : sink_(std::make_shared<Sink>()) {
    previousLevel_ = spdlog::get_level();
    // Lowered so that debug messages get past the logger's level check and reach the sink.
    spdlog::set_level(spdlog::level::debug);
    spdlog::default_logger()->sinks().push_back(sink_);
  }
  ~LogCapture() {
    auto& sinks = spdlog::default_logger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    spdlog::set_level(previousLevel_);
  }
  std::vector<std::string> Lines() const {
    std::lock_guard lock(sink_->linesMutex);
    return sink_->lines;
  }
  std::string All() const {
    std::string out;
    for (const auto& l : Lines()) out += l + "\n";
    return out;
  }
  bool Contains(const std::string& text) const { return All().find(text) != std::string::npos; }

 private:
  struct Sink : spdlog::sinks::base_sink<std::mutex> {
    // Separate from the base class's mutex, because Lines reads from outside the logging call
    // while another thread may be adding a line.
    std::mutex linesMutex;
    std::vector<std::string> lines;
    void sink_it_(const spdlog::details::log_msg& msg) override {
      std::lock_guard lock(linesMutex);
      // The payload is only a view into the message, so its text is copied; it carries no
      // timestamp or level.
      lines.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}
  };
  std::shared_ptr<Sink> sink_;
  spdlog::level::level_enum previousLevel_;
};

}  // namespace bf::test
