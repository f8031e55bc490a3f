// Conversion between remote-call arguments and C++ values: packing a call's arguments and
// calling a typed handler when the received arguments fit its parameters.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/net/net_types.h"

namespace bf::rpc {

// Checks types at run time on the receiving side, while the parameter lists are worked out at
// compile time. Bind uses Traits to turn a handler's signature into a tuple of plain values, Fill
// converts the received arguments into that tuple through As, and the handler runs only if every
// conversion succeeded. Pack is the sending counterpart and does no checking against a handler.
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// One argument as a value of type T; false when it does not fit.
template <class T>
bool As(const NetValue& v, T& out) {
  using net::ValueType;
  if constexpr (std::is_same_v<T, NetValue>) {
    out = v;
    return true;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!v.is<bool>()) return false;
    out = *v.get<bool>();
    return true;
  } else if constexpr (std::is_same_v<T, uint8_t>) {
    if (v.is<uint8_t>()) return out = *v.get<uint8_t>(), true;
    // A small integer may arrive as int32, so it is accepted if it fits a byte: 200 passes, 300 is
    // refused rather than wrapped to 44.
    if (v.is<int32_t>() && *v.get<int32_t>() >= 0 && *v.get<int32_t>() <= 255)
      return out = static_cast<uint8_t>(*v.get<int32_t>()), true;
    return false;
  } else if constexpr (std::is_enum_v<T>) {
    if (!v.is<int32_t>() && !v.is<uint8_t>()) return false;
    out = static_cast<T>(v.AsInt());
    return true;
  } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
    if (!v.is<int32_t>() && !v.is<uint8_t>() && !v.is<int64_t>()) return false;
    if constexpr (std::is_same_v<T, int64_t>)
      out = v.is<int64_t>() ? *v.get<int64_t>() : v.AsInt();
    else {
      // A 64-bit value is narrowed only when it lies in the int32 range; 3000000000 makes the
      // handler not fit instead of changing its sign.
      if (v.is<int64_t>() && (*v.get<int64_t>() < INT32_MIN || *v.get<int64_t>() > INT32_MAX)) return false;
      out = v.AsInt();
    }
    return true;
  } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
    if (!v.IsNumber()) return false;
    // Any numeric value is accepted, so an integer 5 reaches a float parameter as 5.0. The integer
    // branches above do not take floating-point values in return.
    out = static_cast<T>(v.AsDouble());
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!v.is<std::string>()) return false;
    out = *v.get<std::string>();
    return true;
  } else if constexpr (std::is_same_v<T, net::Bytes>) {
    if (!v.is<net::Bytes>()) return false;
    out = *v.get<net::Bytes>();
    return true;
  } else if constexpr (std::is_same_v<T, Vector3> || std::is_same_v<T, Quaternion>) {
    if (!v.is<T>()) return false;
    out = *v.get<T>();
    return true;
  } else if constexpr (IsVector<T>::value) {
    auto* a = v.get<NetArray>();
    if (!a) return false;
    out.clear();
    for (const NetValue& item : *a) {
      typename T::value_type x{};
      // One unfitting element rejects the whole array. The output then holds the elements
      // converted so far, so callers must ignore it on false.
      if (!As(item, x)) return false;
      out.push_back(std::move(x));
    }
    return true;
  } else {
    // The condition depends on T, so the assertion fires only when this branch is instantiated for
    // an unsupported type.
    static_assert(sizeof(T) == 0, "type not carried by remote calls");
  }
}

template <class... A>
NetArray Pack(A&&... args) {
  NetArray out;
  out.reserve(sizeof...(A));
  (out.emplace_back(std::forward<A>(args)), ...);
  return out;
}

// Parameter lists of callables.
template <class F>
struct Traits : Traits<decltype(&F::operator())> {};
// Decay strips references and const, so a parameter declared const std::string& gets a std::string
// slot that owns its value during the call.
template <class C, class R, class... A>
struct Traits<R (C::*)(A...) const> {
  using Args = std::tuple<std::decay_t<A>...>;
};
template <class C, class R, class... A>
struct Traits<R (C::*)(A...)> {
  using Args = std::tuple<std::decay_t<A>...>;
};
template <class R, class... A>
struct Traits<R (*)(A...)> {
  using Args = std::tuple<std::decay_t<A>...>;
};

template <class Tuple, size_t... I>
bool Fill(Tuple& t, const NetArray& args, std::index_sequence<I...>) {
  // The fold stops at the first argument that does not fit. It indexes without a bounds check, so
  // the caller must compare the sizes first, as Bind does.
  return (As(args[I], std::get<I>(t)) && ...);
}

// Wraps a typed handler `fn(args..., [const NetMessageInfo&])` as a call that returns false when
// the received arguments do not fit its parameters.
template <class Fn>
std::function<bool(const NetArray&, const NetMessageInfo&)> Bind(Fn fn) {
  using Args = typename Traits<Fn>::Args;
  constexpr size_t N = std::tuple_size_v<Args>;
  constexpr bool withInfo = [] {
    if constexpr (N == 0)
      return false;
    else
      return std::is_same_v<std::tuple_element_t<N - 1, Args>, NetMessageInfo>;
  }();
  // For fn(int, const std::string&, const NetMessageInfo&), N is 3 and count is 2: the info is
  // filled in locally and never expected among the received arguments.
  constexpr size_t count = withInfo ? N - 1 : N;
  return [fn = std::move(fn)](const NetArray& args, const NetMessageInfo& info) mutable -> bool {
    if (args.size() != count) return false;
    // The tuple is default-constructed before filling, so each parameter type needs a default
    // constructor.
    Args values{};
    if (!Fill(values, args, std::make_index_sequence<count>{})) return false;
    if constexpr (withInfo) std::get<N - 1>(values) = info;
    std::apply(fn, values);
    return true;
  };
}

}  // namespace bf::rpc
