// Typed reads from a JSON document that report what is wrong (with its JSON path) instead of
// throwing; shared by the content loaders.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include "platform/core/json.h"

#include "content/content_problem.h"
#include "platform/core/math.h"

namespace bf::content {

class JsonReader {
 public:
  explicit JsonReader(ProblemList& problems) : problems_(problems) {}

  // Parses `text` and reads it with `read`; any error of the JSON library on the way is
  // reported for the whole document. False when the document could not be read through.
  bool Read(const std::string& text, const std::function<void(const bf::Json&)>& read);

  bool ExpectObject(const bf::Json& j, const std::string& path);
  bool ExpectArray(const bf::Json& j, const std::string& path);
  // Reports every key of `j` that is not in `allowed`.
  void OnlyKeys(const bf::Json& j, const std::string& path, std::initializer_list<const char*> allowed);

  // Each Read* returns false (and reports) when the member is absent and required, or malformed.
  bool ReadString(const bf::Json& obj, const char* key, const std::string& path, std::string& out,
                  bool required = true);
  bool ReadFloat(const bf::Json& obj, const char* key, const std::string& path, float& out,
                 bool required = true);
  bool ReadInt(const bf::Json& obj, const char* key, const std::string& path, int& out, int min, int max,
               bool required = true);
  bool ReadBool(const bf::Json& obj, const char* key, const std::string& path, bool& out,
                bool required = true);
  bool ReadVector3(const bf::Json& obj, const char* key, const std::string& path, Vector3& out,
                   bool required = true);
  // "#RRGGBB" text.
  bool ReadHexColor(const bf::Json& value, const std::string& path, Color& out);

  // A finite number at `path`.
  bool AsFloat(const bf::Json& value, const std::string& path, float& out);
  bool AsVector3(const bf::Json& value, const std::string& path, Vector3& out);

  void Fail(const std::string& path, const std::string& reason) { problems_.Add(path, reason); }
  ProblemList& problems() { return problems_; }

  static std::string Join(const std::string& path, const std::string& key) { return path + "/" + key; }
  static std::string Join(const std::string& path, size_t index) {
    return path + "/" + std::to_string(index);
  }

 private:
  const bf::Json* Member(const bf::Json& obj, const char* key, const std::string& path, bool required);
  ProblemList& problems_;
};

}  // namespace bf::content
