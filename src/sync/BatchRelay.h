#pragma once
// What the host does with a batch that one peer sends for every client: it reads the batch (one
// that does not read is logged and dropped whole), passes on at most `most` records, each as the
// filter returns it or not at all, and writes what is left as a new batch. A peer therefore never
// reaches the others with bytes the host has not read and written itself.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "sync/nrbf/BatchCodec.h"
#include "sync/nrbf/PackageList.h"

template <class T>
struct BatchRelay {
    std::string_view kind;     // names the batch in log lines: "chat"
    std::string_view records;  // names its records: "chat lines"
    std::size_t most;          // records passed on from one batch; the rest are dropped

    // The batch to send on from `connection`, or nothing when no record is left or the new batch
    // cannot be written. `filter` takes each record (T&) and returns the std::optional<T> to pass on.
    template <class Filter>
    std::optional<std::vector<std::uint8_t>> Pass(std::span<const std::uint8_t> batch, int connection,
                                                  Filter&& filter) const {
        auto received = BatchCodec<T>::Decode(batch);
        if (!received) {
            Log::Warn("Dropped a {} batch from connection {}: {}", kind, connection, received.Error());
            return std::nullopt;
        }
        PackageList<T> out;
        for (T& record : received.Value()) {
            if (out.Count() == most) {
                Log::Warn("Connection {} sent more than {} {} at once; the rest are dropped", connection, most,
                          records);
                break;
            }
            if (std::optional<T> passed = filter(record)) out.Add(std::move(*passed));
        }
        if (out.Count() == 0) return std::nullopt;
        auto bytes = BatchCodec<T>::Encode(out);
        if (!bytes) {
            Log::Error("Could not relay a {} batch: {}", kind, bytes.Error());
            return std::nullopt;
        }
        return std::move(bytes.Value());
    }
};
