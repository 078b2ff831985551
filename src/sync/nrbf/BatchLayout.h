#pragma once
// The fixed bytes of every batch of one record class, built once: the list's self-description, the
// storage array's head and tail and the first record's class description do not change from batch
// to batch, so the writer copies them whole and the reader recognises the writer's own layout by
// comparing against them instead of parsing them again.
//
// Recognise() accepts only the exact record sequence BatchWriter makes (see there) for a class of
// float members only, with finite values and nothing after the message end. Any other stream, well
// formed or not, is left to BatchReader, which takes or refuses it by the full rules; so a batch
// Recognise() accepts is one BatchReader would decode to the same records.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "sync/nrbf/RecordSchema.h"

class BatchLayout {
public:
    explicit BatchLayout(const RecordSchema& schema);

    const RecordSchema& Schema() const { return schema_; }

    // Header, library and the list's class record, up to (not including) its _size value.
    std::span<const std::uint8_t> ListHead() const { return listHead_; }
    // The storage array's record up to (not including) its length.
    std::span<const std::uint8_t> ArrayHead() const { return arrayHead_; }
    // The storage array's element type, after its length.
    std::span<const std::uint8_t> ArrayTail() const { return arrayTail_; }
    // The first record's class with members and types, up to its member values.
    std::span<const std::uint8_t> RecordClass() const { return recordClass_; }

    // A batch in the writer's layout: `count` records whose float values start at `first`, the
    // first record's directly, every later one's after its 9-byte class-with-id head.
    struct Singles {
        std::size_t count = 0;
        const std::uint8_t* first = nullptr;
        std::size_t members = 0;

        float Value(std::size_t record, std::size_t member) const;
    };
    std::optional<Singles> Recognise(std::span<const std::uint8_t> bytes) const;

private:
    const RecordSchema& schema_;
    bool singlesOnly_ = true;
    std::vector<std::uint8_t> listHead_;
    std::vector<std::uint8_t> arrayHead_;
    std::vector<std::uint8_t> arrayTail_;
    std::vector<std::uint8_t> recordClass_;
};
