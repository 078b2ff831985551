#pragma once
// What the batch writer and reader know about a record class: its qualified name and its members.
// The codec itself is not a template, so the reader is compiled once and fuzzed on its own.
#include <cstddef>
#include <span>
#include <string_view>

enum class MemberKind : unsigned char {
    Single,  // float32, written as a primitive of type Single
    Text,    // optional UTF-8 text, written as a string record, a reference to one, or null
};

struct MemberSpec {
    std::string_view name;
    MemberKind kind;
};

struct RecordSchema {
    // Largest member count a record class may have; the reader keeps member orders in fixed arrays.
    static constexpr std::size_t kMaxMembers = 8;

    std::string_view qualifiedName;  // "DeclaringComponent+RecordClass"
    std::span<const MemberSpec> members;
};
