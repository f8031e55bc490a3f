/*
 * Turns a stored value into the type a caller asks for, or into short text. AsDouble is the shared
 * step: AsInt, AsFloat and AsBool first settle which types they accept, then narrow or test its
 * result. A type that doesn't fit yields the caller's fallback, not an error, so a caller that
 * must tell the two apart has to check the type itself.
 */
#include "platform/net/wire/net_value.h"

#include <cstdio>

namespace bf::net {

bool NetValue::IsNumber() const {
  switch (type()) {
    case ValueType::Byte:
    case ValueType::Int:
    case ValueType::Long:
    case ValueType::Float:
    case ValueType::Double:
      return true;
    default:
      return false;
  }
}

double NetValue::AsDouble(double fallback) const {
  switch (type()) {
    case ValueType::Byte:
      return *get<uint8_t>();
    case ValueType::Int:
      return *get<int32_t>();
    case ValueType::Long:
      // Above 2^53 a double can't hold each integer, so large Long values come back rounded.
      return static_cast<double>(*get<int64_t>());
    case ValueType::Float:
      return *get<float>();
    case ValueType::Double:
      return *get<double>();
    case ValueType::Bool:
      return *get<bool>() ? 1.0 : 0.0;
    default:
      return fallback;
  }
}

int32_t NetValue::AsInt(int32_t fallback) const {
  if (auto* i = get<int32_t>()) return *i;
  if (!IsNumber() && !is<bool>()) return fallback;
  double d = AsDouble();
  // Written as a negated range test so that NaN, which fails both comparisons, also gives the
  // fallback. The cast below then truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
  if (!(d >= -2147483648.0 && d <= 2147483647.0)) return fallback;
  return static_cast<int32_t>(d);
}

float NetValue::AsFloat(float fallback) const {
  // Bool is not a number here: true gives the fallback, while AsInt and AsDouble turn it into 1.
  if (!IsNumber()) return fallback;
  return static_cast<float>(AsDouble());
}

bool NetValue::AsBool(bool fallback) const {
  if (auto* b = get<bool>()) return *b;
  if (IsNumber()) return AsDouble() != 0.0;
  return fallback;
}

std::string NetValue::AsString(const std::string& fallback) const {
  if (auto* s = get<std::string>()) return *s;
  return fallback;
}

std::string NetValue::ToString() const {
  char buf[96];
  switch (type()) {
    case ValueType::Null:
      return "null";
    case ValueType::Bool:
      return *get<bool>() ? "true" : "false";
    case ValueType::Byte:
      return std::to_string(*get<uint8_t>()) + "b";
    case ValueType::Int:
      return std::to_string(*get<int32_t>());
    case ValueType::Long:
      return std::to_string(*get<int64_t>()) + "L";
    case ValueType::Float:
      std::snprintf(buf, sizeof buf, "%gf", *get<float>());
      return buf;
    case ValueType::Double:
      std::snprintf(buf, sizeof buf, "%g", *get<double>());
      return buf;
    case ValueType::String:
      return "\"" + *get<std::string>() + "\"";
    case ValueType::ByteArray:
      return "bytes[" + std::to_string(get<Bytes>()->size()) + "]";
    case ValueType::Vector3: {
      auto v = *get<bf::Vector3>();
      std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
      return buf;
    }
    case ValueType::Quaternion: {
      auto q = *get<bf::Quaternion>();
      std::snprintf(buf, sizeof buf, "(%g, %g, %g, %g)", q.x, q.y, q.z, q.w);
      return buf;
    }
    case ValueType::Array: {
      std::string out = "[";
      // The text already holds "[", so a size above 1 means an element precedes this one and needs
      // a comma: Int 1 and Byte 2 print as [1, 2b].
      for (auto& v : *get<Array>()) out += (out.size() > 1 ? ", " : "") + v.ToString();
      return out + "]";
    }
  }
  return "?";
}

}  // namespace bf::net
