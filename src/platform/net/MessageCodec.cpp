#include "platform/net/MessageCodec.h"

#include <utility>

namespace {

template <class M>
bool TryDecode(std::uint8_t id, NetReader& r, AnyMessage& out) {
    if (static_cast<std::uint8_t>(M::kId) != id) return false;
    M m;
    FieldReader f(r);
    m.Fields(f);
    if (!r.Failed() && !r.AtEnd()) r.Fail(std::to_string(r.Remaining()) + " bytes after the last field");
    if (!r.Failed()) out = std::move(m);
    return true;
}

template <std::size_t... I>
bool DecodeAny(std::uint8_t id, NetReader& r, AnyMessage& out, std::index_sequence<I...>) {
    // Index 0 is monostate; every other alternative is tried against the id.
    return (TryDecode<std::variant_alternative_t<I + 1, AnyMessage>>(id, r, out) || ...);
}

}  // namespace

Result<AnyMessage> MessageCodec::Decode(std::span<const std::uint8_t> payload) {
    using Decoded = Result<AnyMessage>;
    AnyMessage out;
    NetReader r(payload);
    std::uint8_t id = r.U8();
    if (r.Failed()) return Decoded::Failure("an empty message");
    constexpr std::size_t kCount = std::variant_size_v<AnyMessage> - 1;
    if (!DecodeAny(id, r, out, std::make_index_sequence<kCount>{}))
        return Decoded::Failure("unknown message id " + std::to_string(id));
    if (r.Failed()) return Decoded::Failure("malformed message id " + std::to_string(id) + ": " + r.Error());
    return out;
}

const char* MessageCodec::Name(const AnyMessage& m) {
    return std::visit(
        [](const auto& v) -> const char* {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return "none";
            else
                return T::kName;
        },
        m);
}

MsgFrom MessageCodec::From(const AnyMessage& m) {
    return std::visit(
        [](const auto& v) -> MsgFrom {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return MsgFrom::Either;
            else
                return T::kFrom;
        },
        m);
}
