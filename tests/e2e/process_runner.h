// Runs the game's executables as real processes for end-to-end tests: output captured,
// bounded in time.
#pragma once

#include <string>
#include <vector>

namespace bf::test {

struct ProcessResult {
  int exitCode = -1;  // -1 when killed or timed out
  bool timedOut = false;
  std::string output;  // stdout and stderr together
};

// The directory of the built executables (env BF_BIN, else build/bin).
std::string BinDir();
ProcessResult RunProcess(const std::vector<std::string>& argv, int timeoutSeconds);

}  // namespace bf::test
