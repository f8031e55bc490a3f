// A component that writes every lifecycle hook it receives into a shared journal.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace bf::test {

// Each entry has the form "id.Hook" and goes in at the end, so several recorders sharing one
// journal leave a single list in call order.
struct Journal {
  std::vector<std::string> lines;
  void Add(const std::string& who, const std::string& what) { lines.push_back(who + "." + what); }
  // Matches whole lines, so the count for "Update" leaves out "a.Update".
  size_t Count(const std::string& line) const { return std::count(lines.begin(), lines.end(), line); }
};

class Recorder : public Component {
 public:
  Recorder(Journal* journal, std::string id) : journal_(journal), id_(std::move(id)) {}
  void Awake() override { journal_->Add(id_, "Awake"); }
  void OnEnable() override { journal_->Add(id_, "OnEnable"); }
  void Start() override { journal_->Add(id_, "Start"); }
  void Update() override { journal_->Add(id_, "Update"); }
  void LateUpdate() override { journal_->Add(id_, "LateUpdate"); }
  void OnDisable() override { journal_->Add(id_, "OnDisable"); }
  void OnDestroy() override { journal_->Add(id_, "OnDestroy"); }

 private:
  // Not owned: it must outlive the recorder, whose last hooks still write to it.
  Journal* journal_;
  std::string id_;
};

}  // namespace bf::test
