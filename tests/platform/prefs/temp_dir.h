// A scratch folder removed at the end of a test, optionally installed as the game's data folder.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace bf::test {

class TempDir {
 public:
  explicit TempDir(bool asDataRoot = false) {
    std::string pattern = (std::filesystem::temp_directory_path() / "bf-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    if (asDataRoot) {
      if (const char* old = getenv("BF_DATA_DIR")) previous_ = old, hadPrevious_ = true;
      setenv("BF_DATA_DIR", path_.c_str(), 1);
      installed_ = true;
    }
  }
  ~TempDir() {
    if (installed_) hadPrevious_ ? setenv("BF_DATA_DIR", previous_.c_str(), 1) : unsetenv("BF_DATA_DIR");
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::string previous_;
  bool hadPrevious_ = false;
  bool installed_ = false;
};

}  // namespace bf::test
