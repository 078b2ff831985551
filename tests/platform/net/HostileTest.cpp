// Peers that break the rules, played from a raw socket: each is dropped with one log line naming
// it, and the host and its players go on; a real client still joins afterwards.
#include <gtest/gtest.h>

#include "NetRig.h"
#include "RawPeer.h"
#include "platform/net/NetHash.h"

using namespace nettest;

namespace {

struct Case {
    const char* name;
    // Bytes the peer sends; `host` and `victim` (another player's net id) are there to aim with.
    std::function<void(RawPeer&, Peer& host, std::uint32_t victim)> act;
    std::string logged;  // in the host's one line about it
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
             h.version = wire::kProtocolVersion + 1;
             raw.Send(h);
         },
         "protocol version " + std::to_string(wire::kProtocolVersion + 1) + ", this host speaks " +
             std::to_string(wire::kProtocolVersion)},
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
         "Command CmdAdd on object"},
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
         "RPC RpcSay called on server."},
        {"flood of messages",
         [&](RawPeer& raw, Peer&, std::uint32_t) {
             handshake(raw);
             std::vector<std::uint8_t> many;
             auto one = FrameAssembler::Frame(MessageCodec::Encode(ReadyMsg{}));
             for (int i = 0; i < 6000; ++i) many.insert(many.end(), one.begin(), one.end());
             raw.SendBytes(many);
         },
         "traffic over budget: more than 4000 messages"},
        {"flood of bytes",
         [&](RawPeer& raw, Peer&, std::uint32_t) {
             handshake(raw);
             CommandMsg c;  // for an object that does not exist: dropped quietly, but counted
             c.netId = 999999;
             c.args.assign(60000, 7);
             auto frame = FrameAssembler::Frame(MessageCodec::Encode(c));
             std::vector<std::uint8_t> lots;
             for (int i = 0; i < 24; ++i) lots.insert(lots.end(), frame.begin(), frame.end());
             raw.SendBytes(lots);
         },
         "traffic over budget: more than 1048576 bytes"},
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
    FakeHost fake({MessageCodec::Encode(WelcomeMsg{}), MessageCodec::Encode(s), MessageCodec::Encode(cmd)});
    Rig rig;
    rig.extraPolls.push_back([&] { fake.Poll(); });
    Peer& c = rig.Add();
    c.manager->StartClient("127.0.0.1", fake.Port());
    ASSERT_TRUE(rig.Until([&] { return c.log().Contains("Command CmdAdd called on client."); }));
    ASSERT_NE(c.TokenOf(5), nullptr);
    EXPECT_EQ(c.TokenOf(5)->added, 0);
}

}  // namespace
