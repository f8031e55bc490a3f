// Query strings for the remote database's REST protocol ("orderBy", "limitToFirst", "auth" ...).
// Each operation returns the query extended by one parameter, joined with "&". Values are
// percent-encoded, so no value can add parameters of its own.
#pragma once

#include <cstdint>
#include <string>

namespace bf {

class FirebaseParam {
 public:
  std::string Param;  // the query text so far

  FirebaseParam() = default;
  explicit FirebaseParam(std::string param) : Param(std::move(param)) {}
  static FirebaseParam Default() { return FirebaseParam(); }

  // Appends `text` unchanged: it is already query syntax.
  FirebaseParam Add(const std::string& text) const;
  FirebaseParam Add(const std::string& header, const std::string& value, bool quoted) const;
  FirebaseParam Add(const std::string& header, const std::string& value) const {
    return Add(header, value, true);
  }
  FirebaseParam Add(const std::string& header, const char* value) const {
    return Add(header, std::string(value), true);
  }
  FirebaseParam Add(const std::string& header, int value) const;
  FirebaseParam Add(const std::string& header, int64_t value) const;
  FirebaseParam Add(const std::string& header, float value) const;
  FirebaseParam Add(const std::string& header, bool value) const;

  FirebaseParam OrderBy(const std::string& key) const { return Add("orderBy", key); }
  FirebaseParam OrderByKey() const { return OrderBy("$key"); }
  FirebaseParam OrderByValue() const { return OrderBy("$value"); }
  FirebaseParam OrderByPriority() const { return OrderBy("$priority"); }
  FirebaseParam LimitToFirst(int n) const { return Add("limitToFirst", n); }
  FirebaseParam LimitToLast(int n) const { return Add("limitToLast", n); }

  template <class T>
  FirebaseParam StartAt(const T& value) const {
    return Add("startAt", value);
  }
  template <class T>
  FirebaseParam EndAt(const T& value) const {
    return Add("endAt", value);
  }
  template <class T>
  FirebaseParam EqualTo(const T& value) const {
    return Add("equalTo", value);
  }

  FirebaseParam PrintPretty() const { return Add("print=pretty"); }
  FirebaseParam PrintSilent() const { return Add("print=silent"); }
  FirebaseParam Shallow() const { return Add("shallow=true"); }
  FirebaseParam Auth(const std::string& auth) const { return Add("auth", auth, false); }

  const std::string& ToString() const { return Param; }
  bool empty() const { return Param.empty(); }
};

}  // namespace bf
