#include "sync/BatchWriter.h"

#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "sync/BatchNames.h"
#include "sync/NrbfCodes.h"

namespace {

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kArrayId = 3;
constexpr std::int32_t kFirstRecordId = 4;
constexpr std::size_t kInt32Max = std::numeric_limits<std::int32_t>::max();

}  // namespace

BatchWriter::BatchWriter(const RecordSchema& schema, std::size_t count, std::size_t storage, std::int32_t version)
    : schema_(schema), count_(count), nextTextId_(0) {
    if (count > storage || storage > kInt32Max - kFirstRecordId) {
        Fail("a list of " + std::to_string(count) + " records in a storage of " + std::to_string(storage) +
             " cannot be written");
        return;
    }
    nextTextId_ = kFirstRecordId + static_cast<std::int32_t>(count);
    out_.Reserve(320 + count * (9 + 5 * schema.members.size()));

    U8(NrbfCode(NrbfRecord::SerializedStreamHeader));
    I32(kRootId);
    I32(-1);  // header id: only meaningful for remoting calls
    I32(1);   // major version
    I32(0);   // minor version

    U8(NrbfCode(NrbfRecord::BinaryLibrary));
    I32(kLibraryId);
    Lps(BatchNames::library);

    U8(NrbfCode(NrbfRecord::SystemClassWithMembersAndTypes));
    I32(kRootId);
    Lps(BatchNames::ListClassName(schema.qualifiedName));
    I32(3);
    Lps(BatchNames::items);
    Lps(BatchNames::size);
    Lps(BatchNames::version);
    U8(NrbfCode(NrbfBinaryType::Class));
    U8(NrbfCode(NrbfBinaryType::Primitive));
    U8(NrbfCode(NrbfBinaryType::Primitive));
    Lps(BatchNames::ItemsTypeName(schema.qualifiedName));
    I32(kLibraryId);
    U8(NrbfCode(NrbfPrimitive::Int32));
    U8(NrbfCode(NrbfPrimitive::Int32));
    U8(NrbfCode(NrbfRecord::MemberReference));
    I32(kArrayId);
    I32(static_cast<std::int32_t>(count));
    I32(version);

    U8(NrbfCode(NrbfRecord::BinaryArray));
    I32(kArrayId);
    U8(NrbfCode(NrbfArrayShape::Single));
    I32(1);  // rank
    I32(static_cast<std::int32_t>(storage));
    U8(NrbfCode(NrbfBinaryType::Class));
    Lps(schema.qualifiedName);
    I32(kLibraryId);
    for (std::size_t i = 0; i < count; ++i) {
        U8(NrbfCode(NrbfRecord::MemberReference));
        I32(kFirstRecordId + static_cast<std::int32_t>(i));
    }
    const std::size_t empty = storage - count;
    if (empty == 1) {
        U8(NrbfCode(NrbfRecord::ObjectNull));
    } else if (empty >= 2 && empty <= 255) {
        U8(NrbfCode(NrbfRecord::ObjectNullMultiple256));
        U8(static_cast<std::uint8_t>(empty));
    } else if (empty > 255) {
        U8(NrbfCode(NrbfRecord::ObjectNullMultiple));
        I32(static_cast<std::int32_t>(empty));
    }
}

void BatchWriter::BeginRecord() {
    if (!error_.empty()) return;
    if (recordsBegun_ == count_) return Fail("more records written than announced");
    const auto id = kFirstRecordId + static_cast<std::int32_t>(recordsBegun_);
    member_ = 0;
    if (recordsBegun_++ == 0) return WriteRecordClass();
    U8(NrbfCode(NrbfRecord::ClassWithId));
    I32(id);
    I32(kFirstRecordId);
}

void BatchWriter::WriteRecordClass() {
    U8(NrbfCode(NrbfRecord::ClassWithMembersAndTypes));
    I32(kFirstRecordId);
    Lps(schema_.qualifiedName);
    I32(static_cast<std::int32_t>(schema_.members.size()));
    for (const MemberSpec& m : schema_.members) Lps(m.name);
    for (const MemberSpec& m : schema_.members) {
        U8(NrbfCode(m.kind == MemberKind::Single ? NrbfBinaryType::Primitive : NrbfBinaryType::String));
    }
    for (const MemberSpec& m : schema_.members) {
        if (m.kind == MemberKind::Single) U8(NrbfCode(NrbfPrimitive::Single));
    }
    I32(kLibraryId);
}

// Every reader refuses a batch holding a non-finite number, so writing one would make the whole
// batch undeliverable; the queue screens such records out before they get here.
void BatchWriter::Single(float value) {
    const std::size_t member = member_++;
    if (!error_.empty()) return;
    if (!std::isfinite(value)) {
        const std::string_view name = member < schema_.members.size() ? schema_.members[member].name : "?";
        return Fail("member '" + std::string(name) + "' of record " + std::to_string(recordsBegun_ - 1) +
                    " is not a finite number");
    }
    I32(std::bit_cast<std::int32_t>(value));
}

// Equal texts are looked up linearly: a batch carries a handful of texts (two per chat line).
void BatchWriter::Text(const std::optional<std::string>& text) {
    ++member_;
    if (!error_.empty()) return;
    if (!text) return U8(NrbfCode(NrbfRecord::ObjectNull));
    for (const auto& [written, id] : texts_) {
        if (written == *text) {
            U8(NrbfCode(NrbfRecord::MemberReference));
            return I32(id);
        }
    }
    if (text->size() > kInt32Max) return Fail("a text of " + std::to_string(text->size()) + " bytes");
    if (nextTextId_ == std::numeric_limits<std::int32_t>::max()) return Fail("too many texts in one batch");
    const std::int32_t id = nextTextId_++;
    texts_.emplace_back(*text, id);
    U8(NrbfCode(NrbfRecord::BinaryObjectString));
    I32(id);
    Lps(*text);
}

BatchResult<std::vector<std::uint8_t>> BatchWriter::Finish() {
    if (error_.empty() && recordsBegun_ != count_) Fail("fewer records written than announced");
    if (!error_.empty()) return BatchResult<std::vector<std::uint8_t>>::Failure(error_);
    U8(NrbfCode(NrbfRecord::MessageEnd));
    return out_.Take();
}

void BatchWriter::Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    out_.Clear();
}
