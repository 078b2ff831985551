// Peers that break the rules, played from a raw socket: each is dropped with one log line naming
// it, and the host and its players go on; a real client still joins afterwards.
#include <gtest/gtest.h>

#include "NetRig.h"
#include "RawPeer.h"
#include "platform/net/NetHash.h"
#include "support/RefusedCalls.h"

#include <algorithm>
#include <cstdio>

using namespace nettest;

namespace {

struct Case {
    const char* name;
    // Bytes the peer sends; `host` and `victim` (another player's net id) are there to aim with.
    std::function<void(RawPeer&, Peer& host, std::uint32_t victim)> act;
    std::string logged;  // in the host's one line about it
    std::string told = {};  // the goodbye the peer gets, in words about what it did (empty: not checked)
};

TEST(NetHostile, RuleBreakersAreDroppedAndTheHostGoesOn) {
    auto handshake = [](RawPeer& raw) { raw.Send(HelloMsg{}); };
    const std::vector<Case> cases = {
        {"garbage", [](RawPeer& raw, Peer&, std::uint32_t) { raw.SendBytes({3, 0, 0, 0, 0xde, 0xad, 0xbe}); },
         "unknown message id 222"},
        {"oversized frame",
         [](RawPeer& raw, Peer&, std::uint32_t) {
             std::vector<std::uint8_t> big(wire::kMaxFramePayload + 5, 0);
             std::uint32_t n = wire::kMaxFramePayload + 1;
             for (int i = 0; i < 4; ++i) big[i] = static_cast<std::uint8_t>(n >> (8 * i));
             raw.SendBytes(big);
         },
         "over the cap of 65536"},
        {"wrong version",
         [](RawPeer& raw, Peer&, std::uint32_t) {
             HelloMsg h;
             h.version = 99;
             raw.Send(h);
         },
         "protocol version 99, this host speaks "},
        {"not our protocol",
         [](RawPeer& raw, Peer&, std::uint32_t) {
             raw.SendBytes({'G', 'E', 'T', ' ', '/', ' ', 'H', 'T', 'T', 'P'});
         },
         "frame of"},
        {"command on another player's object",
         [&](RawPeer& raw, Peer&, std::uint32_t victim) {
             handshake(raw);
             CommandMsg c;
             c.netId = victim;
             c.callHash = NetHash("CmdAdd");
             NetWriter w;
             w.I32(1000);
             c.args = w.Take();
             raw.Send(c);
         },
         "Command CmdAdd on object", "it gave an order for another player's piece or player"},
        {"client call sent to the host",
         [&](RawPeer& raw, Peer&, std::uint32_t victim) {
             handshake(raw);
             RpcMsg m;
             m.netId = victim;
             m.callHash = NetHash("RpcSay");
             NetWriter w;
             w.Text("spoof");
             m.args = w.Take();
             raw.Send(m);
         },
         "RPC RpcSay called on server.", "it sent a call that only the host sends"},
        {"flood of messages",
         [&](RawPeer& raw, Peer&, std::uint32_t) {
             handshake(raw);
             std::vector<std::uint8_t> many;
             const auto ready = MessageCodec::Encode(ReadyMsg{});
             for (int i = 0; i < 6000; ++i) {
                 auto one = raw.framer.Frame(ready);
                 many.insert(many.end(), one.begin(), one.end());
             }
             raw.SendBytes(many);
         },
         "traffic over budget: more than 4000 messages"},
        {"flood of bytes",
         [&](RawPeer& raw, Peer&, std::uint32_t) {
             handshake(raw);
             CommandMsg c;  // for an object that does not exist: dropped quietly, but counted
             c.netId = 999999;
             c.args.assign(60000, 7);
             const auto payload = MessageCodec::Encode(c);
             std::vector<std::uint8_t> lots;
             for (int i = 0; i < 24; ++i) {
                 auto frame = raw.framer.Frame(payload);
                 lots.insert(lots.end(), frame.begin(), frame.end());
             }
             raw.SendBytes(lots);
         },
         "traffic over budget: more than 1048576 bytes"},
        {"plain frame after the handshake",
         [&](RawPeer& raw, Peer&, std::uint32_t) {
             handshake(raw);
             raw.SendBytes(FrameAssembler::Frame(MessageCodec::Encode(ReadyMsg{})));
         },
         "no deflate data"},
        {"deflate stream ended",
         [&](RawPeer& raw, Peer&, std::uint32_t) {
             handshake(raw);
             // A whole zlib stream, its end included, where only flushed pieces of one may come.
             const std::uint8_t ready[] = {1, 0, 0, 0, 4};
             std::vector<std::uint8_t> whole(64);
             uLongf n = whole.size();
             compress(whole.data(), &n, ready, sizeof ready);
             whole.resize(n);
             raw.SendBytes(FrameAssembler::Frame(whole));
         },
         "an ended deflate stream"},
        {"zip bomb",
         [&](RawPeer& raw, Peer&, std::uint32_t) {
             handshake(raw);
             // 16 MiB of one byte deflate to a few KiB, well inside a frame.
             CommandMsg c;
             c.netId = 999999;
             c.args.assign(16 * 1024 * 1024, 7);
             raw.SendFrame(MessageCodec::Encode(c));
         },
         "inflates to over the cap of 65540"},
        {"deflated against another dictionary",
         [&](RawPeer& raw, Peer&, std::uint32_t) {
             raw.framer = WireFramer({'n', 'o', 't', ' ', 'o', 'u', 'r', 's'});
             handshake(raw);
             raw.Send(ReadyMsg{});
         },
         "another preset dictionary"},
    };

    Rig rig;
    Peer& host = rig.Host();
    Peer& player = rig.Join();
    std::uint32_t victim = player.LocalPlayer()->netId();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.log().Clear();
        auto raw = std::make_unique<RawPeer>(rig.port);
        ASSERT_TRUE(raw->connected);
        rig.extraPolls.push_back([&] { raw->Poll(); });
        c.act(*raw, host, victim);
        ASSERT_TRUE(rig.Until([&] { return raw->closedByPeer; })) << "the host never dropped it";
        rig.extraPolls.pop_back();
        std::size_t lines = 0;
        for (const LogLine& l : host.log().Lines())
            if (l.level >= spdlog::level::err) {
                ++lines;
                EXPECT_NE(l.text.find(c.logged), std::string::npos) << l.text;
                EXPECT_NE(l.text.find("127.0.0.1:"), std::string::npos) << "names the peer: " << l.text;
            }
        EXPECT_EQ(lines, 1u) << "one line per dropped peer";
        if (!c.told.empty()) {
            auto said = raw->Received();
            auto* bye = said.empty() ? nullptr : std::get_if<ByeMsg>(&said.back());
            ASSERT_NE(bye, nullptr) << "it was told nothing";
            EXPECT_EQ(bye->reason, c.told);
        }
        EXPECT_EQ(host.server().Find(victim)->gameObject().GetComponent<Token>()->added, 0);
        EXPECT_TRUE(player.client().connected());
        EXPECT_TRUE(host.server().active());
    }
    // After all that a real client still joins, with a number inside the room.
    Peer& late = rig.Join();
    EXPECT_TRUE(late.client().connected());
    EXPECT_EQ(host.ConnectionIds(), (std::vector<int>{0, 1, 2})) << "dropped peers gave their numbers back";
}

