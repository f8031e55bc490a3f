// Typed values carried by remote calls, room properties and instantiation data: the shared
// vocabulary of the client and the server. Arrays nest; a null value removes a property.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/math.h"  // plain value types only (no out-of-line calls)

namespace bf::net {

using Bytes = std::vector<uint8_t>;

enum class ValueType : uint8_t {
  Null = 0,
  Bool = 1,
  Byte = 2,
  Int = 3,
  Float = 4,
  Double = 5,
  String = 6,
  ByteArray = 7,
  Vector3 = 8,
  Quaternion = 9,
  Array = 10,
  Long = 11,
};

class NetValue {
 public:
  using Array = std::vector<NetValue>;
  using Storage = std::variant<std::monostate, bool, uint8_t, int32_t, float, double, std::string, Bytes,
                               bf::Vector3, bf::Quaternion, Array, int64_t>;

  NetValue() = default;
  NetValue(bool v) : v_(v) {}
  NetValue(uint8_t v) : v_(v) {}
  NetValue(int32_t v) : v_(v) {}
  NetValue(int64_t v) : v_(v) {}
  NetValue(float v) : v_(v) {}
  NetValue(double v) : v_(v) {}
  NetValue(std::string v) : v_(std::move(v)) {}
  NetValue(const char* v) : v_(std::string(v)) {}
  NetValue(Bytes v) : v_(std::move(v)) {}
  NetValue(bf::Vector3 v) : v_(v) {}
  NetValue(bf::Quaternion v) : v_(v) {}
  NetValue(Array v) : v_(std::move(v)) {}
  // Enumerations travel as their 32-bit values.
  template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
  NetValue(E e) : v_(static_cast<int32_t>(e)) {}
  // Arrays of any carried type.
  template <class T, std::enable_if_t<!std::is_same_v<T, uint8_t> && !std::is_same_v<T, NetValue>, int> = 0>
  NetValue(const std::vector<T>& items) {
    Array a;
    a.reserve(items.size());
    for (const T& t : items) a.emplace_back(t);
    v_ = std::move(a);
  }

  ValueType type() const { return static_cast<ValueType>(v_.index()); }
  bool isNull() const { return v_.index() == 0; }
  template <class T>
  bool is() const {
    return std::holds_alternative<T>(v_);
  }
  template <class T>
  const T* get() const {
    return std::get_if<T>(&v_);
  }
  const Storage& storage() const { return v_; }

  // Lenient readers: numbers convert between each other, anything else gives the fallback.
  int32_t AsInt(int32_t fallback = 0) const;
  float AsFloat(float fallback = 0.0f) const;
  double AsDouble(double fallback = 0.0) const;
  bool AsBool(bool fallback = false) const;
  std::string AsString(const std::string& fallback = "") const;
  bool IsNumber() const;
  // Short readable form for logs and tests.
  std::string ToString() const;

  bool operator==(const NetValue& o) const { return v_ == o.v_; }

 private:
  Storage v_;
};

using NetArray = NetValue::Array;
// Custom properties ("hashtable"): keys are strings.
using NetProps = std::map<std::string, NetValue>;

}  // namespace bf::net
