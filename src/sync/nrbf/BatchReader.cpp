/*
 * Turns the bytes of one batch into a DecodedBatch in two phases. A single forward pass checks the
 * records against the schema and the fixed names and files lists, arrays, records and texts by id
 * in a BatchGraph; only when the message has ended and no bytes are left does Link follow the ids
 * from the root. References are therefore just stored while parsing and may point at objects that
 * come later. Problems are recorded in the ByteReader through Fail, and callers unwind by testing
 * in_.Ok(), so a value returned by a read means something only after that test.
 */
#include "sync/nrbf/BatchReader.h"

#include <array>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sync/nrbf/BatchGraph.h"
#include "sync/nrbf/BatchNames.h"
#include "sync/nrbf/ByteReader.h"
#include "sync/nrbf/IdIndex.h"
#include "sync/nrbf/NrbfCodes.h"

namespace {

using Role = BatchGraph::Role;
using Shape = BatchGraph::Shape;

// The tag is used directly as the index, so the order of the names has to follow the record codes,
// starting with the stream header at 0. A tag past the table, such as 18, becomes "type-18"
// instead of reading outside it.
std::string RecordName(std::uint8_t tag) {
    static constexpr const char* kNames[] = {
        "stream header", "ClassWithId", "SystemClassWithMembers", "ClassWithMembers",
        "SystemClassWithMembersAndTypes", "ClassWithMembersAndTypes", "BinaryObjectString", "BinaryArray",
        "MemberPrimitiveTyped", "MemberReference", "ObjectNull", "MessageEnd", "BinaryLibrary",
        "ObjectNullMultiple256", "ObjectNullMultiple", "ArraySinglePrimitive", "ArraySingleObject",
        "ArraySingleString"};
    if (tag < std::size(kNames)) return kNames[tag];
    return "type-" + std::to_string(tag);
}

// Peer-supplied names go into log lines: printable ASCII only, and not too long.
std::string Quoted(std::string_view text) {
    constexpr std::size_t kShown = 160;
    std::string out = "'";
    for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
        const char c = text[i];
        // Bytes from 0x80 up become '?' whether char is signed or not: as negative values they
        // fail the first test, as positive ones the second.
        out += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    // The dots stand for cut text: a 200-character name shows 160 characters and then "...", while
    // one of exactly 160 is shown whole.
    if (text.size() > kShown) out += "...";
    return out + "'";
}

// Compares text with the pieces laid end to end without joining them, by cutting each matched
// piece off the front. "Puck[]" against {"Puck", "[]"} ends empty and matches; "Puck[]x" leaves
// "x" and does not. substr shortens itself when text is too short, so remove_prefix runs only
// after a full match and cannot cut more than there is.
template <std::size_t N>
bool JoinedEquals(std::string_view text, const std::array<std::string_view, N>& pieces) {
    for (const std::string_view piece : pieces) {
        if (text.substr(0, piece.size()) != piece) return false;
        text.remove_prefix(piece.size());
    }
    return text.empty();
}

// Works as a range test because the class record codes are consecutive, from ClassWithId to
// ClassWithMembersAndTypes.
bool IsClassRecord(std::uint8_t tag) {
    return tag >= NrbfCode(NrbfRecord::ClassWithId) && tag <= NrbfCode(NrbfRecord::ClassWithMembersAndTypes);
}

// A text member's value: a text object (id), null, or the start of a run of nulls.
struct TextValue {
    std::int32_t id = 0;
    // Counts the member being read as well, so a single null is 1. Both fields stay 0 when the
    // read failed.
    std::int32_t nulls = 0;
};

// State of one pass over one batch. It keeps a reference to the schema, which must outlive the
// parser, and Run() consumes the input, so a parser serves for one batch only.
class Parser {
public:
    Parser(std::span<const std::uint8_t> bytes, const RecordSchema& schema)
        : in_(bytes), schema_(schema), graph_(schema) {}

