// Streams that must be rejected as a whole, each with the reason the reader gives.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "sync/BatchCodec.h"
#include "sync/ChatPackage.h"
#include "sync/PositionPackages.h"
#include "sync/NrbfStream.h"

namespace {

using nrbf::Bytes;
using nrbf::Stream;

// A valid one-record striker batch from the header through the array's single entry; rows append
// what comes next or build their own.
Stream DiskUpToEntries(std::int32_t size = 1, std::int32_t length = 1) {
    Stream s;
    s.Prelude().List(1, nrbf::kDisk, 3, size).Array(3, nrbf::kDisk, length);
    return s;
}

Bytes ValidDisk() {
    Stream s = DiskUpToEntries();
    s.Ref(4).Position(4, 1.0f, 2.0f, 3.0f).End();
    return s.bytes;
}

Bytes ValidChat() {
    Stream s;
    s.Prelude().List(1, nrbf::kChat, 3, 2).Array(3, nrbf::kChat, 4).Ref(4).Ref(5).Nulls256(2);
    s.ChatClass(4).String(6, "Ann").String(7, "hi").ClassWithId(5, 4).Ref(6).Null().End();
    return s.bytes;
}

// A striker record class record whose members are spelled by the row.
Stream DiskWithMembers(std::initializer_list<std::string_view> names, std::initializer_list<std::uint8_t> types) {
    Stream s = DiskUpToEntries();
    s.Ref(4).U8(nrbf::kClassWithMembersAndTypes).I32(4).Lps(nrbf::kDisk).I32(static_cast<std::int32_t>(names.size()));
    for (auto n : names) s.Lps(n);
    for (auto t : types) s.U8(t);
    return s;
}

struct Row {
    const char* name;
    std::function<Bytes()> bytes;
    const char* reason;  // a fragment of the error
    bool chat = false;
};

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"empty input", [] { return Bytes{}; }, "ends in the middle"},
        {"not a header", [] { Bytes b = ValidDisk(); b[0] = 0x0C; return b; }, "do not start with a stream header"},
        {"version 2.0", [] { Bytes b = ValidDisk(); b[9] = 2; return b; }, "format version 2.0"},
        {"root id 0", [] { Stream s; s.Header(0); return s.bytes; }, "root id 0 is not positive"},
        {"trailing byte", [] { Bytes b = ValidDisk(); b.push_back(0); return b; }, "1 bytes follow the end"},
        {"no message end", [] { Bytes b = ValidDisk(); b.pop_back(); return b; }, "ends in the middle"},
        {"root is the array", [] { Stream s; s.Prelude(3).List(1, nrbf::kDisk, 3, 0).Array(3, nrbf::kDisk, 0).End(); return s.bytes; },
         "the root is object 3, which is an array, not a list"},
        {"root missing", [] { Stream s; s.Prelude(8).List(1, nrbf::kDisk, 3, 0).Array(3, nrbf::kDisk, 0).End(); return s.bytes; },
         "the root is object 8, which is not in the batch"},
        {"two lists", [] { Stream s = DiskUpToEntries(0, 0); s.List(2, nrbf::kDisk, 3, 0).End(); return s.bytes; },
         "holds 2 lists"},
        {"a piece batch", [] { Stream s; s.Prelude().List(1, nrbf::kPieces, 3, 0); return s.bytes; },
         "names class 'System.Collections.Generic.List`1[[PiecesNetworkTransform+PositionPackage"},
        {"another record class", [] { Stream s = DiskUpToEntries(); s.Ref(4).Position(4, 0, 0, 0, nrbf::kReda).End(); return s.bytes; },
         "names class 'RedaNetworkTransform+PositionPackage'"},
        {"list as a user class", [] { Stream s; s.Prelude().U8(nrbf::kClassWithMembersAndTypes).I32(1).Lps(nrbf::ListName(nrbf::kDisk)); return s.bytes; },
         "must be a system class"},
        {"record as a system class", [] { Stream s = DiskUpToEntries(); s.Ref(4).U8(nrbf::kSystemClassWithMembers).I32(4).Lps(nrbf::kDisk); return s.bytes; },
         "is not a system class"},
        {"extra member", [] { return DiskWithMembers({"x", "y", "z", "w"}, {}).bytes; }, "has 4 members, not 3"},
        {"missing member", [] { return DiskWithMembers({"x", "y"}, {}).bytes; }, "has 2 members, not 3"},
        {"huge member count", [] { Stream s = DiskUpToEntries(); s.Ref(4).U8(nrbf::kClassWithMembersAndTypes).I32(4).Lps(nrbf::kDisk).I32(0x7FFFFFFF); return s.bytes; },
         "has 2147483647 members"},
        {"renamed member", [] { return DiskWithMembers({"x", "y", "q"}, {}).bytes; }, "has no member 'q'"},
        {"member twice", [] { return DiskWithMembers({"x", "x", "y"}, {}).bytes; }, "lists member 'x' twice"},
        {"float declared as String", [] { return DiskWithMembers({"x", "y", "z"}, {0, 1, 0, 11}).bytes; },
         "member 'y' of 'DiskNetworkTransform+PositionPackage' has type code 1, not Single"},
        {"float declared as Double", [] { return DiskWithMembers({"x", "y", "z"}, {0, 0, 0, 11, 6}).bytes; },
         "member 'y' is a primitive of type 6"},
        {"items declared as Object", [] {
             Stream s; s.Prelude().U8(nrbf::kSystemClassWithMembersAndTypes).I32(1).Lps(nrbf::ListName(nrbf::kDisk)).I32(3);
             s.Lps("_items").Lps("_size").Lps("_version").Raw({nrbf::kObject, 0, 0}); return s.bytes; },
         "member '_items' of the list of 'DiskNetworkTransform+PositionPackage' has type code 2"},
        {"items declared as another array", [] {
             Stream s; s.Prelude().U8(nrbf::kSystemClassWithMembersAndTypes).I32(1).Lps(nrbf::ListName(nrbf::kDisk)).I32(3);
             s.Lps("_items").Lps("_size").Lps("_version").Raw({nrbf::kClass, 0, 0}).Lps("Other[]").I32(2); return s.bytes; },
         "storage is declared as 'Other[]'"},
        {"array of another class", [] { Stream s; s.Prelude().List(1, nrbf::kDisk, 3, 0).Array(3, nrbf::kReda, 0); return s.bytes; },
         "storage holds class 'RedaNetworkTransform+PositionPackage'"},
        {"array of objects", [] { Stream s; s.Prelude().List(1, nrbf::kDisk, 3, 0).U8(nrbf::kBinaryArray).I32(3).U8(0).I32(1).I32(0).U8(nrbf::kObject); return s.bytes; },
         "elements of type code 2"},
        {"two-dimensional array", [] { Stream s; s.Prelude().List(1, nrbf::kDisk, 3, 0).U8(nrbf::kBinaryArray).I32(3).U8(2).I32(2); return s.bytes; },
         "one-dimensional"},
        {"array not from index 0", [] { Stream s; s.Prelude().List(1, nrbf::kDisk, 3, 0).U8(nrbf::kBinaryArray).I32(3).U8(3).I32(1).I32(0).I32(1); return s.bytes; },
         "start at index 0"},
        {"record class of another library", [] { Stream s = DiskUpToEntries(); s.Library(6, "Cheats").Ref(4).PositionClass(4, nrbf::kDisk, 6); return s.bytes; },
         "comes from another library"},
        {"undefined library", [] { Stream s = DiskUpToEntries(); s.Ref(4).PositionClass(4, nrbf::kDisk, 6); return s.bytes; },
         "names library 6, which no earlier record defines"},
        {"library defined twice", [] { Stream s; s.Prelude().Library(2); return s.bytes; }, "library id 2 is defined twice"},
        {"text length past the end", [] { Stream s = DiskUpToEntries(); s.Ref(4).U8(nrbf::kClassWithMembersAndTypes).I32(4).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x07}); return s.bytes; },
         "a text of 2147483647 bytes runs past the end"},
        {"text length over Int32", [] { Stream s; s.Header().U8(nrbf::kLibraryRecord).I32(2).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x08}); return s.bytes; },
         "does not fit an Int32"},
        {"huge array, few entries", [] { Stream s = DiskUpToEntries(1, 0x7FFFFFFF); s.Ref(4).Nulls(1000); return s.bytes; },
         "ends in the middle"},
        {"negative array length", [] { Stream s = DiskUpToEntries(0, -1); return s.bytes; }, "array length of -1"},
        {"null run past the array", [] { Stream s = DiskUpToEntries(1, 4); s.Ref(4).Nulls256(4); return s.bytes; },
         "a run of 4 nulls overruns the array (3 entries left)"},
        {"empty null run", [] { Stream s = DiskUpToEntries(1, 4); s.Ref(4).Nulls(0); return s.bytes; }, "a run of 0 nulls"},
        {"size above storage", [] { Stream s = DiskUpToEntries(2, 1); s.Ref(4).Position(4, 0, 0, 0).End(); return s.bytes; },
         "counts 2 records in a storage of 1"},
        {"negative size", [] { Stream s = DiskUpToEntries(-1, 1); s.Ref(4).Position(4, 0, 0, 0).End(); return s.bytes; },
         "counts -1 records"},
        {"null entry inside the count", [] { Stream s = DiskUpToEntries(2, 2); s.Null().Ref(4).Position(4, 0, 0, 0).End(); return s.bytes; },
         "list entry 0 of 2 is null"},
        {"dangling record reference", [] { Stream s = DiskUpToEntries(); s.Ref(5).Position(4, 0, 0, 0).End(); return s.bytes; },
         "an array entry refers to object 5, which is not in the batch"},
        {"dangling reference in an orphan", [] { Stream s = DiskUpToEntries(0, 0); s.Array(8, nrbf::kDisk, 1).Ref(40).End(); return s.bytes; },
         "an array entry refers to object 40, which is not in the batch"},
        {"list storage is the list itself", [] { Stream s; s.Prelude().List(1, nrbf::kDisk, 1, 0).End(); return s.bytes; },
         "the list's storage is object 1, which is a list, not an array"},
        {"array entry is the array", [] { Stream s = DiskUpToEntries(); s.Ref(3).End(); return s.bytes; },
         "an array entry refers to object 3, which is an array, not a record"},
        {"array entry is the list", [] { Stream s = DiskUpToEntries(); s.Ref(1).End(); return s.bytes; },
         "an array entry refers to object 1, which is a list, not a record"},
        {"list inside its storage", [] { Stream s = DiskUpToEntries(); s.ClassWithId(9, 1); return s.bytes; },
         "the list's storage holds a list"},
        {"text in the storage", [] { Stream s = DiskUpToEntries(); s.String(4, "x"); return s.bytes; },
         "storage holds a BinaryObjectString"},
        {"record id twice", [] { Stream s = DiskUpToEntries(); s.Ref(4).Position(4, 0, 0, 0).Position(4, 0, 0, 0).End(); return s.bytes; },
         "object id 4 is used twice"},
        {"array id reused by a record", [] { Stream s = DiskUpToEntries(); s.Ref(4).Position(3, 0, 0, 0).End(); return s.bytes; },
         "object id 3 is used twice"},
        {"unknown metadata", [] { Stream s = DiskUpToEntries(); s.Ref(4).ClassWithId(4, 12); return s.bytes; },
         "metadata of object 12, which no earlier class record defines"},
        {"metadata of a ClassWithId", [] { Stream s = DiskUpToEntries(2, 2); s.Ref(4).Ref(5).Position(6, 0, 0, 0).ClassWithId(4, 6).F32(0).F32(0).F32(0).ClassWithId(5, 4); return s.bytes; },
         "metadata of object 4"},
        {"metadata defined later", [] { Stream s = DiskUpToEntries(); s.Ref(4).ClassWithId(4, 5).F32(0).F32(0).F32(0).Position(5, 0, 0, 0).End(); return s.bytes; },
         "metadata of object 5"},
        {"not a number", [] { Stream s = DiskUpToEntries(); s.Ref(4).PositionClass(4).F32(0).F32(std::numeric_limits<float>::quiet_NaN()).F32(0).End(); return s.bytes; },
         "member 'y' is not a finite number"},
        {"infinity", [] { Stream s = DiskUpToEntries(); s.Ref(4).PositionClass(4).F32(std::numeric_limits<float>::infinity()).F32(0).F32(0).End(); return s.bytes; },
         "member 'x' is not a finite number"},
        {"reference to id 0", [] { Stream s = DiskUpToEntries(); s.Ref(0); return s.bytes; }, "a record reference 0 is not positive"},
        {"negative object id", [] { Stream s = DiskUpToEntries(); s.Ref(4).Position(-4, 0, 0, 0); return s.bytes; }, "object id -4 is not positive"},
        {"unknown record type", [] { Stream s; s.Prelude().U8(0x20); return s.bytes; }, "a type-32 record cannot stand on its own"},
        {"remoting call", [] { Stream s; s.Prelude().U8(21); return s.bytes; }, "cannot stand on its own"},
        {"loose primitive", [] { Stream s; s.Prelude().U8(nrbf::kPrimitiveTyped).U8(nrbf::kInt32).I32(5); return s.bytes; },
         "a MemberPrimitiveTyped record cannot stand on its own"},
        {"untyped float holding an Int32", [] {
             Stream s = DiskUpToEntries(); s.Ref(4).U8(nrbf::kClassWithMembers).I32(4).Lps(nrbf::kDisk).I32(3).Lps("x").Lps("y").Lps("z").I32(2);
             s.U8(nrbf::kPrimitiveTyped).U8(nrbf::kInt32).I32(1); return s.bytes; },
         "member 'x' does not hold a Single"},
        {"untyped float that is null", [] {
             Stream s = DiskUpToEntries(); s.Ref(4).U8(nrbf::kClassWithMembers).I32(4).Lps(nrbf::kDisk).I32(3).Lps("x").Lps("y").Lps("z").I32(2);
             s.Null(); return s.bytes; },
         "member 'x' does not hold a Single"},
        {"list without storage", [] { Stream s; s.Prelude().ListClass(1, nrbf::kDisk).Null(); return s.bytes; }, "the list has no storage array"},
        {"chat text holding a record", [] { Stream s; s.Prelude().ChatClass(4).Position(5, 0, 0, 0); return s.bytes; },
         "member 'name' holds a ClassWithMembersAndTypes record, not a text", true},
        {"chat null run past the members", [] { Stream s; s.Prelude().ChatClass(4).Nulls256(3); return s.bytes; },
         "a run of 3 nulls overruns the members", true},
        {"chat text referring to a record", [] {
             Stream s; s.Prelude().List(1, nrbf::kChat, 3, 1).Array(3, nrbf::kChat, 1).Ref(4).ChatClass(4).Ref(4).Null().End(); return s.bytes; },
         "member 'name' refers to object 4, which is a record, not a text", true},
        {"chat text id reused", [] {
             Stream s; s.Prelude().List(1, nrbf::kChat, 3, 1).Array(3, nrbf::kChat, 1).Ref(4).ChatClass(4).String(5, "a").String(5, "b"); return s.bytes; },
         "object id 5 is used twice", true},
    };
    return rows;
}

