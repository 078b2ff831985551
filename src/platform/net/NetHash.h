#pragma once
// Stable 32-bit names for remote calls on the wire. FNV-1a because it is the same on every build
// and compiler, which std::hash is not; collisions inside one behaviour are refused when the call
// is declared.
#include <cstdint>
#include <string_view>

constexpr std::uint32_t NetHash(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (char c : text) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}
