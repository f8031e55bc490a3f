// The per-view state stream: the owner writes values in order at the send rate, every other
// device reads them back in the same order. Values carry no type tags; a read past the end
// yields a default value and marks the stream bad.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

#include "platform/core/math.h"
#include "platform/net/wire/wire_codec.h"

namespace bf {

struct NetMessageInfo;

class NetStream {
 public:
  // A writing stream.
  NetStream() : writer_(buffer_), writing_(true) {}
  // A reading stream over received bytes.
  explicit NetStream(std::span<const uint8_t> data) : writer_(buffer_), reader_(data), writing_(false) {}

  bool isWriting() const { return writing_; }
  bool isReading() const { return !writing_; }
  bool ok() const { return reader_.ok(); }
  const net::Bytes& bytes() const { return buffer_; }

  void SendNext(float v) { writer_.F32(v); }
  void SendNext(double v) { writer_.F64(v); }
  void SendNext(int v) { writer_.VarI(v); }
  void SendNext(bool v) { writer_.Bool(v); }
  void SendNext(uint8_t v) { writer_.U8(v); }
  void SendNext(const Vector2& v) { writer_.F32(v.x), writer_.F32(v.y); }
  void SendNext(const Vector3& v) { writer_.Vec3(v); }
  void SendNext(const Quaternion& q) { writer_.Quat(q); }
  void SendNext(const std::string& s) { writer_.Str(s); }

  template <class T>
  T ReceiveNext() {
    if constexpr (std::is_same_v<T, float>)
      return reader_.F32();
    else if constexpr (std::is_same_v<T, double>)
      return reader_.F64();
    else if constexpr (std::is_same_v<T, int>)
      return reader_.VarI32();
    else if constexpr (std::is_same_v<T, bool>)
      return reader_.Bool();
    else if constexpr (std::is_same_v<T, uint8_t>)
      return reader_.U8();
    else if constexpr (std::is_same_v<T, Vector2>) {
      float x = reader_.F32(), y = reader_.F32();
      return Vector2{x, y};
    } else if constexpr (std::is_same_v<T, Vector3>)
      return reader_.Vec3();
    else if constexpr (std::is_same_v<T, Quaternion>)
      return reader_.Quat();
    else if constexpr (std::is_same_v<T, std::string>)
      return reader_.Str(256);
    else
      static_assert(sizeof(T) == 0, "type not carried by streams");
  }
  // Reads into `v` or writes `v`, whichever this stream does.
  template <class T>
  void Serialize(T& v) {
    if (writing_)
      SendNext(v);
    else
      v = ReceiveNext<T>();
  }

 private:
  net::Bytes buffer_;
  net::WireWriter writer_;
  net::WireReader reader_;
  bool writing_;
};

// Implemented by components that publish state through their object's network view.
class IStreamObserver {
 public:
  virtual ~IStreamObserver() = default;
  virtual void OnSerializeNetworkView(NetStream& stream, const NetMessageInfo& info) = 0;
};

}  // namespace bf
