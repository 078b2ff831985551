// The frame cutter, the sticky reader, the message table and the connection numbering rules,
// without sockets.
#include <gtest/gtest.h>

#include "platform/net/ConnectionNumbers.h"
#include "platform/net/FrameAssembler.h"
#include "platform/net/MessageCodec.h"
#include "platform/net/TrafficBudget.h"

namespace {

// Writes a frame's length prefix by hand, lowest byte first: 300 becomes 2C 01 00 00. Unlike
// FrameAssembler::Frame it needs no payload, so a test can announce a length that doesn't match
// what follows.
std::vector<std::uint8_t> Header(std::uint32_t n) {
    return {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n >> 16),
            static_cast<std::uint8_t>(n >> 24)};
}

TEST(NetFrames, LengthRowsAtTheCap) {
    struct Row {
        const char* name;
        std::uint32_t length;
        bool accepted;
    };
    // The rows sit on both sides of each limit: 1 and the cap pass, 0 and the cap plus one do not.
    const Row rows[] = {{"one byte", 1, true},
                        {"exactly the cap", wire::kMaxFramePayload, true},
                        {"one past the cap", wire::kMaxFramePayload + 1, false},
                        {"empty", 0, false},
                        {"huge", 0xffffffffu, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FrameAssembler a;
        a.Push(Header(row.length));
        // A refused length is followed by 16 bytes only, so the huge row allocates nothing large,
        // and the refusal has to come from the header without waiting for a body.
        std::vector<std::uint8_t> body(row.accepted ? row.length : 16, 0xAB);
        a.Push(body);
        std::vector<std::uint8_t> out;
        EXPECT_EQ(a.Next(out), row.accepted);
        // Next also returns false for a frame that is still incomplete; Failed is what tells a
        // refusal from a wait.
        EXPECT_EQ(a.Failed(), !row.accepted);
        if (row.accepted) {
            EXPECT_EQ(out.size(), row.length);
        }
    }
}

TEST(NetFrames, FramesSplitAnywhereComeOutWhole) {
    std::vector<std::uint8_t> stream;
    for (std::uint8_t i = 1; i <= 3; ++i) {
        // Payloads of 100, 200 and 300 bytes, filled with 1, 2 and 3, so a merged, shifted or
        // swapped frame shows in its size or its content.
        std::vector<std::uint8_t> payload(i * 100u, i);
        auto f = FrameAssembler::Frame(payload);
        stream.insert(stream.end(), f.begin(), f.end());
    }
    FrameAssembler a;
    std::vector<std::vector<std::uint8_t>> got;
    for (std::uint8_t b : stream) {  // one byte at a time: the worst a socket can do
        a.Push(std::span(&b, 1));
        std::vector<std::uint8_t> out;
        while (a.Next(out)) got.push_back(out);
    }
    ASSERT_EQ(got.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(got[i], std::vector<std::uint8_t>((i + 1) * 100, std::uint8_t(i + 1)));
    // Nothing is left over, so the headers were consumed along with their payloads.
    EXPECT_EQ(a.Buffered(), 0u);
}

TEST(NetReaderTest, FirstErrorSticksAndLaterReadsAreDefaults) {
    NetWriter w;
    w.U8(7);  // a bool that is not 0/1
    w.U32(123);
    NetReader r(w.Data());
    EXPECT_FALSE(r.Bool());
    EXPECT_TRUE(r.Failed());
    std::string first = r.Error();
    // The 123 is still in the input, so a reader that carried on would return it.
    EXPECT_EQ(r.U32(), 0u) << "a read after an error must not consume input";
    EXPECT_EQ(r.Text(100), "");
    // The later reads must not replace the message, or the real cause would be lost.
    EXPECT_EQ(r.Error(), first);
}

TEST(NetReaderTest, LengthsAreCheckedBeforeAnythingIsTaken) {
    NetWriter w;
    w.U32(1u << 30);  // claims a gigabyte
    NetReader r(w.Data());
    // No bytes follow the length, so the input is too short as well; expecting the cap in the
    // error proves that the cap is checked first.
    EXPECT_TRUE(r.Bytes(wire::kMaxFramePayload).empty());
    EXPECT_NE(r.Error().find("over its cap"), std::string::npos) << r.Error();

    NetWriter w2;
    // All four bytes are present, so it is the value that must be refused, not the length.
    w2.F32(std::numeric_limits<float>::quiet_NaN());
    NetReader r2(w2.Data());
    r2.F32();
    EXPECT_TRUE(r2.Failed()) << "a NaN must not reach the physics";
}

TEST(NetMessages, EveryMessageSurvivesARoundTrip) {
    SpawnMsg s;
    s.netId = 42;
    s.templateName = "Token";
    s.flags = kFlagOwned | kFlagLocalPlayer;
    s.position = {1, 2, 3};
    // Not of unit length (its squares add up to 0.5), so the comparison below also fails if the
    // codec normalises rotations.
    s.rotation = {0, 0.5f, 0, 0.5f};
    s.state = {1, 2, 3};
    const Result<AnyMessage> spawn = MessageCodec::Decode(MessageCodec::Encode(s));
    ASSERT_TRUE(spawn) << spawn.Error();
    // get_if points into this variable, so back is valid until out is given the decoded command
    // further down.
    AnyMessage out = spawn.Value();
    auto* back = std::get_if<SpawnMsg>(&out);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->netId, 42u);
    EXPECT_EQ(back->templateName, "Token");
    EXPECT_EQ(back->flags, s.flags);
    EXPECT_EQ(back->position, s.position);
    EXPECT_EQ(back->rotation, s.rotation);
    EXPECT_EQ(back->state, s.state);

    CommandMsg c;
    c.netId = 9;
    c.behaviour = 3;
    // Four different bytes with the top bit set, so a wrong byte order or a lost high byte would
    // show.
    c.callHash = 0xdeadbeef;
    c.args = {9, 9};
    const Result<AnyMessage> command = MessageCodec::Decode(MessageCodec::Encode(c));
    ASSERT_TRUE(command) << command.Error();
    out = command.Value();
    ASSERT_TRUE(std::holds_alternative<CommandMsg>(out));
    EXPECT_EQ(std::get<CommandMsg>(out).callHash, 0xdeadbeefu);
    EXPECT_EQ(std::get<CommandMsg>(out).args, c.args);
}

TEST(NetMessages, MalformedPayloadsAreRefusedWithAReason) {
    // A valid message to spoil: the truncated row differs from it by the last byte alone.
    auto spawn = [] {
        SpawnMsg s;
        s.netId = 1;
        s.templateName = "T";
        return MessageCodec::Encode(s);
    };
    struct Row {
        const char* name;
        std::vector<std::uint8_t> payload;
        const char* reason;
    };
    std::vector<Row> rows;
    rows.push_back({"empty", {}, "empty"});
    rows.push_back({"unknown id", {200}, "unknown message id 200"});
    {
        auto p = MessageCodec::Encode(ReadyMsg{});
        p.push_back(0);
        rows.push_back({"trailing byte", p, "after the last field"});
    }
    {
        auto p = spawn();
        p.resize(p.size() - 1);
        rows.push_back({"truncated", p, "input ends"});
    }
    {
        DespawnMsg d;  // net id 0 is outside 1..max
        // The encoder writes the bad value without complaint, so range checking is the work of
        // Decode, which is where bytes from a peer arrive.
        rows.push_back({"net id 0", MessageCodec::Encode(d), "outside"});
    }
    {
        OwnerMsg o;
        o.netId = 1;
        o.flags = 4;
        rows.push_back({"flags out of range", MessageCodec::Encode(o), "outside"});
    }
    {
        SceneChangeMsg m;
        rows.push_back({"empty scene path", MessageCodec::Encode(m), "empty scene path"});
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Result<AnyMessage> out = MessageCodec::Decode(row.payload);
        EXPECT_FALSE(out);
        EXPECT_NE(out.Error().find(row.reason), std::string::npos) << out.Error();
        // The value can be read even after a failure, and must then hold no message, not a
        // half-filled one.
        EXPECT_TRUE(std::holds_alternative<std::monostate>(out.Value()));
    }
}

TEST(NetNumbers, NumberingRulesOfTheRooms) {
    // Two-player room: client 1 leaves, the counter goes back, the next client is 1 again.
    ConnectionNumbers two;
    EXPECT_EQ(two.Allocate(), 1);
    // Closing has to come with the reset: a number still open is skipped, as the last case of the
    // next test shows.
    two.Closed(1);
    two.ResetCounter();
    EXPECT_EQ(two.Allocate(), 1);

    // Four-player room: 2 and 3 leave in that order, the next two get 2 then 3.
    ConnectionNumbers four;
    for (int want : {1, 2, 3}) EXPECT_EQ(four.Allocate(), want);
    four.Closed(2);
    four.QueueForReuse(2);
    four.Closed(3);
    four.QueueForReuse(3);
    EXPECT_EQ(four.Allocate(), 2);
    EXPECT_EQ(four.Allocate(), 3);
    // The counter stood at 3 before the two reuses, and they did not move it.
    EXPECT_EQ(four.Allocate(), 4) << "an empty queue falls back to the counter";
}

TEST(NetNumbers, RefusedNewcomersDoNotPushNumbersPastTheRoom) {
    // Two-player room, full: a third peer is refused; then the client leaves.
    ConnectionNumbers n;
    EXPECT_EQ(n.Allocate(), 1);
    int refused = n.Allocate();
    EXPECT_EQ(refused, 2);
    n.Closed(refused);
    // Gives back a number whose connection did not come to anything, so that 2 doesn't stay used
    // up.
    n.ReleaseUnused(refused);
    n.Closed(1);
    n.ResetCounter();
    EXPECT_EQ(n.Allocate(), 1);

    // Four-player room: a reused number whose holder fails its handshake is offered again.
    ConnectionNumbers q;
    for (int i = 0; i < 3; ++i) q.Allocate();
    q.Closed(2);
    q.QueueForReuse(2);
    int again = q.Allocate();
    EXPECT_EQ(again, 2);
    q.Closed(again);
    q.ReleaseUnused(again);
    // Had 2 not gone back on offer, the counter would give 4 here, since 1 to 3 were handed out at
    // the start.
    EXPECT_EQ(q.Allocate(), 2);

    // A number still held is never handed out twice, whatever was reported.
    ConnectionNumbers held;
    held.Allocate();  // 1, still open
    held.ResetCounter();
    // The counter starts again at 1, finds it still held and moves on to 2.
    EXPECT_EQ(held.Allocate(), 2);
}

TEST(NetBudget, HonestStreamPassesAFloodDoesNot) {
    // A striking client: 20 bodies x 12 bytes per 0.02 s step, sent as one batch per step.
    TrafficBudget honest;
    for (int step = 0; step < 500; ++step) {
        // 272 bytes a step at 50 steps a second is 13,600 bytes a second, kept up for 10 seconds,
        // so an allowance that drains slowly would run out here too.
        const Status spent = honest.Spend(step * 0.02, 20 * 12 + 32);
        ASSERT_TRUE(spent) << spent.Error();
    }

    TrafficBudget flood;
    std::string why;
    // Time stands still, so no allowance can come back, and the messages are tiny (80,000 bytes at
    // the very most) so that their number and not their size trips the limit. The loop ends at the
    // first error text.
    for (int i = 0; i < 10000 && why.empty(); ++i) why = flood.Spend(0.0, 8).Error();
    EXPECT_NE(why.find("messages"), std::string::npos) << why;
}

}  // namespace