std::string Decode(const Bytes& bytes, bool chat) {
    if (chat) {
        auto r = BatchCodec<ChatPackage>::Decode(bytes);
        return r.Ok() ? std::string() : r.Error();
    }
    auto r = BatchCodec<DiskPositionPackage>::Decode(bytes);
    if (r.Ok()) return {};
    EXPECT_TRUE(r.Value().empty());
    return r.Error();
}

TEST(BatchReject, MalformedStreams) {
    for (const Row& row : Rows()) {
        const std::string error = Decode(row.bytes(), row.chat);
        EXPECT_NE(error.find(row.reason), std::string::npos)
            << "row '" << row.name << "': expected an error containing \"" << row.reason << "\", got \"" << error
            << "\"";
    }
}

TEST(BatchReject, EveryTruncation) {
    for (const auto& [bytes, chat] : {std::pair{ValidDisk(), false}, std::pair{ValidChat(), true}}) {
        ASSERT_EQ(Decode(bytes, chat), "");
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            const Bytes prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
            EXPECT_NE(Decode(prefix, chat), "") << "prefix of " << n << " bytes accepted";
        }
    }
}

TEST(BatchReject, StrikerBatchIsNotAPieceBatch) {
    auto pieces = BatchCodec<PiecesPositionPackage>::Decode(ValidDisk());
    EXPECT_FALSE(pieces.Ok());
    EXPECT_NE(pieces.Error().find("List`1[[DiskNetworkTransform+PositionPackage, CarromGame"), std::string::npos) << pieces.Error();
}

}  // namespace
