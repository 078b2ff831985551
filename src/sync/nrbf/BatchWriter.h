#pragma once
// Writes a batch: the list of records as one [MS-NRBF] object graph, always in the same record
// sequence (ids in brackets):
//
//   header (root 1) | library [2] | list [1] as system class with members and types, _items -> [3]
//   | array [3] of L entries: references to [4] ... [3+n], then one run of L-n nulls
//   | record [4] as class with members and types | records [5]... as class with id of [4]
//   | message end
//
// Texts are string records with ids from 4+n on, in the order written. A text equal to one already
// written in the batch is sent as a reference to it: the sender's name repeats in every chat record,
// and equal values are as good as one object to every reader. A missing text is a null record.
//
// Usage: construct, then per record BeginRecord() and one Single()/Text() per member in declaration
// order, then Finish(). Texts are remembered by view until Finish(), so they must stay alive.
// A non-finite Single fails the batch: no reader would take it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Result.h"
#include "sync/nrbf/BatchLayout.h"
#include "sync/nrbf/ByteWriter.h"
#include "sync/nrbf/RecordSchema.h"

class BatchWriter {
public:
    // `layout` holds the fixed bytes of the record class's batches and must outlive the writer.
    BatchWriter(const BatchLayout& layout, std::size_t count, std::size_t storage, std::int32_t version);

    void BeginRecord();
    void Single(float value);
    void Text(const std::optional<std::string>& text);
    Result<std::vector<std::uint8_t>> Finish();

private:
    void U8(std::uint8_t v) { out_.U8(v); }
    void I32(std::int32_t v) { out_.I32(v); }
    void Lps(std::string_view text) { out_.Lps(text); }
    void Bytes(std::span<const std::uint8_t> bytes) { out_.Append(bytes.data(), bytes.size()); }
    void Fail(std::string message);

    const BatchLayout& layout_;
    const RecordSchema& schema_;
    std::size_t count_;
    ByteWriter out_;
    std::string error_;
    std::size_t recordsBegun_ = 0;
    std::size_t member_ = 0;  // position of the next value within its record
    std::int32_t nextTextId_;
    std::vector<std::pair<std::string_view, std::int32_t>> texts_;
};
