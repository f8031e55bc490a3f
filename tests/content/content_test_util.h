// Shared helpers of the content tests: the assets folder and reading its documents.
#pragma once

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace bf::content::test {

inline std::string Assets() {
  const char* env = std::getenv("BF_ASSETS");
  return env && *env ? env : "assets";
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline nlohmann::json ReadJson(const std::string& relative) {
  return nlohmann::json::parse(ReadText(Assets() + "/" + relative));
}

}  // namespace bf::content::test
