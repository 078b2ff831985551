#pragma once
// What the receiver of a remote call accepts of each argument, declared beside the call as the
// fields of a message are declared in Messages.h. The call's declaration gives one limit per
// argument, of the kind its type takes: a Range for an integer, MostBytes for a text or a byte
// batch, AnyValue where every value is fine (a bool, an object reference). A call whose arguments
// need limits does not compile without them.
//
// The dispatch checks them after reading the arguments and before the handler runs: a call with
// an argument out of its limits is refused whole, with one log line, and the connection stays (a
// peer one version apart may be off by one; a flood has its own budget). What a limit cannot say
// (the seats of this match, a name another player has) stays in the handler.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Result.h"

class GameObject;

struct Range {
    std::int64_t lowest;
    std::int64_t highest;
};
struct MostBytes {
    std::size_t bytes;
};
struct AnyValue {};

// One kind of limit per argument type. A type without one (a float, a vector) does not compile as
// a call argument until it is given a kind that says what a receiver accepts of it.
template <class T>
struct CallLimitOf;
template <>
struct CallLimitOf<bool> {
    using type = AnyValue;
};
// Resolved by net id on arrival; an id the receiver does not hold reads as none.
template <>
struct CallLimitOf<GameObject*> {
    using type = AnyValue;
};
template <>
struct CallLimitOf<std::int32_t> {
    using type = Range;
};
template <>
struct CallLimitOf<std::uint32_t> {
    using type = Range;
};
template <>
struct CallLimitOf<std::string> {
    using type = MostBytes;
};
template <>
struct CallLimitOf<std::vector<std::uint8_t>> {
    using type = MostBytes;
};
template <class T>
using CallLimit = typename CallLimitOf<T>::type;

namespace call_limits {

// `index` counts the call's arguments from 1, as the log line names them.
template <class T>
Status Check(const T& value, const Range& r, std::size_t index) {
    const auto v = static_cast<std::int64_t>(value);
    if (v >= r.lowest && v <= r.highest) return Status::Success();
    return Status::Failure("argument " + std::to_string(index) + " is " + std::to_string(v) + ", outside " +
                           std::to_string(r.lowest) + " to " + std::to_string(r.highest));
}

template <class T>
Status Check(const T& value, const MostBytes& m, std::size_t index) {
    if (value.size() <= m.bytes) return Status::Success();
    return Status::Failure("argument " + std::to_string(index) + " holds " + std::to_string(value.size()) +
                           " bytes, over the " + std::to_string(m.bytes) + " it may hold");
}

template <class T>
Status Check(const T&, AnyValue, std::size_t) {
    return Status::Success();
}

}  // namespace call_limits
