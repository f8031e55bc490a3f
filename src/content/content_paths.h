// Where the game's data files live: $BF_ASSETS, else "assets" next to the working directory
// or two levels above the executable's folder (build/bin → assets).
#pragma once

#include <string>

namespace bf::content {

std::string AssetsDir();
// Overrides the folder (tools and tests); empty restores the search.
void SetAssetsDir(const std::string& dir);
std::string AssetPath(const std::string& relative);

}  // namespace bf::content
