// Hand-written streams in forms the writer never uses, all of which the format allows.
#include <gtest/gtest.h>

#include <vector>

#include "sync/nrbf/BatchCodec.h"
#include "sync/ChatPackage.h"
#include "sync/PositionPackages.h"
#include "sync/nrbf/NrbfStream.h"

namespace {

using nrbf::Stream;

std::vector<DiskPositionPackage> DecodeDisk(const nrbf::Bytes& bytes) {
    auto records = BatchCodec<DiskPositionPackage>::Decode(bytes);
    EXPECT_TRUE(records.Ok()) << records.Error();
    return records.Value();
}

std::vector<ChatPackage> DecodeChat(const nrbf::Bytes& bytes) {
    auto records = BatchCodec<ChatPackage>::Decode(bytes);
    EXPECT_TRUE(records.Ok()) << records.Error();
    return records.Value();
}

const DiskPositionPackage kA{1.0f, 2.0f, 3.0f};
const DiskPositionPackage kB{-4.0f, 5.5f, 0.0f};

// Records first, then the array, then the root list: every reference points forward, and the
// first record in list order is a ClassWithId using metadata that a later list entry defined.
TEST(BatchReaderForms, ForwardReferencesAndClassWithIdFirst) {
    Stream s;
    s.Prelude().Position(5, kB.x, kB.y, kB.z).ClassWithId(4, 5).F32(kA.x).F32(kA.y).F32(kA.z);
    s.Array(3, nrbf::kDisk, 2).Ref(4).Ref(5).List(1, nrbf::kDisk, 3, 2).End();
    EXPECT_EQ(DecodeDisk(s.bytes), (std::vector{kA, kB}));
}

// The array inline as the list's member, the records inline as array entries, the trailing empty
// entries as single nulls and runs of both widths, the storage much longer than the count.
TEST(BatchReaderForms, InlineRecordsAndEveryNullForm) {
    Stream s;
    s.Prelude().ListClass(1, nrbf::kDisk);
    s.Array(3, nrbf::kDisk, 300).Position(4, kA.x, kA.y, kA.z).ClassWithId(9, 4).F32(kB.x).F32(kB.y).F32(kB.z);
    s.Null().Nulls256(3).Null().Nulls(293);
    s.I32(2).I32(77).End();  // _size 2, _version 77
    EXPECT_EQ(DecodeDisk(s.bytes), (std::vector{kA, kB}));
}

// Class records without member types (values as typed primitives), members in another order, and
// a one-dimensional array with an explicit lower bound of 0.
TEST(BatchReaderForms, UntypedClassesMembersInAnyOrderAndOffsetArray) {
    Stream s;
    s.Prelude();
    s.U8(nrbf::kSystemClassWithMembers).I32(1).Lps(nrbf::ListName(nrbf::kDisk)).I32(3);
    s.Lps("_version").Lps("_size").Lps("_items");
    s.U8(nrbf::kPrimitiveTyped).U8(nrbf::kInt32).I32(0).U8(nrbf::kPrimitiveTyped).U8(nrbf::kInt32).I32(2).Ref(3);
    s.U8(nrbf::kBinaryArray).I32(3).U8(3).I32(1).I32(2).I32(0).U8(nrbf::kClass).Lps(nrbf::kDisk).I32(2);
    s.Ref(4).Ref(5);
    s.U8(nrbf::kClassWithMembers).I32(4).Lps(nrbf::kDisk).I32(3).Lps("z").Lps("x").Lps("y").I32(2);
    s.U8(nrbf::kPrimitiveTyped).U8(nrbf::kSingle).F32(kA.z);
    s.U8(nrbf::kPrimitiveTyped).U8(nrbf::kSingle).F32(kA.x);
    s.U8(nrbf::kPrimitiveTyped).U8(nrbf::kSingle).F32(kA.y);
    s.U8(nrbf::kClassWithMembersAndTypes).I32(5).Lps(nrbf::kDisk).I32(3).Lps("y").Lps("z").Lps("x");
    s.Raw({nrbf::kPrimitive, nrbf::kPrimitive, nrbf::kPrimitive, nrbf::kSingle, nrbf::kSingle, nrbf::kSingle}).I32(2);
    s.F32(kB.y).F32(kB.z).F32(kB.x).End();
    EXPECT_EQ(DecodeDisk(s.bytes), (std::vector{kA, kB}));
}

// Library records before any record that may follow them: a foreign library nobody uses, and a
// second id for the game's library defined inside the array and used by the record after it.
TEST(BatchReaderForms, LibrariesWhereverARecordMayStand) {
    Stream s;
    s.Header().Library(7, "mscorlib, Version=4.0.0.0").Library().List(1, nrbf::kDisk, 3, 1);
    s.Array(3, nrbf::kDisk, 2).Library(9).PositionClass(4, nrbf::kDisk, 9).F32(kA.x).F32(kA.y).F32(kA.z);
    s.Library(10, "Unused").Null().Library(11, "Also unused").End();
    EXPECT_EQ(DecodeDisk(s.bytes), (std::vector{kA}));
}

// One record referenced by two entries comes back twice; orphan records and texts are ignored.
TEST(BatchReaderForms, SharedEntriesAndOrphans) {
    Stream s;
    s.Prelude().List(1, nrbf::kDisk, 3, 3).Array(3, nrbf::kDisk, 3).Ref(4).Ref(5).Ref(4);
    s.Position(4, kA.x, kA.y, kA.z).ClassWithId(5, 4).F32(kB.x).F32(kB.y).F32(kB.z);
    s.ClassWithId(6, 4).F32(9.0f).F32(9.0f).F32(9.0f).String(7, "orphan").End();
    EXPECT_EQ(DecodeDisk(s.bytes), (std::vector{kA, kB, kA}));
}

// Texts by reference in both directions, a null run across both members, a repaired text.
TEST(BatchReaderForms, ChatTextsByReferenceNullRunsAndRepair) {
    Stream s;
    s.Prelude().List(1, nrbf::kChat, 3, 4).Array(3, nrbf::kChat, 4).Ref(4).Ref(5).Ref(6).Ref(7);
    s.ChatClass(4).String(20, "Bo").Ref(30);       // msg refers forward to a top-level text
    s.ClassWithId(5, 4).Ref(20).String(21, "yes");  // name refers back into record 4
    s.ClassWithId(6, 4).Nulls256(2);                // both members null
    s.ClassWithId(7, 4).Ref(21).String(22, "caf\xC3\xA9 \xFF!");
    s.String(30, "hello").End();
    const std::vector<ChatPackage> expected{{"Bo", "hello"}, {"Bo", "yes"}, {std::nullopt, std::nullopt},
                                            {"yes", "caf\xC3\xA9 \xEF\xBF\xBD!"}};
    EXPECT_EQ(DecodeChat(s.bytes), expected);
}

TEST(BatchReaderForms, EmptyTextIsNotAMissingOne) {
    Stream s;
    s.Prelude().List(1, nrbf::kChat, 3, 1).Array(3, nrbf::kChat, 1).Ref(4);
    s.ChatClass(4).String(5, "").Null().End();
    EXPECT_EQ(DecodeChat(s.bytes), (std::vector<ChatPackage>{{"", std::nullopt}}));
}

template <class T>
struct FormRow {
    const char* name;
    nrbf::Bytes bytes;
    std::vector<T> expected;
};

template <class T>
void ExpectEachRowDecodes(const std::vector<FormRow<T>>& rows) {
    for (const FormRow<T>& row : rows) {
        const auto records = BatchCodec<T>::Decode(row.bytes);
        EXPECT_TRUE(records.Ok()) << "row '" << row.name << "' refused: " << records.Error();
        EXPECT_EQ(records.Value(), row.expected) << "row '" << row.name << "' decoded other records";
    }
}

// A striker batch of kA and kB up to the array's two entries.
Stream DiskHead(std::int32_t size = 2, std::int32_t length = 2) {
    Stream s;
    s.Prelude().List(1, nrbf::kDisk, 3, size).Array(3, nrbf::kDisk, length);
    return s;
}

// Class records that nothing refers to may carry negative ids, and a one-byte null run may count
// zero (it then stands for nothing, wherever it stands).
TEST(BatchReaderForms, NegativeIdsAndEmptyNullRuns) {
    using nrbf::kDisk;
    const std::vector<FormRow<DiskPositionPackage>> rows = {
        {"inline records with negative ids",
         DiskHead().Position(-1, kA.x, kA.y, kA.z).ClassWithId(-2, -1).F32(kB.x).F32(kB.y).F32(kB.z).End().bytes,
         {kA, kB}},
        {"metadata of a negative-id record used by a referenced one",
         DiskHead().Position(-5, kA.x, kA.y, kA.z).Ref(4).ClassWithId(4, -5).F32(kB.x).F32(kB.y).F32(kB.z).End().bytes,
         {kA, kB}},
        {"orphan with a negative id",
         DiskHead(1, 1).Ref(4).Position(4, kA.x, kA.y, kA.z).Position(-9, 9.0f, 9.0f, 9.0f).End().bytes, {kA}},
        {"empty runs among the entries",
         DiskHead(2, 3).Nulls256(0).Ref(4).Nulls256(0).Nulls256(0).Ref(5).Nulls256(0).Null()
             .Position(4, kA.x, kA.y, kA.z).ClassWithId(5, 4).F32(kB.x).F32(kB.y).F32(kB.z).End().bytes,
         {kA, kB}},
        {"empty run behind a full array",
         DiskHead().Ref(4).Ref(5).Nulls256(0).Position(4, kA.x, kA.y, kA.z).ClassWithId(5, 4)
             .F32(kB.x).F32(kB.y).F32(kB.z).End().bytes,
         {kA, kB}},
        {"empty runs between top-level records",
         Stream().Header().Nulls256(0).Library().Nulls256(0).List(1, kDisk, 3, 1).Nulls256(0)
             .Array(3, kDisk, 1).Ref(4).Nulls256(0).Position(4, kA.x, kA.y, kA.z).Nulls256(0).End().bytes,
         {kA}},
        {"empty storage spelled as an empty run", DiskHead(0, 0).Nulls256(0).End().bytes, {}},
        {"empty run before the list's storage reference",
         Stream().Prelude().ListClass(1, kDisk).Nulls256(0).Ref(3).I32(1).I32(0).Array(3, kDisk, 1).Ref(4)
             .Position(4, kA.x, kA.y, kA.z).End().bytes,
         {kA}},
        {"empty run before an untyped float",
         DiskHead(1, 1).Ref(4).U8(nrbf::kClassWithMembers).I32(4).Lps(kDisk).I32(3).Lps("x").Lps("y").Lps("z")
             .I32(2).Nulls256(0).U8(nrbf::kPrimitiveTyped).U8(nrbf::kSingle).F32(kA.x)
             .U8(nrbf::kPrimitiveTyped).U8(nrbf::kSingle).F32(kA.y)
             .U8(nrbf::kPrimitiveTyped).U8(nrbf::kSingle).F32(kA.z).End().bytes,
         {kA}},
    };
    ExpectEachRowDecodes(rows);

    const auto chat = [] {
        Stream s;
        s.Prelude().List(1, nrbf::kChat, 3, 1).Array(3, nrbf::kChat, 1);
        return s;
    };
    const std::vector<FormRow<ChatPackage>> chatRows = {
        {"inline chat record with a negative id", chat().ChatClass(-4).String(5, "Bo").String(6, "hi").End().bytes,
         {{"Bo", "hi"}}},
        {"empty runs before a text and before a null",
         chat().ChatClass(4).Nulls256(0).String(5, "Ann").Nulls256(0).Null().End().bytes, {{"Ann", std::nullopt}}},
        {"empty run before a run over both members", chat().ChatClass(4).Nulls256(0).Nulls256(2).End().bytes,
         {{std::nullopt, std::nullopt}}},
    };
    ExpectEachRowDecodes(chatRows);
}

TEST(BatchReaderForms, WriterOutputRoundTripsForEveryStorageForm) {
    const std::vector<DiskPositionPackage> records{kA, kB, kA};
    for (std::size_t storage : {3u, 4u, 5u, 258u, 100000u}) {
        const auto bytes = BatchCodec<DiskPositionPackage>::Encode(records, storage, 12);
        ASSERT_TRUE(bytes.Ok()) << bytes.Error();
        EXPECT_EQ(DecodeDisk(bytes.Value()), records) << "storage " << storage;
    }
}

}  // namespace
