#pragma once
// Declares a record class to the batch codec as data: each record header specialises RecordTraits
// with the class's qualified name and its fields in declaration order, e.g.
//
//   template <> struct RecordTraits<VolumePackage> {
//       static constexpr std::string_view qualifiedName = "VolumeNetwork+VolumePackage";
//       static constexpr std::array fields{SingleField("volume", &VolumePackage::volume)};
//   };
//
// The order of `fields` is the member order on the wire; the reader also accepts other orders.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "sync/nrbf/RecordSchema.h"

template <class T>
struct RecordTraits;  // specialised next to each record class

// One field of record class T: exactly one of the two member pointers is set.
template <class T>
struct RecordField {
    std::string_view name;
    float T::*single = nullptr;
    std::optional<std::string> T::*text = nullptr;

    constexpr MemberKind Kind() const { return single != nullptr ? MemberKind::Single : MemberKind::Text; }
};

template <class T>
constexpr RecordField<T> SingleField(std::string_view name, float T::*member) {
    return RecordField<T>{name, member, nullptr};
}

template <class T>
constexpr RecordField<T> TextField(std::string_view name, std::optional<std::string> T::*member) {
    return RecordField<T>{name, nullptr, member};
}

// The codec's view of T, computed once at compile time from its traits.
template <class T>
struct RecordSchemaOf {
    static constexpr auto& fields = RecordTraits<T>::fields;
    static constexpr std::size_t memberCount = std::tuple_size_v<std::remove_cvref_t<decltype(fields)>>;
    static_assert(memberCount >= 1 && memberCount <= RecordSchema::kMaxMembers);

    static constexpr std::array<MemberSpec, memberCount> members = [] {
        std::array<MemberSpec, memberCount> specs{};
        for (std::size_t i = 0; i < memberCount; ++i) specs[i] = MemberSpec{fields[i].name, fields[i].Kind()};
        return specs;
    }();
    static constexpr RecordSchema schema{RecordTraits<T>::qualifiedName, members};
};

// Calls visit(field) for each field of T, with the field as a compile-time constant, so code that
// handles each kind is only instantiated for the fields of that kind.
template <class T, class Visit>
constexpr void ForEachField(Visit&& visit) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (visit(std::integral_constant<std::size_t, I>{}), ...);
    }(std::make_index_sequence<RecordSchemaOf<T>::memberCount>{});
}
