// Positions from a peer are the peer's word only: the host relays none that are not a place on the
// board, nor more records or batches than a real strike makes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "BodySyncRig.h"
#include "sync/nrbf/BatchCodec.h"

using namespace bodysync;

namespace {

// The writer refuses numbers that are no numbers, as an honest peer's would; a hostile one
// writes them anyway, which is what patching a stand-in value's bytes amounts to.
std::vector<std::uint8_t> Batch(std::vector<DiskPositionPackage> records) {
    // 4321.5 is exact in a float, so its four bytes can be found again in the encoded batch. It
    // must differ from every real coordinate in a batch that gets patched, since the scan below
    // replaces each match.
    constexpr float kStandIn = 4321.5f;
    std::vector<float*> patched;
    float wanted = 0;
    for (auto& r : records) {
        for (float* f : {&r.x, &r.y, &r.z}) {
            if (std::isfinite(*f)) continue;
            wanted = *f;
            *f = kStandIn;
            patched.push_back(f);
        }
    }
    auto bytes = BatchCodec<DiskPositionPackage>::Encode(std::span<const DiskPositionPackage>(records),
                                                         std::max<std::size_t>(records.size(), 4), 1);
    EXPECT_TRUE(bytes.Ok());
    std::vector<std::uint8_t> out = bytes.Value();
    if (!patched.empty()) {
        std::uint8_t from[4], to[4];
        std::memcpy(from, &kStandIn, 4);
        std::memcpy(to, &wanted, 4);
        // The scan tries every byte offset because a float in the stream need not be aligned.
        // Writing the bound as i + 4 <= size keeps the unsigned arithmetic from wrapping when the
        // output is shorter than four bytes.
        for (std::size_t i = 0; i + 4 <= out.size(); ++i) {
            if (std::memcmp(&out[i], from, 4) == 0) std::memcpy(&out[i], to, 4);
        }
    }
    return out;
}

struct Hostile {
    const char* what;
    std::vector<DiskPositionPackage> records;
    // A fragment the host's log must contain. Record numbers in it count from zero: with x at 0.1,
    // 0.3 and -0.6, the third record is refused as "record 2".
    const char* logged;
};

}  // namespace

TEST(HostileBatches, RecordsThatAreNoPlaceOnTheBoardAreDroppedWithALogLine) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Several cases put good records before the bad one, so they also show that a batch is dropped
    // whole. The last holds one record over the limit, each a valid place, so only the count can
    // refuse it.
    const std::vector<Hostile> cases{
        {"NaN", {{0.1f, 0, 0.1f}, {nan, 0, 0}}, "no batch of its positions"},
        {"infinity", {{0, -inf, 0}}, "no batch of its positions"},
        {"far off the board", {{0.1f, 0, 0.1f}, {0.1f, 0, 40.0f}}, "record 1"},
        {"beside the board", {{0.1f, 0, 0.1f}, {0.3f, 0, 0.1f}, {-0.6f, 0, 0.2f}}, "record 2"},
        {"too many", std::vector<DiskPositionPackage>(ReceivedBatchCheck::kMaxRecordsPerBatch + 1, {0.1f, 0, 0.1f}),
         "at most 64"},
    };
    Match m;
    const auto spawned1 = m.Spawn<DiskNetworkTransform>("Striker");
    DiskNetworkTransform* onHost = spawned1.first;
    DiskNetworkTransform* onClient = spawned1.second;
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the line logged for the previous case would satisfy the wait at once.
        m.host.log().Clear();
        // Calling the command directly goes around the client's own queue, which would drop a
        // non-finite sample before it was sent.
        onClient->CmdTransmitPositionPackagesToAll(Batch(c.records));
        ASSERT_TRUE(m.rig.Until([&] { return m.host.log().Contains("Dropped a "); }, 200));
        std::string lines;
        for (const LogLine& l : m.host.log().Lines()) lines += l.text + "\n";
        EXPECT_TRUE(m.host.log().Contains(c.logged)) << lines;
        m.rig.Frames(10);
        // One match serves all cases, so this holds only while no earlier case has let a record
        // through.
        EXPECT_FALSE(onHost->LastReceived()) << "the host's own copy got the batch after all";
        EXPECT_EQ(onHost->WaitingCount(), 0u);
        // A refusal costs the sender its batch, not its connection.
        EXPECT_TRUE(m.client.client().connected());
    }
    // The same road still carries a good batch.
    onClient->CmdTransmitPositionPackagesToAll(Batch({{0.1f, 0, 0.1f}, {0.2f, -0.01f, 0.1f}}));
    ASSERT_TRUE(m.rig.Until([&] { return onHost->LastReceived().has_value(); }, 200));
    EXPECT_EQ(*onHost->LastReceived(), (Vec3{0.2f, -0.01f, 0.1f}));
}

