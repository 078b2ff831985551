// Bytes of position batches per strike, against the floor of 12 bytes (three float32) per moving
// body per physics step. A strike is modelled as the striker and `moving` of the 19 pieces moving
// for `steps` physics steps; the striking peer samples every body at every step until the board
// has rested, each into its own queue: the striker at its rate throughout, a piece at its rate
// while it moves and at the resting rate otherwise, its unsent rest dropped at the end. Counted
// are the batches' own bytes: the remote call's and the transport's framing ride on top of each
// batch (one per send interval), not of each record.
#include <benchmark/benchmark.h>

#include "sync/DiskNetworkTransform.h"
#include "sync/NetworkPacketManeger.h"
#include "sync/PiecesNetworkTransform.h"
#include "sync/PositionPackages.h"
#include "sync/StrikeReplay.h"

namespace {

constexpr int kPieces = 19;

// `quickSteps` of the `steps` sampled go at `quick`, the rest at the resting rate.
template <class P>
std::size_t StrikeBytes(float quick, int quickSteps, int steps, bool flushAtEnd) {
    NetworkPacketManeger<P> queue;
    std::size_t bytes = 0;
    auto sub = queue.onRequirePackageTransmit.Subscribe([&](const auto& batch) { bytes += batch.size(); });
    for (int i = 0; i < steps; ++i) {
        queue.sendSpeed(i < quickSteps ? quick : BodyNetworkTransform::kRestingSendRate);
        queue.AddPackages(P{0.001f * i, 0.0f, -0.25f + 0.002f * i});
        (void)queue.Tick();
    }
    // The striker's last records still go; a piece's rest is dropped.
    queue.sendSpeed(quick);
    for (int i = 0; flushAtEnd && i < 30 && queue.Packages().Count() > 0; ++i) (void)queue.Tick();
    return bytes;
}

void BM_BytesPerStrike(benchmark::State& state) {
    const int steps = static_cast<int>(state.range(0));
    const int moving = static_cast<int>(state.range(1));
    // Moving or not, every body is sampled until the rest that ends the strike.
    const int sampled = steps + StrikeReplay::kRestSteps + StrikeReplay::kClockMargin + 1;
    const int quickWhileMoving = steps + StrikeReplay::kClockMargin;
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = StrikeBytes<DiskPositionPackage>(DiskNetworkTransform::kDefaultSendRate, sampled, sampled, true);
        for (int p = 0; p < kPieces; ++p)
            bytes += StrikeBytes<PiecesPositionPackage>(PiecesNetworkTransform::kDefaultSendRate,
                                                        p < moving ? quickWhileMoving : StrikeReplay::kClockMargin,
                                                        sampled, false);
        benchmark::DoNotOptimize(bytes);
    }
    const double floor = 12.0 * steps * (1 + moving);
    state.counters["bytes_per_strike"] = static_cast<double>(bytes);
    state.counters["floor_bytes"] = floor;
    state.counters["over_floor"] = static_cast<double>(bytes) / floor;
}

}  // namespace

// A short tap (1 s of movement), a typical break (3 s, five pieces moving) and a long one.
BENCHMARK(BM_BytesPerStrike)->Args({50, 0})->Args({150, 5})->Args({250, 19});
