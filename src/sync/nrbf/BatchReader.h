#pragma once
// Decodes a batch: an [MS-NRBF] object graph whose root is the generic list of one record class.
//
// Batches come from other players over the internet, so the reader takes every record sequence the
// format allows for this graph (records inline or by reference, references forward or back, any
// storage length not below the count, every form of null run (the one-byte form also counting
// zero), class records with or without member types, members in any order, negative ids on class
// records nothing refers to, library records wherever a record may stand) and rejects the whole
// batch on anything else: another root, another class, a record class with other members or member
// types, a bad or dangling reference, a reused id, truncation or trailing bytes. It reads only
// inside the given bytes, allocates in proportion to them, and finishes in time proportional to
// their length (times a logarithm).
#include <cstdint>
#include <span>

#include "platform/core/Result.h"
#include "sync/nrbf/DecodedBatch.h"
#include "sync/nrbf/RecordSchema.h"

class BatchReader {
public:
    static Result<DecodedBatch> Read(std::span<const std::uint8_t> bytes, const RecordSchema& schema);
};
