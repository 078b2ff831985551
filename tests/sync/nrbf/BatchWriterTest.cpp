// Exact bytes of batches, worked out by hand from the format. Little-endian Int32s are written with
// Le(); every other byte is spelled out.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "sync/nrbf/BatchCodec.h"
#include "sync/nrbf/BatchNames.h"
#include "sync/ChatPackage.h"
#include "sync/PositionPackages.h"
#include "sync/TransformPackage.h"
#include "sync/VolumePackage.h"
#include "sync/nrbf/NrbfStream.h"

namespace {

using nrbf::Bytes;

Bytes Le(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u >> 16),
            static_cast<std::uint8_t>(u >> 24)};
}
Bytes Chars(std::string_view s) { return Bytes(s.begin(), s.end()); }
Bytes Cat(std::initializer_list<Bytes> rows) {
    Bytes out;
    for (const Bytes& row : rows) out.insert(out.end(), row.begin(), row.end());
    return out;
}

// Text lengths used below, counted by hand and checked here.
static_assert(nrbf::kLibrary.size() == 65);           // 0x41
static_assert(nrbf::kDisk.size() == 36);              // 0x24; list name 140 = 0x8C 0x01; array 38 = 0x26
static_assert(nrbf::kPieces.size() == 38);            // 0x26; list name 142 = 0x8E 0x01; array 40 = 0x28
static_assert(nrbf::kReda.size() == 36);              // 0x24; list name 140 = 0x8C 0x01; array 38 = 0x26
static_assert(nrbf::kHand.size() == 37);              // 0x25; list name 141 = 0x8D 0x01; array 39 = 0x27
static_assert(nrbf::kChat.size() == 23);              // 0x17; list name 127 = 0x7F;      array 25 = 0x19
static_assert(nrbf::kVolume.size() == 27);            // 0x1B; list name 131 = 0x83 0x01; array 29 = 0x1D
static_assert(BatchNames::library == nrbf::kLibrary);  // the wire text is pinned by these tests

Bytes HeaderAndLibrary() {
    return Cat({
        {0x00},                  // SerializedStreamHeader
        Le(1), Le(-1),           //   root id 1, header id -1
        Le(1), Le(0),            //   version 1.0
        {0x0C}, Le(2),           // BinaryLibrary, library id 2
        {0x41}, Chars(nrbf::kLibrary),
    });
}

// The list [1] and its array [3] up to the array's entries; `listLength` and the other length
// bytes are the 7-bit prefixes of the list's class name, the array type name and the record name.
Bytes ListAndArrayHead(std::string_view record, Bytes listLength, std::uint8_t arrayTypeLength,
                       std::uint8_t recordLength, std::int32_t size, std::int32_t version, std::int32_t storage) {
    return Cat({
        {0x04}, Le(1),           // SystemClassWithMembersAndTypes, object id 1
        listLength, Chars(nrbf::ListName(record)),
        Le(3),                   //   3 members
        {0x06}, Chars("_items"), {0x05}, Chars("_size"), {0x08}, Chars("_version"),
        {0x04, 0x00, 0x00},      //   kinds: Class, Primitive, Primitive
        {arrayTypeLength}, Chars(record), Chars("[]"), Le(2),  //   _items: record[] of library 2
        {0x08, 0x08},            //   _size, _version: Int32
        {0x09}, Le(3),           //   _items = MemberReference to 3
        Le(size), Le(version),   //   _size, _version
        {0x07}, Le(3),           // BinaryArray, object id 3
        {0x00}, Le(1),           //   Single, rank 1
        Le(storage),             //   length
        {0x04}, {recordLength}, Chars(record), Le(2),  //   elements: class record of library 2
    });
}

// A position record class with members and types, [4], ahead of its values.
Bytes PositionClass(std::string_view record, std::uint8_t recordLength) {
    return Cat({
        {0x05}, Le(4),           // ClassWithMembersAndTypes, object id 4
        {recordLength}, Chars(record),
        Le(3), {0x01, 'x', 0x01, 'y', 0x01, 'z'},
        {0x00, 0x00, 0x00},      //   kinds: Primitive x3
        {0x0B, 0x0B, 0x0B},      //   Single x3
        Le(2),                   //   library 2
    });
}

template <class T>
Bytes Encoded(std::vector<T> records, std::size_t storage, std::int32_t version) {
    auto bytes = BatchCodec<T>::Encode(records, storage, version);
    EXPECT_TRUE(bytes.Ok()) << bytes.Error();
    return bytes.Value();
}

template <class P>
Bytes TwoPositions() {
    return Encoded<P>({{1.0f, 0.0f, -2.0f}, {0.25f, 0.5f, 2.0f}}, 4, 2);
}

struct PositionCase {
    std::string_view record;
    Bytes listLength;
    std::uint8_t arrayTypeLength;
    std::uint8_t recordLength;
};

