/*
 * Collects content problems, each stamped with the list's current file, so a later SetFile leaves
 * earlier entries alone.
 */
#include "content/content_problem.h"

#include "platform/core/log.h"

namespace bf::content {

std::string ContentProblem::ToString() const {
  return file + ": " + (path.empty() ? std::string("/") : path) + ": " + reason;
}

void ProblemList::Add(std::string path, std::string reason) {
  items_.push_back({file_, std::move(path), std::move(reason)});
}

void ProblemList::Log() const {
  for (const auto& p : items_) bf::Log::Error(p.ToString());
}

bool ProblemList::Mentions(const std::string& path) const {
  // A plain text prefix: "/items/1" also matches "/items/10", and an empty path matches any
  // problem.
  for (const auto& p : items_)
    if (p.path.rfind(path, 0) == 0) return true;
  return false;
}

}  // namespace bf::content
