#pragma once
// Encodes and decodes batches of one record class T, using the class's RecordTraits.
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "sync/nrbf/BatchLayout.h"
#include "sync/nrbf/BatchReader.h"
#include "sync/nrbf/BatchWriter.h"
#include "sync/nrbf/PackageList.h"
#include "sync/nrbf/RecordTraits.h"
#include "sync/nrbf/Utf8Text.h"

template <class T>
class BatchCodec {
public:
    static constexpr const RecordSchema& Schema() { return RecordSchemaOf<T>::schema; }
    // The fixed bytes of this class's batches, built on first use.
    static const BatchLayout& Layout() {
        static const BatchLayout layout(Schema());
        return layout;
    }

    // A float member whose value no batch may carry (NaN or an infinity).
    struct Unsendable {
        std::string_view member;
        float value;
    };
    // The first unsendable member of `record`, if any: every reader refuses a batch holding one, so
    // such a record must never reach the writer.
    static std::optional<Unsendable> UnsendableMember(const T& record) {
        std::optional<Unsendable> found;
        ForEachField<T>([&](auto index) {
            constexpr RecordField<T> field = RecordTraits<T>::fields[decltype(index)::value];
            if constexpr (field.single != nullptr) {
                const float value = record.*(field.single);
                if (!found && !std::isfinite(value)) found = Unsendable{field.name, value};
            }
        });
        return found;
    }

    // `storage` is the list's storage size (at least records.size()), `version` its change counter.
    static Result<std::vector<std::uint8_t>> Encode(std::span<const T> records, std::size_t storage,
                                                         std::int32_t version) {
        BatchWriter writer(Layout(), records.size(), storage, version);
        for (const T& record : records) {
            writer.BeginRecord();
            ForEachField<T>([&](auto index) {
                constexpr RecordField<T> field = RecordTraits<T>::fields[decltype(index)::value];
                if constexpr (field.single != nullptr) {
                    writer.Single(record.*(field.single));
                } else {
                    writer.Text(record.*(field.text));
                }
            });
        }
        return writer.Finish();
    }

    static Result<std::vector<std::uint8_t>> Encode(const PackageList<T>& list) {
        return Encode(list.Records(), list.StorageSize(), list.Version());
    }

    static Result<std::vector<T>> Decode(std::span<const std::uint8_t> bytes) {
        // Our own writer's batches, by far the most common, are read straight off the bytes.
        if (const std::optional<BatchLayout::Singles> singles = Layout().Recognise(bytes)) {
            std::vector<T> records(singles->count);
            for (std::size_t r = 0; r < singles->count; ++r) {
                ForEachField<T>([&](auto index) {
                    constexpr std::size_t member = decltype(index)::value;
                    constexpr RecordField<T> field = RecordTraits<T>::fields[member];
                    if constexpr (field.single != nullptr) records[r].*(field.single) = singles->Value(r, member);
                });
            }
            return records;
        }
        const Result<DecodedBatch> decoded = BatchReader::Read(bytes, Schema());
        if (!decoded) return Result<std::vector<T>>::Failure(decoded.Error());
        const DecodedBatch& batch = decoded.Value();
        std::vector<T> records;
        records.reserve(batch.Count());
        for (std::size_t r = 0; r < batch.Count(); ++r) {
            T record{};
            ForEachField<T>([&](auto index) {
                constexpr RecordField<T> field = RecordTraits<T>::fields[decltype(index)::value];
                const DecodedField& value = batch.Field(r, decltype(index)::value);
                if constexpr (field.single != nullptr) {
                    record.*(field.single) = value.single;
                } else if (value.hasText) {
                    record.*(field.text) = Utf8Text::Repaired(value.text);
                }
            });
            records.push_back(std::move(record));
        }
        return records;
    }
};