class PositionBatchBytes : public ::testing::TestWithParam<PositionCase> {};

// Two records in a fresh list's storage of 4 after two adds: references, a short run of 2 nulls,
// the first record with its class, the second as ClassWithId.
TEST_P(PositionBatchBytes, TwoRecordsInStorageOfFour) {
    const PositionCase& c = GetParam();
    const Bytes expected = Cat({
        HeaderAndLibrary(),
        ListAndArrayHead(c.record, c.listLength, c.arrayTypeLength, c.recordLength, 2, 2, 4),
        {0x09}, Le(4), {0x09}, Le(5),  //   entries 0, 1 -> records 4, 5
        {0x0D, 0x02},                  //   ObjectNullMultiple256: 2 empty entries
        PositionClass(c.record, c.recordLength),
        {0x00, 0x00, 0x80, 0x3F},      //   x = 1.0
        {0x00, 0x00, 0x00, 0x00},      //   y = 0.0
        {0x00, 0x00, 0x00, 0xC0},      //   z = -2.0
        {0x01}, Le(5), Le(4),          // ClassWithId, object id 5, metadata of 4
        {0x00, 0x00, 0x80, 0x3E},      //   x = 0.25
        {0x00, 0x00, 0x00, 0x3F},      //   y = 0.5
        {0x00, 0x00, 0x00, 0x40},      //   z = 2.0
        {0x0B},                        // MessageEnd
    });
    Bytes actual;
    if (c.record == nrbf::kDisk) actual = TwoPositions<DiskPositionPackage>();
    if (c.record == nrbf::kPieces) actual = TwoPositions<PiecesPositionPackage>();
    if (c.record == nrbf::kReda) actual = TwoPositions<RedaPositionPackage>();
    EXPECT_EQ(actual, expected);
}

INSTANTIATE_TEST_SUITE_P(EachBody, PositionBatchBytes,
                         ::testing::Values(PositionCase{nrbf::kDisk, {0x8C, 0x01}, 0x26, 0x24},
                                           PositionCase{nrbf::kPieces, {0x8E, 0x01}, 0x28, 0x26},
                                           PositionCase{nrbf::kReda, {0x8C, 0x01}, 0x26, 0x24}));

TEST(BatchBytes, HandTransformFillsItsStorage) {
    const Bytes expected = Cat({
        HeaderAndLibrary(),
        ListAndArrayHead(nrbf::kHand, {0x8D, 0x01}, 0x27, 0x25, 1, 7, 1),
        {0x09}, Le(4),                 //   entry 0 -> record 4; no empty entries, no null record
        {0x05}, Le(4), {0x25}, Chars(nrbf::kHand),
        Le(4), {0x04}, Chars("posX"), {0x04}, Chars("posY"), {0x04}, Chars("posZ"), {0x04}, Chars("rotY"),
        {0x00, 0x00, 0x00, 0x00},      //   kinds: Primitive x4
        {0x0B, 0x0B, 0x0B, 0x0B},      //   Single x4
        Le(2),
        {0xCD, 0xCC, 0xCC, 0x3D},      //   posX = 0.1f
        {0x00, 0x00, 0x00, 0x00},      //   posY = 0
        {0x00, 0x00, 0x80, 0xBF},      //   posZ = -1.0
        {0x00, 0x00, 0xB4, 0x42},      //   rotY = 90.0
        {0x0B},
    });
    EXPECT_EQ(Encoded<TransformPackage>({{0.1f, 0.0f, -1.0f, 90.0f}}, 1, 7), expected);
}

// The repeated sender name (and the repeated line) go out as references to the first string
// record; a missing line is a null record; one empty entry is a single null record.
TEST(BatchBytes, ChatReferencesRepeatedTexts) {
    const Bytes expected = Cat({
        HeaderAndLibrary(),
        ListAndArrayHead(nrbf::kChat, {0x7F}, 0x19, 0x17, 3, 3, 4),
        {0x09}, Le(4), {0x09}, Le(5), {0x09}, Le(6),
        {0x0A},                        //   ObjectNull: the one empty entry
        {0x05}, Le(4), {0x17}, Chars(nrbf::kChat),
        Le(2), {0x04}, Chars("name"), {0x03}, Chars("msg"),
        {0x01, 0x01},                  //   kinds: String, String (no extra information)
        Le(2),
        {0x06}, Le(7), {0x03}, Chars("Ann"),  //   name: BinaryObjectString 7 (texts start after the records)
        {0x06}, Le(8), {0x02}, Chars("hi"),   //   msg: BinaryObjectString 8
        {0x01}, Le(5), Le(4),
        {0x09}, Le(7),                 //   name: reference to 7
        {0x0A},                        //   msg: null
        {0x01}, Le(6), Le(4),
        {0x09}, Le(7),                 //   name: reference to 7
        {0x09}, Le(8),                 //   msg: "hi" again, reference to 8
        {0x0B},
    });
    EXPECT_EQ(Encoded<ChatPackage>({{"Ann", "hi"}, {"Ann", std::nullopt}, {"Ann", "hi"}}, 4, 3), expected);
}

