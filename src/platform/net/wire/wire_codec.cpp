/*
 * Encodes typed values as a tag byte followed by a body whose form depends on the tag, and reads
 * them back. Value and Values call each other on the writing side, so nested arrays need no extra
 * framing beyond their counts. On the reading side a depth counter bounds that recursion, and a
 * fault anywhere marks the whole reader bad. SkipValue walks the same format as WireReader::Value
 * without keeping results, so a change to one needs the same change in the other and in the
 * writer.
 */
#include "platform/net/wire/wire_codec.h"

namespace bf::net {

void WireWriter::Value(const NetValue& v) {
  // The tag is the variant's index, so the order of NetValue::Storage must match the numbers in
  // ValueType. A new type goes at the end of both; moving one would change the meaning of encoded
  // data.
  U8(static_cast<uint8_t>(v.type()));
  std::visit(
      [this](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        // Null has no body: the tag is the whole encoding.
        if constexpr (std::is_same_v<T, std::monostate>) {
        } else if constexpr (std::is_same_v<T, bool>) {
          Bool(x);
        } else if constexpr (std::is_same_v<T, uint8_t>) {
          U8(x);
        } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
          // Both widths share one zigzag form; the tag tells the reader whether to enforce the
          // 32-bit range.
          VarI(x);
        } else if constexpr (std::is_same_v<T, float>) {
          F32(x);
        } else if constexpr (std::is_same_v<T, double>) {
          F64(x);
        } else if constexpr (std::is_same_v<T, std::string>) {
          Str(x);
        } else if constexpr (std::is_same_v<T, Bytes>) {
          Blob(x);
        } else if constexpr (std::is_same_v<T, bf::Vector3>) {
          Vec3(x);
        } else if constexpr (std::is_same_v<T, bf::Quaternion>) {
          Quat(x);
        } else {
          Values(x);
        }
      },
      v.storage());
}

void WireWriter::Values(const NetArray& values) {
  VarU(values.size());
  for (const NetValue& v : values) Value(v);
}

void WireWriter::Props(const NetProps& props) {
  VarU(props.size());
  // The map iterates in key order, so the order of insertion doesn't affect the bytes.
  for (const auto& [key, value] : props) {
    Str(key);
    Value(value);
  }
}

NetValue WireReader::Value(int depth) {
  auto type = static_cast<ValueType>(U8());
  switch (type) {
    case ValueType::Null:
      return {};
    case ValueType::Bool:
      return NetValue(Bool());
    case ValueType::Byte:
      return NetValue(U8());
    case ValueType::Int:
      return NetValue(VarI32());
    case ValueType::Long:
      return NetValue(VarI());
    case ValueType::Float:
      return NetValue(F32());
    case ValueType::Double:
      return NetValue(F64());
    case ValueType::String:
      return NetValue(Str());
    case ValueType::ByteArray:
      return NetValue(Blob());
    case ValueType::Vector3:
      return NetValue(Vec3());
    case ValueType::Quaternion:
      return NetValue(Quat());
    case ValueType::Array: {
      // A lone value starts at depth 0, so arrays at depths 0 to 3 are read and one at depth 4
      // fails. Values and Props start their elements at 1, which leaves those one level less.
      if (depth >= WireLimits::MAX_DEPTH) break;
      size_t n = VarU32(WireLimits::MAX_ARRAY);
      NetArray a;
      // Elements are added as they are read, with no space reserved from the claimed count; a
      // short input stops the loop at the first fault.
      for (size_t i = 0; i < n && ok(); ++i) a.push_back(Value(depth + 1));
      return NetValue(std::move(a));
    }
  }
  // Reached by an unknown tag or by an array nested too deeply.
  Fail();
  return {};
}

void WireReader::SkipValue(int depth) {
  auto type = static_cast<ValueType>(U8());
  switch (type) {
    case ValueType::Null:
      return;
    case ValueType::Bool:
      Bool();
      return;
    case ValueType::Byte:
      U8();
      return;
    case ValueType::Int:
      VarI32();
      return;
    case ValueType::Long:
      VarI();
      return;
    case ValueType::Float:
      F32();
      return;
    case ValueType::Double:
      F64();
      return;
    case ValueType::String:
      // The string limit is passed explicitly because BlobView's default is the larger one for
      // byte arrays; without it this would accept strings that Value refuses.
      BlobView(WireLimits::MAX_STRING);
      return;
    case ValueType::ByteArray:
      BlobView();
      return;
    case ValueType::Vector3:
      for (int i = 0; i < 3; ++i) F32();
      return;
    case ValueType::Quaternion:
      for (int i = 0; i < 4; ++i) F32();
      return;
    case ValueType::Array: {
      if (depth >= WireLimits::MAX_DEPTH) break;
      size_t n = VarU32(WireLimits::MAX_ARRAY);
      for (size_t i = 0; i < n && ok(); ++i) SkipValue(depth + 1);
      return;
    }
  }
  Fail();
}

NetArray WireReader::Values(size_t maxCount) {
  size_t n = VarU32(static_cast<uint32_t>(maxCount));
  NetArray out;
  for (size_t i = 0; i < n && ok(); ++i) out.push_back(Value(1));
  // A partly read list is never handed out: after a fault the result is empty.
  if (!ok()) out.clear();
  return out;
}

void WireReader::SkipValues(size_t maxCount) {
  size_t n = VarU32(static_cast<uint32_t>(maxCount));
  for (size_t i = 0; i < n && ok(); ++i) SkipValue(1);
}

NetProps WireReader::Props(size_t maxCount) {
  size_t n = VarU32(static_cast<uint32_t>(maxCount));
  NetProps out;
  for (size_t i = 0; i < n && ok(); ++i) {
    std::string key = Str(256);
    NetValue v = Value(1);
    // The check keeps a half-read pair out of the map. A repeated key overwrites the earlier
    // value, so the result can hold fewer than n entries.
    if (ok()) out[std::move(key)] = std::move(v);
  }
  if (!ok()) out.clear();
  return out;
}

}  // namespace bf::net
