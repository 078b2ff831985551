/*
 * Serialises a batch front to back into one buffer: the constructor emits everything up to the
 * references and the null run, BeginRecord opens each record, Single and Text append its values,
 * and Finish closes the stream and hands over the bytes. Record ids are fixed by position before
 * the first record is written, which lets the array refer ahead to them. The first failure is
 * remembered, makes later calls write nothing and comes out of Finish.
 */
#include "sync/nrbf/BatchWriter.h"

#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "sync/nrbf/BatchIds.h"
#include "sync/nrbf/NrbfCodes.h"

namespace {

using namespace BatchIds;
constexpr std::size_t kInt32Max = std::numeric_limits<std::int32_t>::max();

}  // namespace

BatchWriter::BatchWriter(const BatchLayout& layout, std::size_t count, std::size_t storage, std::int32_t version)
    : layout_(layout), schema_(layout.Schema()), count_(count), nextTextId_(0) {
    // This bound lets count, storage and every record id fit an Int32, which the casts below rely
    // on. On failure nothing is written and the error waits for Finish.
    if (count > storage || storage > kInt32Max - kFirstRecordId) {
        Fail("a list of " + std::to_string(count) + " records in a storage of " + std::to_string(storage) +
             " cannot be written");
        return;
    }
    nextTextId_ = kFirstRecordId + static_cast<std::int32_t>(count);
    // Exact for float members; texts grow the buffer as they come.
    const std::size_t values = 4 * schema_.members.size();
    // Five bytes per reference (code and id), at most five for the null run, and one for the
    // message end.
    out_.Reserve(layout.ListHead().size() + 8 + layout.ArrayHead().size() + 4 + layout.ArrayTail().size() +
                 5 * count + 5 + (count > 0 ? layout.RecordClass().size() + values : 0) +
                 (count > 1 ? (count - 1) * (kClassWithIdHead + values) : 0) + 1);

    Bytes(layout.ListHead());
    I32(static_cast<std::int32_t>(count));
    I32(version);
    Bytes(layout.ArrayHead());
    I32(static_cast<std::int32_t>(storage));
    Bytes(layout.ArrayTail());
    for (std::size_t i = 0; i < count; ++i) {
        U8(NrbfCode(NrbfRecord::MemberReference));
        I32(kFirstRecordId + static_cast<std::int32_t>(i));
    }
    const std::size_t empty = storage - count;
    // A full array gets no null record; otherwise the run takes the shortest form that can hold
    // it: 5 records in a storage of 8 leave empty at 3, written as ObjectNullMultiple256 and the
    // byte 3.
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
    // Only the first record carries the class definition; later ones name its id, kFirstRecordId,
    // as the source of their members and types.
    if (recordsBegun_++ == 0) return Bytes(layout_.RecordClass());
    U8(NrbfCode(NrbfRecord::ClassWithId));
    I32(id);
    I32(kFirstRecordId);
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

Result<std::vector<std::uint8_t>> BatchWriter::Finish() {
    // A shortfall would leave references in the array to records that never follow.
    if (error_.empty() && recordsBegun_ != count_) Fail("fewer records written than announced");
    if (!error_.empty()) return Result<std::vector<std::uint8_t>>::Failure(error_);
    U8(NrbfCode(NrbfRecord::MessageEnd));
    return out_.Take();
}

void BatchWriter::Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    out_.Clear();
}