TEST(NetHostile, ACommandReachingAClientIsRefused) {
    // A host that misbehaves: welcomes our client, shows it a token, then sends it a command.
    SpawnMsg s;
    s.netId = 5;
    s.templateName = "Token";
    NetWriter state;
    state.U8(1);
    state.U64(0);
    s.state = state.Take();
    CommandMsg cmd;
    cmd.netId = 5;
    cmd.callHash = NetHash("CmdAdd");
    NetWriter args;
    args.I32(1);
    cmd.args = args.Take();
    // The order matters: the spawn comes before the command, so object 5 exists when the command
    // for it arrives.
    FakeHost fake({MessageCodec::Encode(WelcomeMsg{}), MessageCodec::Encode(s), MessageCodec::Encode(cmd)});
    Rig rig;
    rig.extraPolls.push_back([&] { fake.Poll(); });
    // Join would not do here: it connects to rig.port, which is still 0 because this rig has no
    // host.
    Peer& c = rig.Add();
    c.manager->StartClient("127.0.0.1", fake.Port());
    ASSERT_TRUE(rig.Until([&] { return c.log().Contains("Command CmdAdd called on client."); }));
    // Shows that the command had a real target, so it was refused for where it ran and not for
    // want of an object.
    ASSERT_NE(c.TokenOf(5), nullptr);
    EXPECT_EQ(c.TokenOf(5)->added, 0);
}

