#pragma once
// Hand-written [MS-NRBF] streams for the batch tests, built record by record. Independent of the
// game's writer on purpose: the tests compose forms the writer never uses (and broken ones).
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace nrbf {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::string_view kLibrary = "CarromGame, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kDisk = "DiskNetworkTransform+PositionPackage";
inline constexpr std::string_view kPieces = "PiecesNetworkTransform+PositionPackage";
inline constexpr std::string_view kReda = "RedaNetworkTransform+PositionPackage";
inline constexpr std::string_view kHand = "HandNetworkTransform+TransformPackage";
inline constexpr std::string_view kChat = "ChatManager+ChatPackage";
inline constexpr std::string_view kVolume = "VolumeNetwork+VolumePackage";

inline std::string ListName(std::string_view record) {
    return "System.Collections.Generic.List`1[[" + std::string(record) + ", " + std::string(kLibrary) + "]]";
}

// Record type codes, spelled out so a stream reads like the format's tables.
enum : std::uint8_t {
    kHeader = 0, kClassWithId = 1, kSystemClassWithMembers = 2, kClassWithMembers = 3,
    kSystemClassWithMembersAndTypes = 4, kClassWithMembersAndTypes = 5, kObjectString = 6, kBinaryArray = 7,
    kPrimitiveTyped = 8, kReference = 9, kNull = 10, kEnd = 11, kLibraryRecord = 12, kNulls256 = 13, kNulls = 14,
};
// Member kinds and primitive types.
enum : std::uint8_t { kPrimitive = 0, kString = 1, kObject = 2, kClass = 4, kInt32 = 8, kSingle = 11 };

class Stream {
public:
    // Raw pieces.
    Stream& U8(std::uint8_t v) { bytes.push_back(v); return *this; }
    Stream& I32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(u >> (8 * i)));
        return *this;
    }
    Stream& F32(float v) { return I32(std::bit_cast<std::int32_t>(v)); }
    Stream& Lps(std::string_view s) {
        std::size_t n = s.size();
        while (n >= 0x80) { U8(static_cast<std::uint8_t>(n | 0x80)); n >>= 7; }
        U8(static_cast<std::uint8_t>(n));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    Stream& Raw(std::initializer_list<std::uint8_t> raw) { bytes.insert(bytes.end(), raw); return *this; }

    // Records.
    Stream& Header(std::int32_t root = 1) { return U8(kHeader).I32(root).I32(-1).I32(1).I32(0); }
    Stream& Library(std::int32_t id = 2, std::string_view name = kLibrary) {
        return U8(kLibraryRecord).I32(id).Lps(name);
    }
    // The list's class record with members and types; its three values follow.
    Stream& ListClass(std::int32_t id, std::string_view record, std::int32_t library = 2) {
        U8(kSystemClassWithMembersAndTypes).I32(id).Lps(ListName(record)).I32(3);
        Lps("_items").Lps("_size").Lps("_version").Raw({kClass, kPrimitive, kPrimitive});
        return Lps(std::string(record) + "[]").I32(library).Raw({kInt32, kInt32});
    }
    Stream& List(std::int32_t id, std::string_view record, std::int32_t items, std::int32_t size) {
        return ListClass(id, record).Ref(items).I32(size).I32(0);
    }
    // An array record of `length` entries; the entries follow.
    Stream& Array(std::int32_t id, std::string_view record, std::int32_t length, std::int32_t library = 2) {
        return U8(kBinaryArray).I32(id).U8(0).I32(1).I32(length).U8(kClass).Lps(record).I32(library);
    }
    Stream& Ref(std::int32_t id) { return U8(kReference).I32(id); }
    Stream& Null() { return U8(kNull); }
    Stream& Nulls256(std::uint8_t n) { return U8(kNulls256).U8(n); }
    Stream& Nulls(std::int32_t n) { return U8(kNulls).I32(n); }
    // A position record's class record with members and types; x, y, z follow.
    Stream& PositionClass(std::int32_t id, std::string_view record = kDisk, std::int32_t library = 2) {
        U8(kClassWithMembersAndTypes).I32(id).Lps(record).I32(3).Lps("x").Lps("y").Lps("z");
        return Raw({kPrimitive, kPrimitive, kPrimitive, kSingle, kSingle, kSingle}).I32(library);
    }
    Stream& Position(std::int32_t id, float x, float y, float z, std::string_view record = kDisk) {
        return PositionClass(id, record).F32(x).F32(y).F32(z);
    }
    Stream& ClassWithId(std::int32_t id, std::int32_t metadata) { return U8(kClassWithId).I32(id).I32(metadata); }
    // The chat record's class record with members and types; name and msg follow.
    Stream& ChatClass(std::int32_t id, std::int32_t library = 2) {
        U8(kClassWithMembersAndTypes).I32(id).Lps(kChat).I32(2).Lps("name").Lps("msg");
        return Raw({kString, kString}).I32(library);
    }
    Stream& String(std::int32_t id, std::string_view text) { return U8(kObjectString).I32(id).Lps(text); }
    Stream& End() { return U8(kEnd); }

    // The usual opening: header (root 1) and the game library as id 2.
    Stream& Prelude(std::int32_t root = 1) { return Header(root).Library(); }

    Bytes bytes;
};

}  // namespace nrbf
