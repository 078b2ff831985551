// Streams that must be rejected as a whole, each with the reason the reader gives.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "sync/nrbf/BatchCodec.h"
#include "sync/ChatPackage.h"
#include "sync/PositionPackages.h"
#include "sync/nrbf/NrbfStream.h"

namespace {

using nrbf::Bytes;
using nrbf::Stream;

// A valid one-record striker batch from the header through the array's single entry; rows append
// what comes next or build their own.
Stream DiskUpToEntries(std::int32_t size = 1, std::int32_t length = 1) {
    Stream s;
    // Ids are shared with whatever a row appends: the prelude defines library 2, the list is
    // object 1 and its storage array is object 3, so rows number their own records from 4 upwards.
    // The chain stops right after the array's length, before its first entry, so the row has to
    // supply `length` entries itself. `size` is the list's own count and is kept apart from
    // `length` to let the two disagree: DiskUpToEntries(2, 1) gives a list that counts 2 records
    // in a storage of 1.
    s.Prelude().List(1, nrbf::kDisk, 3, size).Array(3, nrbf::kDisk, length);
    return s;
}

// The sound base stream for the patched, extended and shortened rows, for the truncation test and
// for the striker-as-pieces test. The single array entry is a reference to object 4, which is
// defined right after the array. It has to stay acceptable as it stands, or those tests would see
// a refusal for some other reason; EveryTruncation asserts that first.
Bytes ValidDisk() {
    Stream s = DiskUpToEntries();
    s.Ref(4).Position(4, 1.0f, 2.0f, 3.0f).End();
    return s.bytes;
}

// Packs more forms into one sound stream than ValidDisk does, so that cutting it reaches more of
// the reader: texts, a record reusing metadata, a text reference and nulls.
Bytes ValidChat() {
    Stream s;
    // The four entries are two references plus one run of 2 nulls, and the list counts just the
    // first two, so the nulls lie beyond the count. A null at an index below the count would be
    // refused.
    s.Prelude().List(1, nrbf::kChat, 3, 2).Array(3, nrbf::kChat, 4).Ref(4).Ref(5).Nulls256(2);
    // Record 5 borrows the members of record 4, takes its name from text 6 ("Ann") and has no msg.
    // Record 4 must come first, since metadata has to be defined before a ClassWithId uses it.
    s.ChatClass(4).String(6, "Ann").String(7, "hi").ClassWithId(5, 4).Ref(6).Null().End();
    return s.bytes;
}

// A striker record class record whose members are spelled by the row.
Stream DiskWithMembers(std::initializer_list<std::string_view> names, std::initializer_list<std::uint8_t> types) {
    Stream s = DiskUpToEntries();
    // The member count is taken from `names`, so a row with two or four names is still well formed
    // and is refused for its members, not for a count that disagrees with the names. The library
    // id that would close the class description is not written; the reader must therefore object
    // to the members before it gets that far.
    s.Ref(4).U8(nrbf::kClassWithMembersAndTypes).I32(4).Lps(nrbf::kDisk).I32(static_cast<std::int32_t>(names.size()));
    for (auto n : names) s.Lps(n);
    // The type codes of all members come first, followed by the extra data they call for. In {0,
    // 0, 0, 11, 6} three members are primitives, x is a Single (11) and y is a Double (6), and the
    // reader stops at y. In {0, 1, 0, 11} the code of y is already wrong.
    for (auto t : types) s.U8(t);
    return s;
}

// A batch of `bytes` with the byte at `at` replaced, or with one byte more or less at the end.
Bytes Patched(Bytes bytes, std::size_t at, std::uint8_t value) {
    // Works on its own copy and does no range check, so `at` must lie inside the stream. Numbers
    // are little-endian: byte 0 is the header's record type and byte 9 the lowest byte of the
    // major version, so writing 2 there turns version 1.0 into 2.0.
    bytes[at] = value;
    return bytes;
}
// The added byte lies behind the end record, so the batch itself is complete and the refusal is
// about the leftover byte alone.
Bytes Extended(Bytes bytes) {
    bytes.push_back(0);
    return bytes;
}
// The end record is a single byte, so dropping the last byte removes exactly that record and
// leaves the data before it whole. The stream must not be empty, as pop_back needs an element.
Bytes Shortened(Bytes bytes) {
    bytes.pop_back();
    return bytes;
}

// The list class record of a striker batch up to its member types, which the row supplies.
Stream ListWithTypes(std::initializer_list<std::uint8_t> types) {
    Stream s;
    s.Prelude().U8(nrbf::kSystemClassWithMembersAndTypes).I32(1).Lps(nrbf::ListName(nrbf::kDisk)).I32(3);
    // `types` holds the three codes in the order of the names. Extra data such as a class name and
    // library id comes after all the codes, so a row that needs it appends it, as the one
    // declaring "Other[]" does.
    s.Lps("_items").Lps("_size").Lps("_version").Raw(types);
    return s;
}

// A striker record without member types, up to its first value.
Stream UntypedDisk() {
    Stream s = DiskUpToEntries();
    // Without declared types each value has to bring its own type byte, so a wrong type shows up
    // at the value and not in the class description. The closing 2 is the id of the prelude's
    // library.
    s.Ref(4).U8(nrbf::kClassWithMembers).I32(4).Lps(nrbf::kDisk).I32(3).Lps("x").Lps("y").Lps("z").I32(2);
    return s;
}

// Stops before the value of the first member, `name`. What a row appends first is therefore read
// as that text, and the expected errors speak of 'name'.
Stream ChatUpToRecord() {
    Stream s;
    s.Prelude().List(1, nrbf::kChat, 3, 1).Array(3, nrbf::kChat, 1).Ref(4).ChatClass(4);
    return s;
}

// Non-finite values can't be told from the stream's structure, so these rows are well formed to
// the end. The NaN stands in y between two zeros and the infinity in x, which also checks that the
// error names the right member.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Rows are filled by position, so the order of the fields matters. `chat` is last and has a
// default, which lets striker rows leave it out.
struct Row {
    const char* name;
    Bytes bytes;
    const char* reason;  // a fragment of the error
    bool chat = false;   // decoded as a chat batch, else as a striker batch
};

// Many rows end right after the offending bytes, without an end record. Their expected reason
// differs from "ends in the middle", so they also check that the reader objects on the spot and
// doesn't read on. Rows closed with End are for faults that may show up only once the batch is
// complete, such as a reference to an object that never appears. When adding a row, keep
// everything but the one fault valid, or another error may come first.
const std::vector<Row>& Rows() {
    using nrbf::kDisk;
    // Text lengths are written seven bits per byte, lowest first. FF FF FF FF 07 is 268435455 + 7
    // * 2^28 = 2147483647, the largest Int32, so it is refused for running past the end; with 08
    // last it is 2415919103 and doesn't fit. For null runs, an array of 4 with one entry taken has
    // 3 left, so a run of 4 overruns it. A short run of 0 fills no entry, which leaves the next
    // record standing where the entry belongs; a long run of 0 is itself an error.
    static const std::vector<Row> rows = {
        // Framing.
        {"empty input", {}, "ends in the middle"},
        {"not a header", Patched(ValidDisk(), 0, 0x0C), "do not start with a stream header"},
        {"version 2.0", Patched(ValidDisk(), 9, 2), "format version 2.0"},
        {"root id 0", Stream().Header(0).bytes, "root id 0 is not positive"},
        {"trailing byte", Extended(ValidDisk()), "1 bytes follow the end"},
        {"no message end", Shortened(ValidDisk()), "ends in the middle"},
        {"unknown record type", Stream().Prelude().U8(0x20).bytes, "a type-32 record cannot stand on its own"},
        {"remoting call", Stream().Prelude().U8(21).bytes, "cannot stand on its own"},
        {"loose primitive", Stream().Prelude().U8(nrbf::kPrimitiveTyped).U8(nrbf::kInt32).I32(5).bytes,
         "a MemberPrimitiveTyped record cannot stand on its own"},
        // Another root, another class.
        {"root is the array", Stream().Prelude(3).List(1, kDisk, 3, 0).Array(3, kDisk, 0).End().bytes,
         "the root is object 3, which is an array, not a list"},
        {"root missing", Stream().Prelude(8).List(1, kDisk, 3, 0).Array(3, kDisk, 0).End().bytes,
         "the root is object 8, which is not in the batch"},
        {"two lists", DiskUpToEntries(0, 0).List(2, kDisk, 3, 0).End().bytes, "holds 2 lists"},
        {"a piece batch", Stream().Prelude().List(1, nrbf::kPieces, 3, 0).bytes,
         "names class 'System.Collections.Generic.List`1[[PiecesNetworkTransform+PositionPackage"},
        {"another record class", DiskUpToEntries().Ref(4).Position(4, 0, 0, 0, nrbf::kReda).End().bytes,
         "names class 'RedaNetworkTransform+PositionPackage'"},
        {"list as a user class",
         Stream().Prelude().U8(nrbf::kClassWithMembersAndTypes).I32(1).Lps(nrbf::ListName(kDisk)).bytes,
         "must be a system class"},
        {"record as a system class", DiskUpToEntries().Ref(4).U8(nrbf::kSystemClassWithMembers).I32(4).Lps(kDisk).bytes,
         "is not a system class"},
        {"record class of another library",
         DiskUpToEntries().Library(6, "Cheats").Ref(4).PositionClass(4, kDisk, 6).bytes,
         "comes from another library"},
        {"undefined library", DiskUpToEntries().Ref(4).PositionClass(4, kDisk, 6).bytes,
         "names library 6, which no earlier record defines"},
        {"library defined twice", Stream().Prelude().Library(2).bytes, "library id 2 is defined twice"},
        // A record class or list with other members or member types.
        {"extra member", DiskWithMembers({"x", "y", "z", "w"}, {}).bytes, "has 4 members, not 3"},
        {"missing member", DiskWithMembers({"x", "y"}, {}).bytes, "has 2 members, not 3"},
        {"renamed member", DiskWithMembers({"x", "y", "q"}, {}).bytes, "has no member 'q'"},
        {"member twice", DiskWithMembers({"x", "x", "y"}, {}).bytes, "lists member 'x' twice"},
        {"float declared as String", DiskWithMembers({"x", "y", "z"}, {0, 1, 0, 11}).bytes,
         "member 'y' of 'DiskNetworkTransform+PositionPackage' has type code 1, not Single"},
        {"float declared as Double", DiskWithMembers({"x", "y", "z"}, {0, 0, 0, 11, 6}).bytes,
         "member 'y' is a primitive of type 6"},
        {"items declared as Object", ListWithTypes({nrbf::kObject, 0, 0}).bytes,
         "member '_items' of the list of 'DiskNetworkTransform+PositionPackage' has type code 2"},
        {"items declared as another array", ListWithTypes({nrbf::kClass, 0, 0}).Lps("Other[]").I32(2).bytes,
         "storage is declared as 'Other[]'"},
        {"untyped float holding an Int32", UntypedDisk().U8(nrbf::kPrimitiveTyped).U8(nrbf::kInt32).I32(1).bytes,
         "member 'x' does not hold a Single"},
        {"untyped float that is null", UntypedDisk().Null().bytes, "member 'x' does not hold a Single"},
        {"list without storage", Stream().Prelude().ListClass(1, kDisk).Null().bytes, "the list has no storage array"},
        {"chat text holding a record", ChatUpToRecord().Position(5, 0, 0, 0).bytes,
         "member 'name' holds a ClassWithMembersAndTypes record, not a text", true},
        {"not a number", DiskUpToEntries().Ref(4).PositionClass(4).F32(0).F32(kNaN).F32(0).End().bytes,
         "member 'y' is not a finite number"},
        {"infinity", DiskUpToEntries().Ref(4).PositionClass(4).F32(kInfinity).F32(0).F32(0).End().bytes,
         "member 'x' is not a finite number"},
        // The storage array.
        {"array of another class", Stream().Prelude().List(1, kDisk, 3, 0).Array(3, nrbf::kReda, 0).bytes,
         "storage holds class 'RedaNetworkTransform+PositionPackage'"},
        {"array of objects",
         Stream().Prelude().List(1, kDisk, 3, 0).U8(nrbf::kBinaryArray).I32(3).U8(0).I32(1).I32(0).U8(2).bytes,
         "elements of type code 2"},
        {"two-dimensional array",
         Stream().Prelude().List(1, kDisk, 3, 0).U8(nrbf::kBinaryArray).I32(3).U8(2).I32(2).bytes,
         "one-dimensional"},
        {"array not from index 0",
         Stream().Prelude().List(1, kDisk, 3, 0).U8(nrbf::kBinaryArray).I32(3).U8(3).I32(1).I32(0).I32(1).bytes,
         "start at index 0"},
        {"null run past the array", DiskUpToEntries(1, 4).Ref(4).Nulls256(4).bytes,
         "a run of 4 nulls overruns the array (3 entries left)"},
        {"empty null run", DiskUpToEntries(1, 4).Ref(4).Nulls(0).bytes, "a run of 0 nulls"},
        {"empty null run standing for a text", ChatUpToRecord().Nulls(0).bytes, "a run of 0 nulls", true},
        {"empty short runs are no entry", DiskUpToEntries().Nulls256(0).Nulls256(0).End().bytes,
         "the list's storage holds a MessageEnd record"},
        {"empty short run is no text", ChatUpToRecord().Nulls256(0).End().bytes,
         "member 'name' holds a MessageEnd record, not a text", true},
        {"empty short run is not the storage", Stream().Prelude().ListClass(1, kDisk).Nulls256(0).Null().bytes,
         "the list has no storage array"},
        {"empty short run cut short", DiskUpToEntries().U8(nrbf::kNulls256).bytes, "ends in the middle"},
        {"chat null run past the members", ChatUpToRecord().Nulls256(3).bytes, "a run of 3 nulls overruns the members",
         true},
        {"size above storage", DiskUpToEntries(2, 1).Ref(4).Position(4, 0, 0, 0).End().bytes,
         "counts 2 records in a storage of 1"},
        {"negative size", DiskUpToEntries(-1, 1).Ref(4).Position(4, 0, 0, 0).End().bytes, "counts -1 records"},
        {"null entry inside the count", DiskUpToEntries(2, 2).Null().Ref(4).Position(4, 0, 0, 0).End().bytes,
         "list entry 0 of 2 is null"},
        {"text in the storage", DiskUpToEntries().String(4, "x").bytes, "storage holds a BinaryObjectString"},
        // Lengths larger than the stream.
        {"text length past the end",
         DiskUpToEntries().Ref(4).U8(nrbf::kClassWithMembersAndTypes).I32(4).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x07}).bytes,
         "a text of 2147483647 bytes runs past the end"},
        {"text length over Int32",
         Stream().Header().U8(nrbf::kLibraryRecord).I32(2).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x08}).bytes,
         "does not fit an Int32"},
        {"huge member count",
         DiskUpToEntries().Ref(4).U8(nrbf::kClassWithMembersAndTypes).I32(4).Lps(kDisk).I32(0x7FFFFFFF).bytes,
         "has 2147483647 members"},
        {"huge array, few entries", DiskUpToEntries(1, 0x7FFFFFFF).Ref(4).Nulls(1000).bytes, "ends in the middle"},
        {"negative array length", DiskUpToEntries(0, -1).bytes, "array length of -1"},
        // References: dangling, mistyped, cyclic.
        {"dangling record reference", DiskUpToEntries().Ref(5).Position(4, 0, 0, 0).End().bytes,
         "an array entry refers to object 5, which is not in the batch"},
        {"dangling reference in an orphan", DiskUpToEntries(0, 0).Array(8, kDisk, 1).Ref(40).End().bytes,
         "an array entry refers to object 40, which is not in the batch"},
        {"list storage is the list itself", Stream().Prelude().List(1, kDisk, 1, 0).End().bytes,
         "the list's storage is object 1, which is a list, not an array"},
        {"array entry is the array", DiskUpToEntries().Ref(3).End().bytes,
         "an array entry refers to object 3, which is an array, not a record"},
        {"array entry is the list", DiskUpToEntries().Ref(1).End().bytes,
         "an array entry refers to object 1, which is a list, not a record"},
        {"list inside its storage", DiskUpToEntries().ClassWithId(9, 1).bytes, "the list's storage holds a list"},
        {"chat text referring to a record", ChatUpToRecord().Ref(4).Null().End().bytes,
         "member 'name' refers to object 4, which is a record, not a text", true},
        {"reference to id 0", DiskUpToEntries().Ref(0).bytes, "a record reference 0 is not positive"},
        // Only class records nothing refers to may have negative ids; nothing may have id 0.
        {"reference to a negative id", DiskUpToEntries().Ref(-4).bytes, "a record reference -4 is not positive"},
        {"text reference to a negative id", ChatUpToRecord().Ref(-5).bytes, "a text reference -5 is not positive",
         true},
        {"negative storage reference",
         Stream().Prelude().ListClass(1, kDisk).Ref(-3).bytes, "the list's storage reference -3 is not positive"},
        {"array with a negative id", Stream().Prelude().List(1, kDisk, 3, 0).Array(-3, kDisk, 0).bytes,
         "object id -3 is not positive"},
        {"text with a negative id", ChatUpToRecord().String(-5, "a").bytes, "object id -5 is not positive", true},
        {"negative root", Stream().Header(-1).bytes, "root id -1 is not positive"},
        {"record with id 0", DiskUpToEntries().Position(0, 0, 0, 0).bytes, "object id 0 names no object"},
        {"ClassWithId with id 0", DiskUpToEntries(2, 2).Position(-4, 0, 0, 0).ClassWithId(0, -4).bytes,
         "object id 0 names no object"},
        {"negative id twice", DiskUpToEntries(2, 2).Position(-4, 0, 0, 0).Position(-4, 0, 0, 0).bytes,
         "object id -4 is used twice"},
        {"unknown metadata", DiskUpToEntries().Ref(4).ClassWithId(4, 12).bytes,
         "metadata of object 12, which no earlier class record defines"},
        {"metadata of a ClassWithId",
         DiskUpToEntries(2, 2).Ref(4).Ref(5).Position(6, 0, 0, 0).ClassWithId(4, 6).F32(0).F32(0).F32(0)
             .ClassWithId(5, 4).bytes,
         "metadata of object 4"},
        {"metadata defined later",
         DiskUpToEntries().Ref(4).ClassWithId(4, 5).F32(0).F32(0).F32(0).Position(5, 0, 0, 0).End().bytes,
         "metadata of object 5"},
        // Ids used twice.
        {"record id twice", DiskUpToEntries().Ref(4).Position(4, 0, 0, 0).Position(4, 0, 0, 0).End().bytes,
         "object id 4 is used twice"},
        {"array id reused by a record", DiskUpToEntries().Ref(4).Position(3, 0, 0, 0).End().bytes,
         "object id 3 is used twice"},
        {"chat text id reused", ChatUpToRecord().String(5, "a").String(5, "b").bytes, "object id 5 is used twice",
         true},
    };
    return rows;
}