    Result<DecodedBatch> Run();

private:
    std::int32_t ReadHeader();
    // The next record's type, reading past any library records and empty null runs in front of it.
    std::uint8_t NextTag();
    // Reads past an ObjectNullMultiple256 of count 0 if one comes next; true if it did.
    bool SkipEmptyNullRun();
    void ReadLibrary();
    // Fails unless the library is defined and is the game's; `what` is only built on failure.
    template <class What>
    void RequireGameLibrary(std::int32_t libraryId, What&& what);
    std::int32_t PositiveId(std::string_view what);
    std::int32_t ClassObjectId();

    // Class records; each returns the object id (0 after a failure).
    std::int32_t ReadClass(std::uint8_t tag, bool asArrayEntry);
    std::optional<std::uint32_t> ReadShape(std::uint8_t tag);
    std::optional<std::uint8_t> FieldNamed(Role role, std::string_view member) const;
    void ReadMemberTypes(const Shape& shape);
    void ExpectMemberType(Role role, std::uint8_t field, std::uint8_t type);
    void ReadListValues(std::int32_t id, std::uint32_t shapeIndex, bool definesShape);
    void ReadRecordValues(std::int32_t id, std::uint32_t shapeIndex, bool definesShape);
    std::int32_t ReadItemsValue();
    std::int32_t ReadInt32Value(bool typed, std::string_view member);
    float ReadSingleValue(bool typed, std::string_view member);
    bool ExpectTypedPrimitive(NrbfPrimitive type, std::string_view member, const char* typeName);
    TextValue ReadTextValue(std::string_view member);
    std::int32_t NullRunLength(std::uint8_t tag);

    std::int32_t ReadArray();
    void ReadArrayEntries(std::uint32_t arrayIndex, std::int32_t length);
    std::int32_t ReadString();

    std::string MemberName(Role role, std::uint8_t field) const;
    std::string ClassName(Role role) const;
    void Fail(const std::string& message) { in_.Fail(message); }

