/*
 * Resolves the assets folder anew on each call: a non-empty override wins, then the search through
 * environment, working directory and the executable's ancestors.
 */
#include "content/content_paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace bf::content {

namespace {
std::string& Override() {
  static std::string dir;
  return dir;
}

std::string Search() {
  namespace fs = std::filesystem;
  if (const char* env = std::getenv("BF_ASSETS"); env && *env) return env;
  // With an error code, a missing path yields false instead of an exception.
  std::error_code ec;
  if (fs::is_directory("assets/maps", ec)) return "assets";
  // Climbs from the executable's folder and stops short of the filesystem root: /g/build/bin is
  // tried first, then /g/build, then /g.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec)
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
      if (fs::is_directory(dir / "assets" / "maps", ec)) return (dir / "assets").string();
  return "assets";
}
}  // namespace

std::string AssetsDir() { return Override().empty() ? Search() : Override(); }

void SetAssetsDir(const std::string& dir) { Override() = dir; }

std::string AssetPath(const std::string& relative) { return AssetsDir() + "/" + relative; }

}  // namespace bf::content