// Reduces the two differently typed results to one Status, so that the table and the truncation
// test can run both kinds of batch through the same code.
Status Decode(const Bytes& bytes, bool chat) {
    if (chat) return BatchCodec<ChatPackage>::Decode(bytes).AsStatus();
    auto r = BatchCodec<DiskPositionPackage>::Decode(bytes);
    // A refused batch must not hand out the records read before the fault; this is checked here
    // for striker batches on each call.
    if (!r) EXPECT_TRUE(r.Value().empty());
    return r.AsStatus();
}

TEST(BatchReject, MalformedStreams) {
    for (const Row& row : Rows()) {
        // Copied into a string of its own, because the Status is a temporary that is gone at the
        // end of this statement.
        const std::string error = Decode(row.bytes, row.chat).Error();
        // Compares a fragment, so the wording around it may change freely. A reason must not be
        // empty, since an empty fragment is found in any text. A mismatch doesn't stop the loop,
        // and one run lists all failing rows.
        EXPECT_NE(error.find(row.reason), std::string::npos)
            << "row '" << row.name << "': expected an error containing \"" << row.reason << "\", got \"" << error
            << "\"";
    }
}

TEST(BatchReject, EveryTruncation) {
    for (const auto& [bytes, chat] : {std::pair{ValidDisk(), false}, std::pair{ValidChat(), true}}) {
        // The whole stream has to be accepted first, otherwise the refusals below would prove
        // nothing about the cuts.
        ASSERT_TRUE(Decode(bytes, chat)) << Decode(bytes, chat).Error();
        // Runs from the empty stream to the one lacking just its last byte; the complete stream is
        // left out, as it is valid. No cut may pass as a shorter batch, even one that falls
        // between two records.
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            // A vector of exactly n bytes, so the reader's view of the end is the cut and the
            // remaining bytes are not behind it.
            const Bytes prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
            EXPECT_FALSE(Decode(prefix, chat)) << "prefix of " << n << " bytes accepted";
        }
    }
}

// The opposite direction of the table's piece batch row: there a piece list is read as a striker
// batch, here a striker batch is read as pieces.
TEST(BatchReject, StrikerBatchIsNotAPieceBatch) {
    auto pieces = BatchCodec<PiecesPositionPackage>::Decode(ValidDisk());
    EXPECT_FALSE(pieces.Ok());
    // The error must quote the class found in the stream, not the one the codec wanted, so the
    // fragment names the striker class although pieces were asked for.
    EXPECT_NE(pieces.Error().find("List`1[[DiskNetworkTransform+PositionPackage, CarromGame"), std::string::npos)
        << pieces.Error();
}

}  // namespace