    ByteReader in_;
    const RecordSchema& schema_;
    BatchGraph graph_;
    // Maps a library id to its position in gameLibrary_; the two grow together in ReadLibrary.
    IdIndex libraries_;
    std::vector<bool> gameLibrary_;  // per library position: is it the game's code library
    // Key of the one-entry lookup cache in ReadClass. It means something only while lastShape_
    // holds a value, so the initial 0 cannot pass for a remembered id.
    std::int32_t lastMetadataId_ = 0;
    std::optional<std::uint32_t> lastShape_;
};

// Reads top-level records until MessageEnd. The ids returned by the read methods are dropped here
// because the objects are already filed in the graph, where Link finds them by id.
Result<DecodedBatch> Parser::Run() {
    const std::int32_t rootId = ReadHeader();
    bool ended = false;
    while (in_.Ok() && !ended) {
        const std::uint8_t tag = NextTag();
        // The tag of a failed read is no record type and must not reach the switch.
        if (!in_.Ok()) break;
        switch (static_cast<NrbfRecord>(tag)) {
            case NrbfRecord::MessageEnd: ended = true; break;
            case NrbfRecord::BinaryObjectString: ReadString(); break;
            case NrbfRecord::BinaryArray: ReadArray(); break;
            default:
                if (IsClassRecord(tag)) {
                    ReadClass(tag, false);
                } else {
                    Fail("a " + RecordName(tag) + " record cannot stand on its own in a batch");
                }
        }
    }
    if (!in_.Ok()) return Result<DecodedBatch>::Failure(in_.Error());
    if (in_.Remaining() != 0) {
        return Result<DecodedBatch>::Failure(std::to_string(in_.Remaining()) +
                                                  " bytes follow the end of the batch");
    }
    // Linking has to wait until here, since a reference may name an object that stands anywhere
    // before MessageEnd.
    return graph_.Link(rootId);
}

// Reads 17 bytes: the record type and four Int32 values. The root id is only checked for being
// positive, as no object has been read yet that it could name.
std::int32_t Parser::ReadHeader() {
    if (in_.U8() != NrbfCode(NrbfRecord::SerializedStreamHeader)) {
        Fail("the bytes do not start with a stream header");
        return 0;
    }
    const std::int32_t rootId = in_.I32();
    in_.I32();  // header id: only meaningful for remoting calls
    const std::int32_t major = in_.I32();
    const std::int32_t minor = in_.I32();
    if (!in_.Ok()) return 0;
    if (major != 1 || minor != 0) {
        Fail("format version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");
    } else if (rootId <= 0) {
        Fail("the root id " + std::to_string(rootId) + " is not positive");
    }
    return rootId;
}

// A run of zero nulls stands for nothing, wherever it stands: it fills no array entry and is no
// member's value, and a writer that always spells the empty tail of the storage as a short run
// leaves one behind a full array. Only the one-byte form may count 0; the Int32 form must not.
std::uint8_t Parser::NextTag() {
    // Each turn either returns or consumes input, so the loop ends. With an empty run, a library
    // and an ObjectNull in a row, the caller sees only the ObjectNull.
    for (;;) {
        if (SkipEmptyNullRun()) continue;
        const std::uint8_t tag = in_.U8();
        // A failed read also leaves through this return, so callers have to test in_.Ok() before
        // they use the tag.
        if (!in_.Ok() || tag != NrbfCode(NrbfRecord::BinaryLibrary)) return tag;
        ReadLibrary();
    }
}

bool Parser::SkipEmptyNullRun() {
    // Both bytes are looked at before either is consumed: a run with a count above 0 has to stay
    // in place, for NextTag to return its tag and NullRunLength to read its count.
    if (in_.Peek(0) != NrbfCode(NrbfRecord::ObjectNullMultiple256) || in_.Peek(1) != 0) return false;
    in_.U8();
    in_.U8();
    return true;
}

// Another library than the game's is accepted here and remembered as false; it is refused only
// when a class or the storage names it, in RequireGameLibrary.
void Parser::ReadLibrary() {
    const std::int32_t id = in_.I32();
    const std::string_view name = in_.Text();
    if (!in_.Ok()) return;
    if (id <= 0) {
        Fail("library id " + std::to_string(id) + " is not positive");
    } else if (!libraries_.Insert(id, static_cast<std::uint32_t>(gameLibrary_.size()))) {
        Fail("library id " + std::to_string(id) + " is defined twice");
    } else {
        gameLibrary_.push_back(name == BatchNames::library);
    }
}

template <class What>
void Parser::RequireGameLibrary(std::int32_t libraryId, What&& what) {
    // Call sites pass in_.I32() as the argument, so the id has already been read when this runs,
    // and a read that failed is caught here before the id is looked up.
    if (!in_.Ok()) return;
    const auto position = libraries_.Find(libraryId);
    if (!position) {
        Fail(std::string(what()) + " names library " + std::to_string(libraryId) +
             ", which no earlier record defines");
    } else if (!gameLibrary_[*position]) {
        Fail(std::string(what()) + " comes from another library than the game's");
    }
}

// Returns the id as read even when it is refused; callers rely on in_.Ok(), not on the returned
// value.
std::int32_t Parser::PositiveId(std::string_view what) {
    const std::int32_t id = in_.I32();
    if (in_.Ok() && id <= 0) Fail(std::string(what) + " " + std::to_string(id) + " is not positive");
    return id;
}

// A class record nothing refers to may carry a negative id (writers give them to values inlined
// where they are used). References must be positive, so a negative id cannot be referred to and
// needs no further check; 0 stays unusable, as it means "no object" throughout the graph.
std::int32_t Parser::ClassObjectId() {
    const std::int32_t id = in_.I32();
    if (in_.Ok() && id == 0) Fail("object id 0 names no object");
    return id;
}

std::string Parser::ClassName(Role role) const {
    if (role == Role::Record) return Quoted(schema_.qualifiedName);
    return "the list of " + Quoted(schema_.qualifiedName);
}

std::string Parser::MemberName(Role role, std::uint8_t field) const {
    if (role == Role::Record) return Quoted(schema_.members[field].name);
    // Indexed by the field number FieldNamed hands out, so the order has to match kItems, kSize
    // and kVersion.
    static constexpr std::string_view kList[] = {BatchNames::items, BatchNames::size, BatchNames::version};
    return Quoted(kList[field]);
}

// Reads a whole class object: its id, then either a new shape or the id of an object whose shape
// it shares, then the member values. definesShape is handed on to the graph so that later
// ClassWithId records can name this object as their metadata.
std::int32_t Parser::ReadClass(std::uint8_t tag, bool asArrayEntry) {
    const std::int32_t id = ClassObjectId();
    std::optional<std::uint32_t> shapeIndex;
    const bool definesShape = tag != NrbfCode(NrbfRecord::ClassWithId);
    if (definesShape) {
        shapeIndex = ReadShape(tag);
    } else {
        const std::int32_t metadataId = in_.I32();
        // Tested before the cache is touched, so that the id of a failed read is never looked up
        // or remembered.
        if (!in_.Ok()) return 0;
        // Every ClassWithId of a batch usually names the same metadata: remember the last one.
        if (metadataId != lastMetadataId_ || !lastShape_) {
            lastMetadataId_ = metadataId;
            lastShape_ = graph_.ShapeDefinedBy(metadataId);
        }
        shapeIndex = lastShape_;
        if (!shapeIndex) {
            Fail("a ClassWithId record uses the metadata of object " + std::to_string(metadataId) +
                 ", which no earlier class record defines");
        }
    }
    if (!in_.Ok() || !shapeIndex) return 0;
    if (graph_.shapes[*shapeIndex].role == Role::List) {
        // This also limits the nesting. A list may hold an inline array and the array inline
        // records, but a record holds only floats and texts, so the recursion ReadClass,
        // ReadArray, ReadClass goes no deeper, whatever the input.
        if (asArrayEntry) {
            Fail("the list's storage holds a list");
            return 0;
        }
        ReadListValues(id, *shapeIndex, definesShape);
    } else {
        ReadRecordValues(id, *shapeIndex, definesShape);
    }
    return in_.Ok() ? id : 0;
}

// Reads a class description in stream order: name, member count, member names, types if the record
// has them, and a library id unless it is a system class. The shape maps stream position to field
// number: for a schema with x then y and a stream listing y then x, field[0] is 1 and field[1] is
// 0.
std::optional<std::uint32_t> Parser::ReadShape(std::uint8_t tag) {
    const auto record = static_cast<NrbfRecord>(tag);
    const bool system = record == NrbfRecord::SystemClassWithMembers ||
                        record == NrbfRecord::SystemClassWithMembersAndTypes;
    const bool typed = record == NrbfRecord::SystemClassWithMembersAndTypes ||
                       record == NrbfRecord::ClassWithMembersAndTypes;
    const std::string_view name = in_.Text();
    if (!in_.Ok()) return std::nullopt;

    Shape shape;
    shape.typed = typed;
    if (name == schema_.qualifiedName) {
        shape.role = Role::Record;
    } else if (JoinedEquals(name, BatchNames::ListClassName(schema_.qualifiedName))) {
        shape.role = Role::List;
    } else {
        Fail("the batch names class " + Quoted(name) + "; a batch of " + Quoted(schema_.qualifiedName) +
             " holds only that class and its list");
        return std::nullopt;
    }
    // The list must come as a system class, the record class must not. The difference also decides
    // whether a library id follows in the stream.
    if ((shape.role == Role::List) != system) {
        Fail(ClassName(shape.role) + (system ? " is not a system class" : " must be a system class"));
        return std::nullopt;
    }

    const std::size_t expected = shape.role == Role::List ? BatchGraph::kListMembers : schema_.members.size();
    const std::int32_t count = in_.I32();
    if (!in_.Ok()) return std::nullopt;
    // The sign is tested first because a negative count would turn into a huge unsigned number in
    // the cast. From here on the count equals the expected one, which bounds the loops below.
    if (count < 0 || static_cast<std::size_t>(count) != expected) {
        Fail(ClassName(shape.role) + " has " + std::to_string(count) + " members, not " + std::to_string(expected));
        return std::nullopt;
    }
    shape.memberCount = static_cast<std::uint8_t>(count);
    // Sized by kMaxMembers and indexed by field number, so a schema must not have more members
    // than that.
    std::array<bool, BatchGraph::kMaxMembers> seen{};
    for (std::uint8_t i = 0; i < shape.memberCount && in_.Ok(); ++i) {
        const std::string_view member = in_.Text();
        if (!in_.Ok()) break;
        const auto field = FieldNamed(shape.role, member);
        if (!field) {
            Fail(ClassName(shape.role) + " has no member " + Quoted(member));
        } else if (seen[*field]) {
            // With the count already right and each name known, refusing repeats is enough to
            // prove that no member is missing: three names out of three, all different, cover all
            // three.
            Fail(ClassName(shape.role) + " lists member " + Quoted(member) + " twice");
        } else {
            seen[*field] = true;
            shape.field[i] = *field;
        }
    }
    // Types stand before the library id in the stream, so these two steps cannot be swapped.
    if (typed) ReadMemberTypes(shape);
    if (!system) RequireGameLibrary(in_.I32(), [&] { return ClassName(shape.role); });
    if (!in_.Ok()) return std::nullopt;
    return graph_.AddShape(shape);
}

// For a record the field number is the member's position in the schema, whatever its position in
// the stream.
std::optional<std::uint8_t> Parser::FieldNamed(Role role, std::string_view member) const {
    if (role == Role::List) {
        if (member == BatchNames::items) return BatchGraph::kItems;
        if (member == BatchNames::size) return BatchGraph::kSize;
        if (member == BatchNames::version) return BatchGraph::kVersion;
        return std::nullopt;
    }
    for (std::size_t i = 0; i < schema_.members.size(); ++i) {
        if (schema_.members[i].name == member) return static_cast<std::uint8_t>(i);
    }
    return std::nullopt;
}

// Member types come as all type codes first, then the extra information of those that carry some.
// Every member has exactly one acceptable type, so the extra information is read as that type's.
void Parser::ReadMemberTypes(const Shape& shape) {
    std::array<std::uint8_t, BatchGraph::kMaxMembers> types{};
    // All codes must be collected before the first is judged, because the extra information starts
    // only after the last code.
    for (std::uint8_t i = 0; i < shape.memberCount; ++i) types[i] = in_.U8();
    for (std::uint8_t i = 0; i < shape.memberCount && in_.Ok(); ++i) {
        ExpectMemberType(shape.role, shape.field[i], types[i]);
    }
}

void Parser::ExpectMemberType(Role role, std::uint8_t field, std::uint8_t type) {
    const auto declared = [&](const char* expected) {
        Fail("member " + MemberName(role, field) + " of " + ClassName(role) + " has type code " +
             std::to_string(type) + ", not " + expected);
    };
    const auto primitive = [&](NrbfPrimitive expected, const char* name) {
        // Leaves before reading the primitive's type byte, since only a Primitive code is followed
        // by one.
        if (type != NrbfCode(NrbfBinaryType::Primitive)) return declared(name);
        const std::uint8_t actual = in_.U8();
        if (in_.Ok() && actual != NrbfCode(expected)) {
            Fail("member " + MemberName(role, field) + " is a primitive of type " + std::to_string(actual) +
                 ", not " + name);
        }
    };
    if (role == Role::Record) {
        if (schema_.members[field].kind == MemberKind::Single) return primitive(NrbfPrimitive::Single, "Single");
        // A String code carries no extra information, so nothing more is read for it.
        if (type != NrbfCode(NrbfBinaryType::String)) declared("String");
        return;
    }
    if (field != BatchGraph::kItems) return primitive(NrbfPrimitive::Int32, "Int32");
    if (type != NrbfCode(NrbfBinaryType::Class)) return declared("a class");
    // The Class code is followed by a class name and a library id, and both are checked.
    const std::string_view name = in_.Text();
    if (in_.Ok() && !JoinedEquals(name, BatchNames::ItemsTypeName(schema_.qualifiedName))) {
        Fail("the list's storage is declared as " + Quoted(name) + ", not an array of " +
             Quoted(schema_.qualifiedName));
    }
    RequireGameLibrary(in_.I32(), [] { return "the list's storage type"; });
}

void Parser::ReadListValues(std::int32_t id, std::uint32_t shapeIndex, bool definesShape) {
    const auto list = graph_.AddList(id, shapeIndex, definesShape);
    if (!list) return Fail("object id " + std::to_string(id) + " is used twice");
    // Copied rather than referenced: reading _items may parse an inline array whose records add
    // shapes to the graph, and a reference into graph_.shapes might not survive that.
    const Shape shape = graph_.shapes[shapeIndex];
    for (std::uint8_t i = 0; i < shape.memberCount && in_.Ok(); ++i) {
        switch (shape.field[i]) {
            case BatchGraph::kItems: {
                const std::int32_t items = ReadItemsValue();
                graph_.lists[*list].itemsId = items;
                break;
            }
            case BatchGraph::kSize: {
                const std::int32_t size = ReadInt32Value(shape.typed, BatchNames::size);
                // Stored without comparing it to the array, because members come in any order and
                // the storage may still be only a forward reference.
                graph_.lists[*list].size = size;
                break;
            }
            default: ReadInt32Value(shape.typed, BatchNames::version); break;  // readers ignore it
        }
    }
}

// The slot is computed from the field number, not from i, so values land in schema order however
// the stream lists them. If the record's block starts at 12 and the first value in the stream
// belongs to field 2, it goes to slot 14.
void Parser::ReadRecordValues(std::int32_t id, std::uint32_t shapeIndex, bool definesShape) {
    const auto first = graph_.AddRecord(id, shapeIndex, definesShape);
    if (!first) return Fail("object id " + std::to_string(id) + " is used twice");
    const Shape shape = graph_.shapes[shapeIndex];
    std::int32_t nullsLeft = 0;  // members still covered by a null run
    for (std::uint8_t i = 0; i < shape.memberCount && in_.Ok(); ++i) {
        const MemberSpec& member = schema_.members[shape.field[i]];
        const std::size_t slot = *first + shape.field[i];
        if (nullsLeft > 0) {
            // A null can stand only for a text, so a run may cross neighbouring texts in stream
            // order but must end before a float.
            if (member.kind != MemberKind::Text) return Fail("a null run covers member " + Quoted(member.name));
            --nullsLeft;
            continue;
        }
        if (member.kind == MemberKind::Single) {
            const float value = ReadSingleValue(shape.typed, member.name);
            // Positions and volumes go straight into physics and audio; the sender never makes these.
            if (in_.Ok() && !std::isfinite(value)) Fail("member " + Quoted(member.name) + " is not a finite number");
            graph_.fields[slot].single = value;
            continue;
        }
        const TextValue text = ReadTextValue(member.name);
        // The run includes the current member. With 5 members and i at 3, a run of 2 fits exactly
        // and a run of 3 is refused, so no run reaches past the record's end.
        if (text.nulls > shape.memberCount - i) {
            return Fail("a run of " + std::to_string(text.nulls) + " nulls overruns the members of a record");
        }
        // A run of 3 covers this member and leaves 2 for the next turns; a single null leaves 0.
        if (text.nulls > 0) nullsLeft = text.nulls - 1;
        graph_.fields[slot].textId = text.id;
    }
}

// An inline array and a reference both come down to an array id, so what follows need not know
// which form the stream used.
std::int32_t Parser::ReadItemsValue() {
    const std::uint8_t tag = NextTag();
    if (!in_.Ok()) return 0;
    switch (static_cast<NrbfRecord>(tag)) {
        case NrbfRecord::MemberReference: return PositiveId("the list's storage reference");
        case NrbfRecord::BinaryArray: return ReadArray();
        case NrbfRecord::ObjectNull:
        case NrbfRecord::ObjectNullMultiple256:
        case NrbfRecord::ObjectNullMultiple: Fail("the list has no storage array"); return 0;
        default: Fail("the list's storage cannot be a " + RecordName(tag) + " record"); return 0;
    }
}

// A primitive member's value: raw when the class gave member types, else a typed primitive record.
bool Parser::ExpectTypedPrimitive(NrbfPrimitive type, std::string_view member, const char* typeName) {
    const bool typedRecord = NextTag() == NrbfCode(NrbfRecord::MemberPrimitiveTyped);
    // The type byte is read only after the right tag, because any other record has different
    // contents at that place.
    if (in_.Ok() && (!typedRecord || in_.U8() != NrbfCode(type))) {
        Fail("member " + Quoted(member) + " does not hold " + typeName);
    }
    return in_.Ok();
}

// With member types in the class the value is 4 raw bytes. Without them it is a 6-byte record: the
// tag, the primitive type and the same 4 bytes. ReadSingleValue follows the same scheme.
std::int32_t Parser::ReadInt32Value(bool typed, std::string_view member) {
    if (!typed && !ExpectTypedPrimitive(NrbfPrimitive::Int32, member, "an Int32")) return 0;
    return in_.I32();
}

float Parser::ReadSingleValue(bool typed, std::string_view member) {
    if (!typed && !ExpectTypedPrimitive(NrbfPrimitive::Single, member, "a Single")) return 0.0f;
    return in_.F32();
}

TextValue Parser::ReadTextValue(std::string_view member) {
    const std::uint8_t tag = NextTag();
    if (!in_.Ok()) return {};
    switch (static_cast<NrbfRecord>(tag)) {
        // An inline text is filed under its own id, so it is linked like a referenced one and
        // other members may refer to it.
        case NrbfRecord::BinaryObjectString: return {ReadString(), 0};
        case NrbfRecord::MemberReference: return {PositiveId("a text reference"), 0};
        case NrbfRecord::ObjectNull:
        case NrbfRecord::ObjectNullMultiple256:
        case NrbfRecord::ObjectNullMultiple: return {0, NullRunLength(tag)};
        default:
            Fail("member " + Quoted(member) + " holds a " + RecordName(tag) + " record, not a text");
            return {};
    }
}

// The one-byte form counts up to 255. Its count of 0 does not get here, as NextTag has already
// passed over it, so the test below catches a zero or negative count of the Int32 form.
std::int32_t Parser::NullRunLength(std::uint8_t tag) {
    std::int32_t count = 1;
    if (tag == NrbfCode(NrbfRecord::ObjectNullMultiple256)) count = in_.U8();
    if (tag == NrbfCode(NrbfRecord::ObjectNullMultiple)) count = in_.I32();
    if (in_.Ok() && count < 1) Fail("a run of " + std::to_string(count) + " nulls");
    return in_.Ok() ? count : 0;
}

std::int32_t Parser::ReadArray() {
    const std::int32_t id = PositiveId("object id");
    const std::uint8_t shape = in_.U8();
    const std::int32_t rank = in_.I32();
    if (!in_.Ok()) return 0;
    const bool offset = shape == NrbfCode(NrbfArrayShape::SingleOffset);
    // Checked before anything further is read, since the number of lengths that follow depends on
    // the rank.
    if ((shape != NrbfCode(NrbfArrayShape::Single) && !offset) || rank != 1) {
        Fail("the list's storage must be a one-dimensional array");
        return 0;
    }
    const std::int32_t length = in_.I32();
    if (in_.Ok() && length < 0) Fail("an array length of " + std::to_string(length));
    // Only the offset form has a lower bound after the length. The && keeps the plain form from
    // reading four bytes that belong to the element type and what comes after it.
    if (offset && in_.I32() != 0 && in_.Ok()) Fail("the list's storage must start at index 0");
    const std::uint8_t elementType = in_.U8();
    if (in_.Ok() && elementType != NrbfCode(NrbfBinaryType::Class)) {
        Fail("the list's storage holds elements of type code " + std::to_string(elementType) + ", not a class");
    }
    const std::string_view element = in_.Text();
    if (in_.Ok() && element != schema_.qualifiedName) {
        Fail("the list's storage holds class " + Quoted(element) + ", not " + Quoted(schema_.qualifiedName));
    }
    RequireGameLibrary(in_.I32(), [] { return "the list's storage"; });
    if (!in_.Ok()) return 0;
    // The array takes its id before its entries are read, so an inline record that reuses the id
    // is refused as a duplicate.
    const auto array = graph_.AddArray(id, length);
    if (!array) {
        Fail("object id " + std::to_string(id) + " is used twice");
        return 0;
    }
    ReadArrayEntries(*array, length);
    return in_.Ok() ? id : 0;
}

// Entries are kept as they come (one reference, or one run of nulls), never as `length` slots:
// a 5-byte null run may stand for two billion entries.
void Parser::ReadArrayEntries(std::uint32_t arrayIndex, std::int32_t length) {
    // All arrays share graph_.slots. This start index marks off this array's part and keeps a
    // leading null run from merging into the last slot of the array before it.
    const auto firstSlot = static_cast<std::uint32_t>(graph_.slots.size());
    std::int32_t filled = 0;
    while (filled < length && in_.Ok()) {
        const std::uint8_t tag = NextTag();
        if (!in_.Ok()) break;
        // After a successful read exactly one of id and nulls is nonzero, so id 0 marks a slot as
        // a null run.
        std::int32_t id = 0;
        std::int32_t nulls = 0;
        switch (static_cast<NrbfRecord>(tag)) {
            case NrbfRecord::MemberReference: id = PositiveId("a record reference"); break;
            case NrbfRecord::ObjectNull:
            case NrbfRecord::ObjectNullMultiple256:
            case NrbfRecord::ObjectNullMultiple: nulls = NullRunLength(tag); break;
            default:
                if (IsClassRecord(tag)) {
                    id = ReadClass(tag, true);
                } else {
                    Fail("the list's storage holds a " + RecordName(tag) + " record");
                }
        }
        if (!in_.Ok()) break;
        // Compared with the room left before anything is added: at length 10 with 7 filled, a run
        // of 4 is refused. Hence filled and the merged counts stay within length and cannot
        // overflow.
        if (nulls > length - filled) {
            Fail("a run of " + std::to_string(nulls) + " nulls overruns the array (" +
                 std::to_string(length - filled) + " entries left)");
            break;
        }
        // Adjacent null runs merge, so a stream of single nulls costs one slot, not one per byte.
        if (id == 0 && graph_.slots.size() > firstSlot && graph_.slots.back().id == 0) {
            graph_.slots.back().nulls += nulls;
        } else {
            graph_.slots.push_back(BatchGraph::Slot{id, nulls});
        }
        // A slot with an id fills one entry, even when the id of an inline record is negative. A
        // reference, a run of 3 and an inline record thus fill 5 entries with 3 slots.
        filled += id != 0 ? 1 : nulls;
    }
    BatchGraph::ArrayData& array = graph_.arrays[arrayIndex];
    array.firstSlot = firstSlot;
    // The slots of an array lie side by side, because its entries are records and records contain
    // no arrays that could add slots in between.
    array.slotCount = static_cast<std::uint32_t>(graph_.slots.size()) - firstSlot;
}

std::int32_t Parser::ReadString() {
    const std::int32_t id = PositiveId("object id");
    const std::string_view text = in_.Text();
    if (!in_.Ok()) return 0;
    if (!graph_.AddText(id, text)) {
        Fail("object id " + std::to_string(id) + " is used twice");
        return 0;
    }
    return id;
}

}  // namespace

// Each call builds its own parser, so ids, libraries and the remembered shape do not carry over
// from one batch to the next.
Result<DecodedBatch> BatchReader::Read(std::span<const std::uint8_t> bytes, const RecordSchema& schema) {
    return Parser(bytes, schema).Run();
}