TEST(HostileBatches, BatchesBeyondTheRateAreDropped) {
    Match m;
    const auto spawned2 = m.Spawn<DiskNetworkTransform>("Striker");
    DiskNetworkTransform* onHost = spawned2.first;
    DiskNetworkTransform* onClient = spawned2.second;
    const int sent = static_cast<int>(ReceivedBatchCheck::kMaxBatchesPerSecond) + 10;
    // Each batch carries its index as x, from 0 to 0.29 for 30 batches, so the last position heard
    // tells which batch got in last: 0.19 is the twentieth. All lie on the board, leaving the rate
    // as the only ground for dropping them.
    for (int i = 0; i < sent; ++i) onClient->CmdTransmitPositionPackagesToAll(Batch({{0.01f * i, 0, 0}}));
    // Batches arrive in order: the first twenty are taken, the rest dropped.
    const Vec3 lastAdmitted{0.01f * (ReceivedBatchCheck::kMaxBatchesPerSecond - 1), 0, 0};
    ASSERT_TRUE(m.rig.Until([&] { return m.host.log().Contains("more than 20 batches in one second"); }, 200));
    m.rig.Frames(10);
    ASSERT_TRUE(onHost->LastReceived());
    EXPECT_EQ(*onHost->LastReceived(), lastAdmitted);
    // A second later the sender is heard again.
    m.rig.Frames(60);
    onClient->CmdTransmitPositionPackagesToAll(Batch({{0.3f, 0, 0.3f}}));
    // No earlier batch held this position, so seeing it proves the new one was admitted.
    ASSERT_TRUE(m.rig.Until([&] { return *onHost->LastReceived() == Vec3{0.3f, 0, 0.3f}; }, 200));
}

TEST(HostileBatches, APlaceOnTheBoardIsOneWithinItsFramePlusAHair) {
    struct Row {
        const char* what;
        Vec3 at;
        bool onBoard;
    };
    const float edge = kBoardHalfExtent;
    // Heights are judged apart from the sides: -0.9 passes while 1.01 either way fails. The NaN
    // row matters because every ordered comparison with NaN is false, so a test that only looked
    // for values beyond a limit would accept it.
    const std::vector<Row> rows{
        {"the centre", {0, 0.0035f, 0}, true},
        {"a hole's catch", {0.369f, -0.1f, -0.369f}, true},
        {"on a cushion", {0.42f, 0.02f, 0.1f}, true},
        {"the frame's corner", {-edge, 0, edge}, true},
        {"falling beside the board", {0.48f, -0.9f, -0.3f}, true},
        {"a little beyond the frame", {0.1f, 0, -(edge + 0.06f)}, false},
        {"within a metre of the centre", {0.9f, 0, 0}, false},
        {"a metre below", {0, -1.01f, 0}, false},
        {"a metre above", {0, 1.01f, 0}, false},
        {"no number", {std::numeric_limits<float>::quiet_NaN(), 0, 0}, false},
    };
    for (const Row& r : rows) EXPECT_EQ(ReceivedBatchCheck::OnBoard(r.at), r.onBoard) << r.what;
}
