// libFuzzer target for the batch reader. Every input is decoded as a batch of each record class;
// the sanitizers catch out-of-bounds reads, leaks and undefined behaviour, and the checks below
// catch logic faults: a rejection must say why and yield no records, and an accepted batch must
// survive a round trip through the writer unchanged (and the writer's output must be stable).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "sync/nrbf/BatchCodec.h"
#include "sync/ChatPackage.h"
#include "sync/PositionPackages.h"
#include "sync/TransformPackage.h"
#include "sync/VolumePackage.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

template <class T>
void CheckAs(std::span<const std::uint8_t> bytes) {
    const Result<std::vector<T>> decoded = BatchCodec<T>::Decode(bytes);
    if (!decoded) {
        Require(!decoded.Error().empty() && decoded.Value().empty());
        return;
    }
    const std::vector<T>& records = decoded.Value();
    const auto encoded = BatchCodec<T>::Encode(records, records.size(), 0);
    Require(encoded.Ok());
    const auto again = BatchCodec<T>::Decode(encoded.Value());
    Require(again.Ok() && again.Value() == records);
    const auto reencoded = BatchCodec<T>::Encode(again.Value(), records.size(), 0);
    Require(reencoded.Ok() && reencoded.Value() == encoded.Value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    CheckAs<DiskPositionPackage>(bytes);
    CheckAs<PiecesPositionPackage>(bytes);
    CheckAs<RedaPositionPackage>(bytes);
    CheckAs<TransformPackage>(bytes);
    CheckAs<ChatPackage>(bytes);
    CheckAs<VolumePackage>(bytes);
    return 0;
}
