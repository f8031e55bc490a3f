/*
 * Reads typed values out of parsed JSON and reports each mismatch with its path. The keyed readers
 * fetch a value through Member and check its type and range, while AsFloat, AsVector3 and
 * ReadHexColor check a value already in hand. An output is written only after its checks have
 * passed, so callers can preset defaults. An absent optional key returns true, so true does not
 * prove that the output was written.
 */
#include "content/json_reader.h"

#include <cmath>
#include <cstdlib>

namespace bf::content {

using json = bf::Json;

bool JsonReader::Read(const std::string& text, const std::function<void(const json&)>& read) {
  std::optional<std::string> error = ReadJsonDocument(text, read);
  if (error) Fail("", *error);
  return !error;
}

bool JsonReader::ExpectObject(const json& j, const std::string& path) {
  if (j.is_object()) return true;
  Fail(path, "expected an object");
  return false;
}

bool JsonReader::ExpectArray(const json& j, const std::string& path) {
  if (j.is_array()) return true;
  Fail(path, "expected an array");
  return false;
}

void JsonReader::OnlyKeys(const json& j, const std::string& path,
                          std::initializer_list<const char*> allowed) {
  // A non-object is passed over in silence; reporting that is the job of ExpectObject.
  if (!j.is_object()) return;
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : allowed) known = known || it.key() == k;
    if (!known) Fail(Join(path, it.key()), "unknown key");
  }
}

// A key holding JSON null counts as present, so it fails the caller's type check even when
// optional. The result points into obj and must not outlive it.
const json* JsonReader::Member(const json& obj, const char* key, const std::string& path, bool required) {
  if (obj.is_object()) {
    auto it = obj.find(key);
    if (it != obj.end()) return &*it;
  }
  if (required) Fail(Join(path, key), "missing");
  return nullptr;
}

bool JsonReader::ReadString(const json& obj, const char* key, const std::string& path, std::string& out,
                            bool required) {
  const json* v = Member(obj, key, path, required);
  // Member has already reported a missing required key, so nothing is added here.
  if (!v) return !required;
  if (!v->is_string()) {
    Fail(Join(path, key), "expected a string");
    return false;
  }
  out = v->get<std::string>();
  return true;
}

bool JsonReader::AsFloat(const json& value, const std::string& path, float& out) {
  if (!value.is_number()) {
    Fail(path, "expected a number");
    return false;
  }
  double d = value.get<double>();
  // Comparisons with NaN are false, so it needs the finite test. The limit itself is allowed:
  // 1000000 passes, 1000001 does not.
  if (!std::isfinite(d) || std::fabs(d) > 1e6) {
    Fail(path, "number out of range");
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

bool JsonReader::ReadFloat(const json& obj, const char* key, const std::string& path, float& out,
                           bool required) {
  const json* v = Member(obj, key, path, required);
  if (!v) return !required;
  return AsFloat(*v, Join(path, key), out);
}

bool JsonReader::ReadInt(const json& obj, const char* key, const std::string& path, int& out, int min,
                         int max, bool required) {
  const json* v = Member(obj, key, path, required);
  if (!v) return !required;
  if (!v->is_number_integer()) {
    Fail(Join(path, key), "expected a whole number");
    return false;
  }
  long long n = v->get<long long>();
  // Compared before narrowing, so 5000000000 is refused rather than cut down to an int. Both
  // bounds are allowed values.
  if (n < min || n > max) {
    Fail(Join(path, key), "must be between " + std::to_string(min) + " and " + std::to_string(max));
    return false;
  }
  out = static_cast<int>(n);
  return true;
}

bool JsonReader::ReadBool(const json& obj, const char* key, const std::string& path, bool& out,
                          bool required) {
  const json* v = Member(obj, key, path, required);
  if (!v) return !required;
  if (!v->is_boolean()) {
    Fail(Join(path, key), "expected true or false");
    return false;
  }
  out = v->get<bool>();
  return true;
}

bool JsonReader::AsVector3(const json& value, const std::string& path, Vector3& out) {
  if (!value.is_array() || value.size() != 3) {
    Fail(path, "expected [x, y, z]");
    return false;
  }
  // Filled in a local first: if z is bad, x and y do not reach the output.
  Vector3 v;
  for (int i = 0; i < 3; ++i)
    if (!AsFloat(value[i], Join(path, i), v[i])) return false;
  out = v;
  return true;
}

bool JsonReader::ReadVector3(const json& obj, const char* key, const std::string& path, Vector3& out,
                             bool required) {
  const json* v = Member(obj, key, path, required);
  if (!v) return !required;
  return AsVector3(*v, Join(path, key), out);
}

bool JsonReader::ReadHexColor(const json& value, const std::string& path, Color& out) {
  if (!value.is_string()) {
    Fail(path, "expected a colour \"#RRGGBB\"");
    return false;
  }
  const std::string s = value.get<std::string>();
  // Every digit is checked up front because strtoul accepts leading spaces and signs and stops
  // silently at a bad character. "#FF8000" has seven characters, and its last six give 0xFF8000.
  bool ok = s.size() == 7 && s[0] == '#';
  for (size_t i = 1; ok && i < s.size(); ++i) ok = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
  if (!ok) {
    Fail(path, "expected a colour \"#RRGGBB\", got \"" + s + "\"");
    return false;
  }
  out = Color::FromRGB(static_cast<uint32_t>(std::strtoul(s.c_str() + 1, nullptr, 16)));
  return true;
}

}  // namespace bf::content
