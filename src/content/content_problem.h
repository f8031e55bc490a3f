// Problems found in a content document (maps, model tables): which file, where in it, and why.
// Loaders collect every problem instead of stopping at the first one.
#pragma once

#include <string>
#include <vector>

namespace bf::content {

struct ContentProblem {
  std::string file;
  std::string path;  // JSON pointer into the document, "" for the whole document
  std::string reason;
  std::string ToString() const;
};

class ProblemList {
 public:
  explicit ProblemList(std::string file = {}) : file_(std::move(file)) {}
  void Add(std::string path, std::string reason);
  bool empty() const { return items_.empty(); }
  size_t size() const { return items_.size(); }
  const std::vector<ContentProblem>& items() const { return items_; }
  const std::string& file() const { return file_; }
  void SetFile(std::string file) { file_ = std::move(file); }
  // Writes every problem to the application log as an error.
  void Log() const;
  // True when some problem's path starts with `path` (tests and tools).
  bool Mentions(const std::string& path) const;

 private:
  std::string file_;
  std::vector<ContentProblem> items_;
};

}  // namespace bf::content