// Calls whose arguments lie past what the call declares, from a raw peer on its own player and
// from a host to its client: each is refused by the receiver's dispatch with one line, before
// the handler runs, and the connection stays.
TEST(NetHostile, CallsPastTheirLimitsAreRefusedWithOneLineAndTheConnectionStays) {
    Rig rig;
    Peer& host = rig.Host();
    Peer& player = rig.Join();
    RawPeer raw(rig.port);
    ASSERT_TRUE(raw.connected);
    rig.extraPolls.push_back([&] { raw.Poll(); });
    raw.Send(HelloMsg{});
    raw.Send(ReadyMsg{});
    raw.Send(AddPlayerMsg{});
    std::uint32_t own = 0;
    ASSERT_TRUE(rig.Until([&] {
        for (const AnyMessage& m : raw.Received())
            if (auto* spawn = std::get_if<SpawnMsg>(&m); spawn && (spawn->flags & kFlagLocalPlayer)) own = spawn->netId;
        return own != 0;
    })) << "the raw peer never got its player";
    auto addFromRaw = [&](std::int32_t n) {
        CommandMsg c;
        c.netId = own;
        c.callHash = NetHash("CmdAdd");
        NetWriter w;
        w.I32(n);
        c.args = w.Take();
        raw.Send(c);
    };
    Token* hostsToken = host.LocalPlayer();
    NetworkConnection* toPlayer = host.server().Connection(1);  // the first to join
    ASSERT_NE(toPlayer, nullptr);

    const std::vector<RefusedCall<Peer>> rows = {
        {"an addend above its range", [&] { addFromRaw(5000); }, &host, "argument 1 is 5000, outside -1000 to 1000"},
        {"an addend below its range", [&] { addFromRaw(-1001); }, &host, "argument 1 is -1001, outside -1000 to 1000"},
        {"a saying longer than a saying may be",
         [&] { hostsToken->RpcSay(std::string(Token::kLongestSaying + 1, 'x')); }, &player,
         "Refused RPC RpcSay on object"},
        {"a ping past its range", [&] { hostsToken->TargetPing(*toPlayer, 1001); }, &player,
         "argument 1 is 1001, outside 0 to 1000"},
    };
    ExpectEachRefusedOnce(rig, rows, [&] {
        EXPECT_FALSE(raw.closedByPeer);
        EXPECT_TRUE(player.client().connected());
    });
    EXPECT_EQ(host.server().FindObject(own)->GetComponent<Token>()->added, 0);
    EXPECT_TRUE(player.TokenOf(hostsToken->netId())->said.empty());
    EXPECT_TRUE(player.TokenOf(hostsToken->netId())->pings.empty());
    // The same calls within their limits still run.
    addFromRaw(1000);
    ASSERT_TRUE(rig.Until([&] { return host.server().FindObject(own)->GetComponent<Token>()->added == 1000; }));
    rig.extraPolls.pop_back();
}

}  // namespace

