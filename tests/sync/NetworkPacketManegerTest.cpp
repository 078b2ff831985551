#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "sync/ChatPackage.h"
#include "sync/NetworkPacketManeger.h"
#include "sync/PositionPackages.h"
#include "sync/VolumePackage.h"
#include "sync/nrbf/NrbfStream.h"
#include "support/TestApp.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A queue with a subscriber that keeps every batch it is handed.
template <class T>
struct Sender {
    NetworkPacketManeger<T> queue;
    std::vector<Bytes> sent;
    Subscription subscription = queue.onRequirePackageTransmit.Subscribe([this](const Bytes& b) { sent.push_back(b); });
};

// Ticks on which a queue that always has a record waiting sends, among the first `ticks`.
std::vector<int> SendingTicks(float sendSpeed, int ticks) {
    Sender<VolumePackage> s;
    s.queue.sendSpeed(sendSpeed);
    std::vector<int> sending;
    for (int t = 1; t <= ticks; ++t) {
        s.queue.AddPackages({static_cast<float>(t)});
        const std::size_t before = s.sent.size();
        EXPECT_TRUE(s.queue.Tick().Ok());
        if (s.sent.size() != before) sending.push_back(t);
    }
    return sending;
}

TEST(PacketQueueTiming, SendsOnEveryNthTickInFloat32) {
    struct Row {
        float sendSpeed;
        std::vector<int> ticks;
    };
    const Row rows[] = {
        {0.1f, {6, 12, 18, 24, 30, 36, 42, 48}},  // adds 0.19999999 a tick: 5 ticks reach only 0.99999994
        {0.5f, {25, 50}},                          // adds 0.04 a tick
        {0.2f, {11, 22, 33, 44}},                  // the default: 10 ticks make exactly 1.0, not yet due
        {0.05f, {6, 12, 18, 24, 30, 36, 42, 48}},  // below the floor: as 0.1
        {0.0f, {6, 12, 18, 24, 30, 36, 42, 48}},
        {-3.0f, {6, 12, 18, 24, 30, 36, 42, 48}},
    };
    for (const Row& row : rows) EXPECT_EQ(SendingTicks(row.sendSpeed, 50), row.ticks) << "send speed " << row.sendSpeed;
}

TEST(PacketQueueTiming, SendSpeedReadsAtLeastTheFloorAndStoresIt) {
    NetworkPacketManeger<VolumePackage> queue;
    EXPECT_FLOAT_EQ(queue.sendSpeed(), 0.2f);
    queue.sendSpeed(0.01f);
    EXPECT_FLOAT_EQ(queue.sendSpeed(), 0.1f);
    queue.sendSpeed(0.3f);
    EXPECT_FLOAT_EQ(queue.sendSpeed(), 0.3f);
}

// Each batch carries everything added since the previous one, including the records added in the
// same step as the due Tick.
TEST(PacketQueueTiming, BatchHoldsEverythingSinceTheLastSend) {
    Sender<VolumePackage> s;
    s.queue.sendSpeed(0.1f);
    for (int t = 1; t <= 6; ++t) {
        s.queue.AddPackages({static_cast<float>(t)});
        EXPECT_TRUE(s.queue.Tick());
    }
    ASSERT_EQ(s.sent.size(), 1u);
    auto records = s.queue.ReadBytes(s.sent[0]);
    ASSERT_TRUE(records.Ok()) << records.Error();
    EXPECT_EQ(records.Value().size(), 6u);
    EXPECT_EQ(records.Value().back().volume, 6.0f);
    EXPECT_TRUE(s.queue.Packages().Empty());
}

TEST(PacketQueueTiming, EmptyQueueNeverSendsButALateRecordGoesAtOnce) {
    Sender<VolumePackage> s;
    s.queue.sendSpeed(0.1f);
    for (int t = 0; t < 100; ++t) EXPECT_TRUE(s.queue.Tick());
    EXPECT_TRUE(s.sent.empty());
    s.queue.AddPackages({0.7f});
    EXPECT_TRUE(s.queue.Tick());
    EXPECT_EQ(s.sent.size(), 1u);
}

TEST(PacketQueueTiming, WithoutSubscriberRecordsWaitForTheNextFullInterval) {
    NetworkPacketManeger<VolumePackage> queue;
    queue.sendSpeed(0.1f);
    queue.AddPackages({0.3f});
    for (int t = 0; t < 6; ++t) EXPECT_TRUE(queue.Tick());  // due, but nobody listens: accumulator restarts
    EXPECT_EQ(queue.Packages().Count(), 1u);

    std::vector<Bytes> sent;
    Subscription sub = queue.onRequirePackageTransmit.Subscribe([&](const Bytes& b) { sent.push_back(b); });
    for (int t = 0; t < 5; ++t) EXPECT_TRUE(queue.Tick());
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(queue.Tick());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(queue.ReadBytes(sent[0]).Value(), (std::vector<VolumePackage>{{0.3f}}));
}