TEST(BatchBytes, VolumeInFreshListStorage) {
    const Bytes expected = Cat({
        HeaderAndLibrary(),
        ListAndArrayHead(nrbf::kVolume, {0x83, 0x01}, 0x1D, 0x1B, 1, 1, 4),
        {0x09}, Le(4),
        {0x0D, 0x03},                  //   3 empty entries
        {0x05}, Le(4), {0x1B}, Chars(nrbf::kVolume),
        Le(1), {0x06}, Chars("volume"),
        {0x00}, {0x0B},                //   Primitive, Single
        Le(2),
        {0x00, 0x00, 0x00, 0x3F},      //   volume = 0.5
        {0x0B},
    });
    EXPECT_EQ(Encoded<VolumePackage>({{0.5f}}, 4, 1), expected);
}

// Bytes between the last reference and the first record: the run of empty entries, in each form.
TEST(BatchBytes, EmptyEntriesTakeTheShortestForm) {
    struct Row {
        std::size_t storage;
        Bytes run;
    };
    const Row rows[] = {
        {1, {}},                                 // full: nothing
        {2, {0x0A}},                             // one: ObjectNull
        {3, {0x0D, 0x02}},                       // two: ObjectNullMultiple256
        {256, {0x0D, 0xFF}},                     // 255: still one count byte
        {257, {0x0E, 0x00, 0x01, 0x00, 0x00}},   // 256: ObjectNullMultiple, Int32 count
        {70000, Cat({{0x0E}, Le(69999)})},
    };
    for (const Row& row : rows) {
        const Bytes bytes = Encoded<VolumePackage>({{0.5f}}, row.storage, 1);
        const Bytes reference = Cat({{0x09}, Le(4)});
        const auto at = std::search(bytes.begin(), bytes.end(), reference.begin(), reference.end());
        ASSERT_NE(at, bytes.end()) << "storage " << row.storage;
        const Bytes after(at + 5, at + 5 + static_cast<std::ptrdiff_t>(row.run.size()) + 1);
        EXPECT_EQ(after, Cat({row.run, {0x05}})) << "storage " << row.storage;
    }
}

TEST(BatchBytes, EmptyListStillNamesItsClass) {
    const Bytes expected = Cat({
        HeaderAndLibrary(),
        ListAndArrayHead(nrbf::kVolume, {0x83, 0x01}, 0x1D, 0x1B, 0, 2, 4),
        {0x0D, 0x04},                  //   all 4 entries empty
        {0x0B},                        // no records follow
    });
    EXPECT_EQ(Encoded<VolumePackage>({}, 4, 2), expected);
}

// No reader takes a batch holding a non-finite number, so the writer makes none: the batch fails
// as a whole, naming the first such member.
TEST(BatchBytes, WriterRefusesNonFiniteNumbers) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Row {
        const char* name;
        std::vector<DiskPositionPackage> records;
        const char* reason;
    };
    const Row rows[] = {
        {"NaN first", {{kNaN, 0.0f, 0.0f}}, "member 'x' of record 0 is not a finite number"},
        {"infinity in a later record", {{1.0f, 2.0f, 3.0f}, {1.0f, kInf, 3.0f}}, "member 'y' of record 1"},
        {"negative infinity, then NaN", {{0.0f, 0.0f, -kInf}, {kNaN, 0.0f, 0.0f}}, "member 'z' of record 0"},
        {"signalling NaN", {{0.0f, 0.0f, std::numeric_limits<float>::signaling_NaN()}}, "member 'z' of record 0"},
    };
    for (const Row& row : rows) {
        const auto bytes = BatchCodec<DiskPositionPackage>::Encode(row.records, 4, 1);
        EXPECT_FALSE(bytes.Ok()) << "row '" << row.name << "' was written";
        EXPECT_TRUE(bytes.Value().empty()) << "row '" << row.name << "'";
        EXPECT_NE(bytes.Error().find(row.reason), std::string::npos)
            << "row '" << row.name << "': expected \"" << row.reason << "\", got \"" << bytes.Error() << "\"";
    }
    const auto hand = BatchCodec<TransformPackage>::Encode(std::vector<TransformPackage>{{0, 0, 0, kInf}}, 1, 1);
    EXPECT_NE(hand.Error().find("member 'rotY' of record 0"), std::string::npos) << hand.Error();
}

TEST(BatchBytes, WriterRefusesMoreRecordsThanStorage) {
    const std::vector<VolumePackage> records(3);
    const auto bytes = BatchCodec<VolumePackage>::Encode(records, 2, 0);
    EXPECT_FALSE(bytes.Ok());
    EXPECT_TRUE(bytes.Value().empty());
}

}  // namespace