namespace {

// Sockets that hold on without joining: idle ones (connected, silent), a squatter (a hello and
// nothing more) and a hello followed at once by a half-close. None may give a real joiner a
// number outside the room or keep it out for long; each row is one such peer.
struct HoldCase {
    const char* name;
    int room;
    Numbering numbering;
    std::function<void(Rig&, Peer& host)> act;
    std::vector<int> numbers;  // the host's connections at the end
};

// An idle socket, accepted by the host before this returns.
std::unique_ptr<RawPeer> Idle(Rig& rig) {
    auto raw = std::make_unique<RawPeer>(rig.port);
    EXPECT_TRUE(raw->connected);
    rig.Frames(3);
    return raw;
}

void Leave(Rig& rig, Peer& host, Peer& client) {
    std::size_t before = host.manager->serverDisconnects.size();
    client.manager->StopClient();
    ASSERT_TRUE(rig.Until([&] { return host.manager->serverDisconnects.size() > before; }));
}

TEST(NetHostile, SocketsThatNeverJoinHoldNoPlayersNumber) {
    const std::vector<HoldCase> cases = {
        {"idle sockets before the first join", 4, Numbering::Queue,
         [](Rig& rig, Peer&) {
             std::vector<std::unique_ptr<RawPeer>> idle;
             for (int i = 0; i < 3; ++i) idle.push_back(Idle(rig));
             for (int i = 0; i < 3; ++i) rig.Join();
         },
         {0, 1, 2, 3}},
        {"idle sockets between joins", 4, Numbering::Queue,
         [](Rig& rig, Peer&) {
             std::vector<std::unique_ptr<RawPeer>> idle;
             for (int i = 0; i < 3; ++i) {
                 idle.push_back(Idle(rig));
                 idle.push_back(Idle(rig));
                 rig.Join();
             }
         },
         {0, 1, 2, 3}},
        {"an idle socket before each join of a two-player room, the joiner reconnecting", 2, Numbering::ResetCounter,
         [](Rig& rig, Peer& host) {
             auto first = Idle(rig);
             Peer& a = rig.Join();
             Leave(rig, host, a);
             auto second = Idle(rig);
             rig.Join();
         },
         {0, 1}},
        {"idle sockets past the handshake time are closed and say nothing", 2, Numbering::ResetCounter,
         [](Rig& rig, Peer& host) {
             std::vector<std::unique_ptr<RawPeer>> idle;
             for (int i = 0; i < 5; ++i) idle.push_back(Idle(rig));
             for (auto& raw : idle) rig.extraPolls.push_back([r = raw.get()] { r->Poll(); });
             const double waited = SecondsUntil(rig, host, [&] {
                 return std::all_of(idle.begin(), idle.end(), [](auto& r) { return r->closedByPeer; });
             }, 8);
             rig.extraPolls.clear();
             EXPECT_GT(waited, 4.5);
             EXPECT_LT(waited, 6.0);
             for (const LogLine& l : host.log().Lines()) EXPECT_LT(l.level, spdlog::level::warn) << l.text;
             EXPECT_TRUE(host.log().Contains("connection(s) that never said hello"));
             rig.Join();
         },
         {0, 1}},
        {"more idle sockets than the host holds at once", 2, Numbering::ResetCounter,
         [](Rig& rig, Peer& host) {
             host.server().Transport().maxPeers = 8;
             std::vector<std::unique_ptr<RawPeer>> idle;
             for (int i = 0; i < 20; ++i) idle.push_back(Idle(rig));
             // The oldest make room for the newest, the joiner among them.
             rig.Join();
             std::size_t closed = 0;
             for (auto& raw : idle) {
                 raw->Poll();
                 closed += raw->closedByPeer;
             }
             EXPECT_GE(closed, 13u);
             EXPECT_TRUE(host.log().Contains("over the cap of 8 held at once"));
         },
         {0, 1}},
        {"a squatter: a hello, then keepalives and nothing more", 2, Numbering::ResetCounter,
         [](Rig& rig, Peer& host) {
             RawPeer squatter(rig.port);
             Squat(rig, squatter);
             ASSERT_TRUE(rig.Until([&] { return !squatter.Received().empty(); }));
             ASSERT_TRUE(std::holds_alternative<WelcomeMsg>(squatter.Received()[0]));
             const double held = SecondsUntil(rig, host, [&] { return squatter.closedByPeer; }, 15);
             rig.extraPolls.clear();
             std::printf("[ figures  ] a squatter held its place %.2f s\n", held);
             EXPECT_GT(held, 9.5);
             EXPECT_LT(held, 11.0);
             // Kept alive meanwhile, then told.
             auto said = squatter.Received();
             ASSERT_GE(said.size(), 2u);
             EXPECT_TRUE(std::holds_alternative<KeepaliveMsg>(said[1]));
             auto* bye = std::get_if<ByeMsg>(&said.back());
             ASSERT_NE(bye, nullptr);
             EXPECT_EQ(bye->reason, "it took no place in the room after its hello");
             EXPECT_TRUE(host.log().Contains("took no place in the room within 10 s of its hello"));
             rig.Join();
         },
         {0, 1}},
        {"a hello followed at once by a half-close", 2, Numbering::ResetCounter,
         [](Rig& rig, Peer& host) {
             RawPeer raw(rig.port);
             rig.extraPolls.push_back([&] { raw.Poll(); });
             raw.Send(HelloMsg{});
             raw.HalfCloseAfterWrites();
             ASSERT_TRUE(rig.Until([&] { return raw.closedByPeer; }));
             rig.extraPolls.clear();
             auto said = raw.Received();
             ASSERT_FALSE(said.empty());
             EXPECT_TRUE(std::holds_alternative<WelcomeMsg>(said[0])) << "its hello was answered";
             ASSERT_TRUE(rig.Until([&] { return host.ConnectionIds().size() == 1; }));
             rig.Join();
         },
         {0, 1}},
    };
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        Peer& host = rig.Host(c.room, c.numbering);
        c.act(rig, host);
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_EQ(host.ConnectionIds(), c.numbers);
        for (NetworkConnection* conn : host.server().Connections())
            EXPECT_NE(conn->playerObject(), nullptr) << "every joiner got its player: " << conn->Describe();
    }
}

}  // namespace