TEST(PacketQueueTiming, ClearQueueKeepsTheAccumulator) {
    Sender<VolumePackage> s;
    s.queue.sendSpeed(0.1f);
    s.queue.AddPackages({0.1f});
    for (int t = 0; t < 5; ++t) EXPECT_TRUE(s.queue.Tick());
    s.queue.ClearQueue();
    EXPECT_TRUE(s.queue.Packages().Empty());
    s.queue.AddPackages({0.2f});
    EXPECT_TRUE(s.queue.Tick());
    ASSERT_EQ(s.sent.size(), 1u);
    EXPECT_EQ(s.queue.ReadBytes(s.sent[0]).Value(), (std::vector<VolumePackage>{{0.2f}}));
}

// A non-finite sample is dropped where it is queued, with one warning, so the batch that would
// have carried it still reaches the other peers with every good sample around it.
TEST(PacketQueueSend, NonFiniteSampleIsDroppedWhereQueued) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Row {
        const char* name;
        DiskPositionPackage bad;
        const char* logged;
    };
    const Row rows[] = {
        {"NaN x", {kNaN, 0.0f, 0.0f}, "member 'x' is nan"},
        {"infinite y", {0.0f, kInf, 0.0f}, "member 'y' is inf"},
        {"negative infinite z", {0.0f, 0.0f, -kInf}, "member 'z' is -inf"},
        {"NaN everywhere", {kNaN, kNaN, kNaN}, "member 'x' is nan"},
    };
    const DiskPositionPackage before{0.1f, 0.0f, -0.3f};
    const DiskPositionPackage after{0.2f, 0.0f, -0.2f};
    for (const Row& row : rows) {
        TestApp t;
        Sender<DiskPositionPackage> s;
        s.queue.sendSpeed(0.1f);
        s.queue.AddPackages(before);
        s.queue.AddPackages(row.bad);
        s.queue.AddPackages(after);
        EXPECT_EQ(s.queue.Packages().Count(), 2u) << "row '" << row.name << "'";
        EXPECT_EQ(t->LogSink().Count(spdlog::level::warn), 1u) << "row '" << row.name << "'";
        EXPECT_TRUE(t->LogSink().Contains("Dropped a DiskNetworkTransform+PositionPackage record"))
            << "row '" << row.name << "'";
        EXPECT_TRUE(t->LogSink().Contains(row.logged)) << "row '" << row.name << "': no line with " << row.logged;

        for (int tick = 0; tick < 6; ++tick) EXPECT_TRUE(s.queue.Tick().Ok()) << "row '" << row.name << "'";
        ASSERT_EQ(s.sent.size(), 1u) << "row '" << row.name << "'";
        NetworkPacketManeger<DiskPositionPackage> receiver;
        EXPECT_TRUE(receiver.ReceiveData(s.sent[0]).Ok()) << "row '" << row.name << "'";
        EXPECT_EQ(receiver.GetNextDataReceived(), before) << "row '" << row.name << "'";
        EXPECT_EQ(receiver.GetNextDataReceived(), after) << "row '" << row.name << "'";
        EXPECT_FALSE(receiver.GetNextDataReceived().has_value()) << "row '" << row.name << "'";
    }
}

// Texts carry no numbers: any bytes go out, and what cannot be UTF-8 comes back repaired.
TEST(PacketQueueSend, ChatTextsAreNeverScreened) {
    TestApp t;
    NetworkPacketManeger<ChatPackage> sender;
    sender.AddPackages({"Ann", "nan"});
    sender.AddPackages({"\xFF", std::nullopt});
    EXPECT_EQ(sender.Packages().Count(), 2u);
    EXPECT_EQ(t->LogSink().Count(spdlog::level::warn), 0u);
    const auto records = sender.ReadBytes(sender.CreateBytes().Value());
    ASSERT_TRUE(records.Ok()) << records.Error();
    EXPECT_EQ(records.Value(), (std::vector<ChatPackage>{{"Ann", "nan"}, {"\xEF\xBF\xBD", std::nullopt}}));
}

