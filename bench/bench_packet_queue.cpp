// Batch encode and decode for a striker batch of six positions, the size a 0.1 s send interval
// collects at 50 physics steps a second. Target: under 2 microseconds for the round trip.
#include <benchmark/benchmark.h>

#include <vector>

#include "sync/nrbf/BatchCodec.h"
#include "sync/NetworkPacketManeger.h"
#include "sync/PositionPackages.h"

namespace {

std::vector<DiskPositionPackage> SixPositions() {
    std::vector<DiskPositionPackage> records;
    for (int i = 0; i < 6; ++i) records.push_back({0.01f * i, 0.0f, -0.3f + 0.02f * i});
    return records;
}

void BM_EncodeSix(benchmark::State& state) {
    const auto records = SixPositions();
    for (auto _ : state) {
        auto bytes = BatchCodec<DiskPositionPackage>::Encode(records, 8, 6);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_EncodeSix);

void BM_DecodeSix(benchmark::State& state) {
    const auto bytes = BatchCodec<DiskPositionPackage>::Encode(SixPositions(), 8, 6).Value();
    for (auto _ : state) {
        auto records = BatchCodec<DiskPositionPackage>::Decode(bytes);
        benchmark::DoNotOptimize(records);
    }
}
BENCHMARK(BM_DecodeSix);

void BM_RoundTripSix(benchmark::State& state) {
    const auto records = SixPositions();
    for (auto _ : state) {
        auto bytes = BatchCodec<DiskPositionPackage>::Encode(records, 8, 6);
        auto decoded = BatchCodec<DiskPositionPackage>::Decode(bytes.Value());
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(BM_RoundTripSix);

// The whole path through two queues: six adds and the due Tick on the sender, ReceiveData and six
// takes on the receiver.
void BM_QueueToQueueSix(benchmark::State& state) {
    const auto records = SixPositions();
    NetworkPacketManeger<DiskPositionPackage> sender;
    NetworkPacketManeger<DiskPositionPackage> receiver;
    sender.sendSpeed(0.1f);
    Subscription relay = sender.onRequirePackageTransmit.Subscribe(
        [&](const std::vector<std::uint8_t>& batch) { (void)receiver.ReceiveData(batch); });
    for (auto _ : state) {
        for (const auto& r : records) {
            sender.AddPackages(r);
            (void)sender.Tick();
        }
        while (auto next = receiver.GetNextDataReceived()) benchmark::DoNotOptimize(next);
    }
}
BENCHMARK(BM_QueueToQueueSix);

}  // namespace
