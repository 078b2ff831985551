#pragma once
// The body transforms' position records. Each transform declares its own record class of the same
// layout, so the three are distinct types whose batches name different classes: a striker batch
// handed to a piece's queue is refused. The transforms alias them, e.g.
// `using PositionPackage = DiskPositionPackage;` inside DiskNetworkTransform.
#include <array>
#include <string_view>

#include "sync/nrbf/RecordTraits.h"

// Striker position, world units.
struct DiskPositionPackage {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    bool operator==(const DiskPositionPackage&) const = default;
};

// White or black piece position, world units.
struct PiecesPositionPackage {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    bool operator==(const PiecesPositionPackage&) const = default;
};

// Queen position, world units.
struct RedaPositionPackage {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    bool operator==(const RedaPositionPackage&) const = default;
};

template <class P>
constexpr std::array<RecordField<P>, 3> PositionFields() {
    return {SingleField("x", &P::x), SingleField("y", &P::y), SingleField("z", &P::z)};
}

template <>
struct RecordTraits<DiskPositionPackage> {
    static constexpr std::string_view qualifiedName = "DiskNetworkTransform+PositionPackage";
    static constexpr auto fields = PositionFields<DiskPositionPackage>();
};

template <>
struct RecordTraits<PiecesPositionPackage> {
    static constexpr std::string_view qualifiedName = "PiecesNetworkTransform+PositionPackage";
    static constexpr auto fields = PositionFields<PiecesPositionPackage>();
};

template <>
struct RecordTraits<RedaPositionPackage> {
    static constexpr std::string_view qualifiedName = "RedaNetworkTransform+PositionPackage";
    static constexpr auto fields = PositionFields<RedaPositionPackage>();
};
