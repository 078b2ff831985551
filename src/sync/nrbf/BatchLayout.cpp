#include "sync/nrbf/BatchLayout.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "sync/nrbf/BatchIds.h"
#include "sync/nrbf/BatchNames.h"
#include "sync/nrbf/ByteWriter.h"
#include "sync/nrbf/NrbfCodes.h"

namespace {

using namespace BatchIds;

std::vector<std::uint8_t> Taken(ByteWriter& out) { return out.Take(); }

std::int32_t I32At(const std::uint8_t* at) {
    return static_cast<std::int32_t>(std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8) |
                                     (std::uint32_t{at[2]} << 16) | (std::uint32_t{at[3]} << 24));
}

// Matches `piece` at `at`, moving past it.
bool Match(std::span<const std::uint8_t> bytes, std::size_t& at, std::span<const std::uint8_t> piece) {
    if (bytes.size() - at < piece.size() || std::memcmp(bytes.data() + at, piece.data(), piece.size()) != 0) {
        return false;
    }
    at += piece.size();
    return true;
}

bool ReadI32(std::span<const std::uint8_t> bytes, std::size_t& at, std::int32_t& value) {
    if (bytes.size() - at < 4) return false;
    value = I32At(bytes.data() + at);
    at += 4;
    return true;
}

bool ReadU8(std::span<const std::uint8_t> bytes, std::size_t& at, std::uint8_t& value) {
    if (bytes.size() - at < 1) return false;
    value = bytes[at++];
    return true;
}

}  // namespace

BatchLayout::BatchLayout(const RecordSchema& schema) : schema_(schema) {
    ByteWriter out;
    out.StreamHeader(kRootId);
    out.U8(NrbfCode(NrbfRecord::BinaryLibrary));
    out.I32(kLibraryId);
    out.Lps(BatchNames::library);
    out.U8(NrbfCode(NrbfRecord::SystemClassWithMembersAndTypes));
    out.I32(kRootId);
    out.Lps(BatchNames::ListClassName(schema.qualifiedName));
    out.I32(3);
    out.Lps(BatchNames::items);
    out.Lps(BatchNames::size);
    out.Lps(BatchNames::version);
    out.U8(NrbfCode(NrbfBinaryType::Class));
    out.U8(NrbfCode(NrbfBinaryType::Primitive));
    out.U8(NrbfCode(NrbfBinaryType::Primitive));
    out.Lps(BatchNames::ItemsTypeName(schema.qualifiedName));
    out.I32(kLibraryId);
    out.U8(NrbfCode(NrbfPrimitive::Int32));
    out.U8(NrbfCode(NrbfPrimitive::Int32));
    out.U8(NrbfCode(NrbfRecord::MemberReference));
    out.I32(kArrayId);
    listHead_ = Taken(out);

    out.U8(NrbfCode(NrbfRecord::BinaryArray));
    out.I32(kArrayId);
    out.U8(NrbfCode(NrbfArrayShape::Single));
    out.I32(1);  // rank
    arrayHead_ = Taken(out);

    out.U8(NrbfCode(NrbfBinaryType::Class));
    out.Lps(schema.qualifiedName);
    out.I32(kLibraryId);
    arrayTail_ = Taken(out);

    out.U8(NrbfCode(NrbfRecord::ClassWithMembersAndTypes));
    out.I32(kFirstRecordId);
    out.Lps(schema.qualifiedName);
    out.I32(static_cast<std::int32_t>(schema.members.size()));
    for (const MemberSpec& m : schema.members) out.Lps(m.name);
    for (const MemberSpec& m : schema.members) {
        out.U8(NrbfCode(m.kind == MemberKind::Single ? NrbfBinaryType::Primitive : NrbfBinaryType::String));
    }
    for (const MemberSpec& m : schema.members) {
        if (m.kind == MemberKind::Single) out.U8(NrbfCode(NrbfPrimitive::Single));
        singlesOnly_ = singlesOnly_ && m.kind == MemberKind::Single;
    }
    out.I32(kLibraryId);
    recordClass_ = Taken(out);
}

float BatchLayout::Singles::Value(std::size_t record, std::size_t member) const {
    const std::size_t values = 4 * members;
    const std::size_t at = record == 0 ? 0 : values + (record - 1) * (kClassWithIdHead + values) + kClassWithIdHead;
    return std::bit_cast<float>(I32At(first + at + 4 * member));
}

std::optional<BatchLayout::Singles> BatchLayout::Recognise(std::span<const std::uint8_t> bytes) const {
    if (!singlesOnly_) return std::nullopt;
    std::size_t at = 0;
    std::int32_t count = 0, version = 0, storage = 0;
    if (!Match(bytes, at, listHead_) || !ReadI32(bytes, at, count) || !ReadI32(bytes, at, version) ||
        !Match(bytes, at, arrayHead_) || !ReadI32(bytes, at, storage) || !Match(bytes, at, arrayTail_)) {
        return std::nullopt;
    }
    if (count < 0 || storage < count) return std::nullopt;
    for (std::int32_t i = 0; i < count; ++i) {
        std::uint8_t tag = 0;
        std::int32_t id = 0;
        if (!ReadU8(bytes, at, tag) || tag != NrbfCode(NrbfRecord::MemberReference) || !ReadI32(bytes, at, id) ||
            id != kFirstRecordId + i) {
            return std::nullopt;
        }
    }
    const std::int32_t empty = storage - count;
    if (empty > 0) {
        std::uint8_t tag = 0;
        if (!ReadU8(bytes, at, tag)) return std::nullopt;
        if (empty == 1) {
            if (tag != NrbfCode(NrbfRecord::ObjectNull)) return std::nullopt;
        } else if (empty <= 255) {
            std::uint8_t run = 0;
            if (tag != NrbfCode(NrbfRecord::ObjectNullMultiple256) || !ReadU8(bytes, at, run) || run != empty) {
                return std::nullopt;
            }
        } else {
            std::int32_t run = 0;
            if (tag != NrbfCode(NrbfRecord::ObjectNullMultiple) || !ReadI32(bytes, at, run) || run != empty) {
                return std::nullopt;
            }
        }
    }
    Singles singles;
    singles.count = static_cast<std::size_t>(count);
    singles.members = schema_.members.size();
    const std::size_t values = 4 * singles.members;
    for (std::int32_t r = 0; r < count; ++r) {
        if (r == 0) {
            if (!Match(bytes, at, recordClass_)) return std::nullopt;
        } else {
            std::uint8_t tag = 0;
            std::int32_t id = 0, metadata = 0;
            if (!ReadU8(bytes, at, tag) || tag != NrbfCode(NrbfRecord::ClassWithId) || !ReadI32(bytes, at, id) ||
                id != kFirstRecordId + r || !ReadI32(bytes, at, metadata) || metadata != kFirstRecordId) {
                return std::nullopt;
            }
        }
        if (bytes.size() - at < values) return std::nullopt;
        if (r == 0) singles.first = bytes.data() + at;
        for (std::size_t m = 0; m < singles.members; ++m) {
            if (!std::isfinite(std::bit_cast<float>(I32At(bytes.data() + at + 4 * m)))) return std::nullopt;
        }
        at += values;
    }
    std::uint8_t end = 0;
    if (!ReadU8(bytes, at, end) || end != NrbfCode(NrbfRecord::MessageEnd) || at != bytes.size()) {
        return std::nullopt;
    }
    return singles;
}
