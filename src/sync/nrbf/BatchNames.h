#pragma once
// The fixed texts of a batch. Every peer writes and expects exactly these, since they name classes:
// a peer built with other texts cannot read this build's batches, nor this build its.
#include <array>
#include <string_view>

struct BatchNames {
    // The code library that declares every record class.
    static constexpr std::string_view library =
        "CarromGame, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

    // The generic list's class name: listPrefix, record, listSeparator, library, listSuffix.
    static constexpr std::string_view listPrefix = "System.Collections.Generic.List`1[[";
    static constexpr std::string_view listSeparator = ", ";
    static constexpr std::string_view listSuffix = "]]";
    // The list's storage array type: the record class's name followed by arraySuffix.
    static constexpr std::string_view arraySuffix = "[]";

    // The list's members, in the order the writer emits them.
    static constexpr std::string_view items = "_items";
    static constexpr std::string_view size = "_size";
    static constexpr std::string_view version = "_version";

    // Names are handed out in pieces so neither side has to build the joined text.
    static constexpr std::array<std::string_view, 5> ListClassName(std::string_view record) {
        return {listPrefix, record, listSeparator, library, listSuffix};
    }
    static constexpr std::array<std::string_view, 2> ItemsTypeName(std::string_view record) {
        return {record, arraySuffix};
    }
};