TEST(PacketQueueReceive, BatchesDrainInArrivalOrderThenNothing) {
    NetworkPacketManeger<ChatPackage> sender;
    NetworkPacketManeger<ChatPackage> receiver;
    EXPECT_FALSE(receiver.GetNextDataReceived().has_value());

    sender.AddPackages({"Ann", "one"});
    sender.AddPackages({"Ann", "two"});
    sender.AddPackages({"Ann", std::nullopt});
    const Bytes first = sender.CreateBytes().Value();
    EXPECT_EQ(sender.Packages().Count(), 3u);  // CreateBytes does not clear
    sender.ClearQueue();
    sender.AddPackages({"Bo", "four"});
    const Bytes second = sender.CreateBytes().Value();

    ASSERT_TRUE(receiver.ReceiveData(first).Ok());
    ASSERT_TRUE(receiver.ReceiveData(second).Ok());
    const std::vector<ChatPackage> expected{{"Ann", "one"}, {"Ann", "two"}, {"Ann", std::nullopt}, {"Bo", "four"}};
    for (const ChatPackage& want : expected) EXPECT_EQ(receiver.GetNextDataReceived(), want);
    EXPECT_FALSE(receiver.GetNextDataReceived().has_value());
}

TEST(PacketQueueReceive, ClearQueueEmptiesBothLists) {
    NetworkPacketManeger<VolumePackage> queue;
    queue.AddPackages({0.4f});
    queue.ClearQueue();  // before any batch: only the outgoing list
    EXPECT_TRUE(queue.Packages().Empty());

    queue.AddPackages({0.5f});
    ASSERT_TRUE(queue.ReceiveData(queue.CreateBytes().Value()).Ok());
    queue.ClearQueue();
    EXPECT_TRUE(queue.Packages().Empty());
    EXPECT_FALSE(queue.GetNextDataReceived().has_value());
}

// The qualified class names differ, so a piece's queue refuses a striker batch and keeps what it had.
TEST(PacketQueueReceive, StrikerBatchRefusedByAPieceQueue) {
    NetworkPacketManeger<DiskPositionPackage> striker;
    NetworkPacketManeger<PiecesPositionPackage> piece;
    piece.AddPackages({9.0f, 9.0f, 9.0f});
    ASSERT_TRUE(piece.ReceiveData(piece.CreateBytes().Value()).Ok());

    striker.AddPackages({1.0f, 2.0f, 3.0f});
    const Status status = piece.ReceiveData(striker.CreateBytes().Value());
    EXPECT_FALSE(status.Ok());
    EXPECT_NE(status.Error().find("DiskNetworkTransform+PositionPackage"), std::string::npos) << status.Error();
    EXPECT_EQ(piece.GetNextDataReceived(), (PiecesPositionPackage{9.0f, 9.0f, 9.0f}));
    EXPECT_FALSE(piece.GetNextDataReceived().has_value());
}

TEST(PacketQueueReceive, GarbageQueuesNothing) {
    NetworkPacketManeger<DiskPositionPackage> queue;
    const Bytes garbage{0x00, 0x01, 0x02};
    EXPECT_FALSE(queue.ReceiveData(garbage).Ok());
    EXPECT_EQ(queue.ReceivedCount(), 0u);
}

// The list's storage is sized 4, 8, 16 ... and keeps its size across clears, so a batch of one
// record after five carries an array of 8 ending in a short run of 7 nulls.
TEST(PacketQueueStorage, OneRecordAfterFiveHasEightEntriesAndARunOfSeven) {
    Sender<DiskPositionPackage> s;
    s.queue.sendSpeed(0.1f);
    for (int i = 0; i < 5; ++i) s.queue.AddPackages({static_cast<float>(i), 0.0f, 0.0f});
    for (int t = 0; t < 6; ++t) EXPECT_TRUE(s.queue.Tick());
    ASSERT_EQ(s.sent.size(), 1u);
    s.queue.AddPackages({7.0f, 0.0f, 0.0f});
    for (int t = 0; t < 6; ++t) EXPECT_TRUE(s.queue.Tick());
    ASSERT_EQ(s.sent.size(), 2u);

    nrbf::Stream array;  // the array record as it must appear in the second batch
    array.Array(3, nrbf::kDisk, 8).Ref(4).Nulls256(7);
    const Bytes& batch = s.sent[1];
    EXPECT_NE(std::search(batch.begin(), batch.end(), array.bytes.begin(), array.bytes.end()), batch.end());
    EXPECT_EQ(s.queue.ReadBytes(batch).Value(), (std::vector<DiskPositionPackage>{{7.0f, 0.0f, 0.0f}}));
}

TEST(PacketQueueStorage, GrowsByDoublingAndCountsChanges) {
    PackageList<VolumePackage> list;
    std::vector<std::size_t> storage;
    for (int i = 0; i < 9; ++i) {
        list.Add({});
        storage.push_back(list.StorageSize());
    }
    EXPECT_EQ(storage, (std::vector<std::size_t>{4, 4, 4, 4, 8, 8, 8, 8, 16}));
    list.Clear();
    list.Add({});
    EXPECT_EQ(list.StorageSize(), 16u);
    EXPECT_EQ(list.Version(), 11);  // 10 adds and a clear
}

}  // namespace
