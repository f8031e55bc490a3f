// Compact little-endian byte codec shared by the client and the server: varints, floats,
// strings and typed values. The reader never reads past its input; any fault turns it "bad"
// and every later read returns an empty value, so decoders check `ok()` once at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "platform/net/wire/net_value.h"

namespace bf::net {

// Bounds every decoder enforces on values coming from the wire.
struct WireLimits {
  // Counted in bytes, not characters.
  static constexpr size_t MAX_STRING = 4096;
  static constexpr size_t MAX_BYTES = 16384;
  // Applies to a single list; nested arrays have their own count.
  static constexpr size_t MAX_ARRAY = 1024;
  static constexpr int MAX_DEPTH = 4;
  static constexpr size_t MAX_PROPS = 64;
};

// Appends to a buffer owned by the caller, which must outlive the writer. Bytes already there
// stay, so several writers can extend the same packet in turn. No limits are checked here; staying
// within what the reader accepts is up to the caller.
class WireWriter {
 public:
  explicit WireWriter(Bytes& out) : out_(out) {}
  Bytes& buffer() { return out_; }
  size_t size() const { return out_.size(); }

  void U8(uint8_t v) { out_.push_back(v); }
  void Bool(bool v) { out_.push_back(v ? 1 : 0); }
  // Seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
  // 0x02. Values below 128 take one byte.
  void VarU(uint64_t v) {
    while (v >= 0x80) {
      out_.push_back(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    out_.push_back(static_cast<uint8_t>(v));
  }
  // Zigzag mapping keeps small negative numbers short: 0, -1, 1, -2 become 0, 1, 2, 3. The right
  // shift yields all ones for a negative value, which flips the other bits.
  void VarI(int64_t v) { VarU((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
  // The bytes are copied as they lie in memory, so the little-endian format relies on a
  // little-endian host.
  void F32(float v) { Raw(&v, 4); }
  void F64(double v) { Raw(&v, 8); }
  void I32(int32_t v) { Raw(&v, 4); }
  void Str(std::string_view s) {
    VarU(s.size());
    Raw(s.data(), s.size());
  }
  void Blob(std::span<const uint8_t> b) {
    VarU(b.size());
    Raw(b.data(), b.size());
  }
  void Vec3(const bf::Vector3& v) {
    F32(v.x);
    F32(v.y);
    F32(v.z);
  }
  void Quat(const bf::Quaternion& q) {
    F32(q.x);
    F32(q.y);
    F32(q.z);
    F32(q.w);
  }
  void Value(const NetValue& v);
  void Values(const NetArray& values);
  void Props(const NetProps& props);
  // Writes no length, so the reader must know where the bytes end. The source must not lie inside
  // the output buffer, since the insert may move it.
  void Raw(const void* p, size_t n) {
    auto* b = static_cast<const uint8_t*>(p);
    out_.insert(out_.end(), b, b + n);
  }

 private:
  Bytes& out_;
};

// A cursor over bytes it doesn't own. Copying it gives an independent cursor at the same place,
// which allows looking ahead without moving the original.
class WireReader {
 public:
  WireReader() = default;
  explicit WireReader(std::span<const uint8_t> in) : in_(in) {}

  bool ok() const { return ok_; }
  // Looks at the position alone and does not turn true on a fault, so a loop that runs until the
  // end must also test ok() or it would never finish.
  bool atEnd() const { return pos_ >= in_.size(); }
  size_t remaining() const { return ok_ ? in_.size() - pos_ : 0; }
  size_t position() const { return pos_; }
  // Nothing sets the flag back. Decoders also call this to refuse values that are well encoded but
  // not allowed.
  void Fail() { ok_ = false; }

  uint8_t U8() {
    if (!Need(1)) return 0;
    return in_[pos_++];
  }
  bool Bool() {
    uint8_t b = U8();
    // Bytes other than 0 and 1 are refused.
    if (b > 1) Fail();
    return b == 1;
  }
  // Reverses WireWriter::VarU: 0xAC 0x02 gives 44 + (2 << 7) = 300. A tenth byte that still
  // announces another one is a fault.
  uint64_t VarU() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (!Need(1)) return 0;
      uint8_t b = in_[pos_++];
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    Fail();
    return 0;
  }
  // A varint that must fit in `max`.
  uint32_t VarU32(uint32_t max = UINT32_MAX) {
    uint64_t v = VarU();
    if (v > max) {
      Fail();
      return 0;
    }
    return static_cast<uint32_t>(v);
  }
  int64_t VarI() {
    uint64_t u = VarU();
    // Undoes the zigzag: 3 gives 1 ^ -1 = -2.
    return static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1);
  }
  int32_t VarI32() {
    int64_t v = VarI();
    if (v < INT32_MIN || v > INT32_MAX) {
      Fail();
      return 0;
    }
    return static_cast<int32_t>(v);
  }
  float F32() { return Fixed<float>(); }
  double F64() { return Fixed<double>(); }
  int32_t I32() { return Fixed<int32_t>(); }
  std::string Str(size_t maxLen = WireLimits::MAX_STRING) {
    // The limit is tested before the remaining input, so an overlong length fails even when its
    // bytes are present.
    size_t n = VarU32(static_cast<uint32_t>(maxLen));
    if (!Need(n)) return {};
    std::string s(reinterpret_cast<const char*>(in_.data() + pos_), n);
    pos_ += n;
    return s;
  }
  Bytes Blob(size_t maxLen = WireLimits::MAX_BYTES) {
    std::span<const uint8_t> s = BlobView(maxLen);
    return Bytes(s.begin(), s.end());
  }
  // The view points into the reader's input and lives no longer than that buffer; Blob makes a
  // copy.
  std::span<const uint8_t> BlobView(size_t maxLen = WireLimits::MAX_BYTES) {
    size_t n = VarU32(static_cast<uint32_t>(maxLen));
    if (!Need(n)) return {};
    auto s = in_.subspan(pos_, n);
    pos_ += n;
    return s;
  }
  // The next `n` bytes as they stand.
  std::span<const uint8_t> RawView(size_t n) {
    if (!Need(n)) return {};
    auto s = in_.subspan(pos_, n);
    pos_ += n;
    return s;
  }
  bf::Vector3 Vec3() {
    // Declarators are evaluated left to right, which keeps the reads in wire order.
    float x = F32(), y = F32(), z = F32();
    return {x, y, z};
  }
  bf::Quaternion Quat() {
    float x = F32(), y = F32(), z = F32(), w = F32();
    return {x, y, z, w};
  }
  NetValue Value(int depth = 0);
  NetArray Values(size_t maxCount = WireLimits::MAX_ARRAY);
  NetProps Props(size_t maxCount = WireLimits::MAX_PROPS);
  // Walks over one encoded value without building it (the server's validation of relayed calls).
  void SkipValue(int depth = 0);
  void SkipValues(size_t maxCount = WireLimits::MAX_ARRAY);

 private:
  bool Need(size_t n) {
    // Subtracting avoids the overflow that pos_ + n could have; it can't wrap because pos_ never
    // passes the end.
    if (!ok_ || in_.size() - pos_ < n) {
      ok_ = false;
      return false;
    }
    return true;
  }
  template <class T>
  T Fixed() {
    T v{};
    if (!Need(sizeof(T))) return v;
    // Copied because the position may not be aligned for T.
    std::memcpy(&v, in_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return v;
  }

  std::span<const uint8_t> in_;
  size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace bf::net
