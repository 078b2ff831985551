// Host and clients over loopback: numbering, refusals, wrong addresses, versions, stopping.
#include <gtest/gtest.h>

#include <algorithm>

#include "NetRig.h"
#include "RawPeer.h"
#include "support/FreePort.h"

using namespace nettest;

namespace {

// Waits for the host's disconnect list to grow past its size on entry, so a disconnect recorded
// earlier, such as a refusal, can't satisfy the wait. A failed ASSERT here ends this helper alone;
// the calling test runs on.
void Leave(Rig& rig, Peer& host, Peer& client) {
    std::size_t before = host.manager->serverDisconnects.size();
    client.manager->StopClient();
    ASSERT_TRUE(rig.Until([&] { return host.manager->serverDisconnects.size() > before; }));
}

TEST(NetSession, HostIsConnectionZeroAndClientsCountUp) {
    Rig rig;
    Peer& host = rig.Host();
    Peer& a = rig.Join();
    Peer& b = rig.Join();
    // The lists are compared whole, so a repeated or misplaced report fails just as a missing one
    // does.
    EXPECT_EQ(host.ConnectionIds(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(host.manager->serverConnects, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(host.manager->addPlayers, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(a.manager->clientConnects, 1);
    // Each peer holds every player; only its own is its local player.
    EXPECT_TRUE(rig.Until([&] { return b.client().Find(a.LocalPlayer()->netId()) != nullptr; }));
    EXPECT_TRUE(a.LocalPlayer()->isLocalPlayer());
    EXPECT_TRUE(host.LocalPlayer()->isServer());
    EXPECT_TRUE(host.LocalPlayer()->isClient());
    // Looked up on b by the net id from a's own player: the id is shared between peers, while the
    // object and its ownership flags are b's own.
    Token* aOnB = b.TokenOf(a.LocalPlayer()->netId());
    ASSERT_NE(aOnB, nullptr);
    EXPECT_FALSE(aOnB->isLocalPlayer());
    EXPECT_FALSE(aOnB->isOwned());
    EXPECT_EQ(a.LocalPlayer()->startLocal, 1);
    EXPECT_EQ(a.LocalPlayer()->startAuth, 1);
}

TEST(NetSession, NumbersFollowTheRoomRules) {
    {
        SCOPED_TRACE("two-player room: counter back to 0");
        Rig rig;
        Peer& host = rig.Host(2, Numbering::ResetCounter);
        Peer& a = rig.Join();
        // Client 1 leaves before the next join, so that join must get 1 again and not 2.
        Leave(rig, host, a);
        rig.Join();
        EXPECT_EQ(host.ConnectionIds(), (std::vector<int>{0, 1}));
    }
    {
        SCOPED_TRACE("four-player room: freed numbers are reused oldest first");
        Rig rig;
        Peer& host = rig.Host(4, Numbering::Queue);
        rig.Join();
        Peer& b = rig.Join();
        Peer& c = rig.Join();
        // b holds 2 and c holds 3, so they are freed in that order. The ids are checked after each
        // join, because after both joins the set is 0 to 3 whichever number was reused first;
        // taking the newest first would show here as 0, 1, 3.
        Leave(rig, host, b);
        Leave(rig, host, c);
        rig.Join();
        EXPECT_EQ(host.ConnectionIds(), (std::vector<int>{0, 1, 2}));
        rig.Join();
        EXPECT_EQ(host.ConnectionIds(), (std::vector<int>{0, 1, 2, 3}));
    }
}

TEST(NetSession, RefusedConnectionsAreReportedAndKeepNumbersInTheRoom) {
    Rig rig;
    Peer& host = rig.Host(2, Numbering::ResetCounter);
    // Installed before the first join, so a passes through the same check and is let in; returning
    // true refuses the connection.
    host.manager->refuse = [&](NetworkConnection&) {
        return static_cast<int>(host.server().Connections().size()) > host.manager->maxConnections;
    };
    Peer& a = rig.Join();
    // A third peer in a two-player room is refused at once, and told so.
    Peer& late = rig.Add();
    // Started by hand and awaited by its disconnect, since this peer is not going to get as far as
    // joining.
    late.manager->StartClient("127.0.0.1", rig.port);
    ASSERT_TRUE(rig.Until([&] { return late.manager->clientDisconnects == 1; }));
    EXPECT_EQ(late.manager->clientConnects, 0) << "a refused client never joins";
    EXPECT_FALSE(late.client().active());
    EXPECT_EQ(late.client().LastDisconnectReason(), "closed by the host");
    EXPECT_EQ(host.manager->serverDisconnects, (std::vector<int>{2})) << "the refusal is reported with its number";
    // The refused number did not push the counter: after client 1 leaves, the next is 1 again.
    Leave(rig, host, a);
    rig.Join();
    // The refused peer used up 2, yet that number was given back; had the counter moved on for
    // good, the ids would read 0, 3.
    EXPECT_EQ(host.ConnectionIds(), (std::vector<int>{0, 1}));
}

TEST(NetSession, WrongAddressIsRaisedBeforeTheDisconnect) {
    ClosedPort closed;
    const std::uint16_t closedPort = closed.Port();
    Rig rig;
    Peer& c = rig.Add();
    std::vector<std::string> order;
    // Each call records how many disconnects had been reported by then, so the text itself proves
    // the order: a count of 0 means the event came first. A second raise would add a second entry
    // and fail the comparison.
    auto sub = c.client().Transport().wrongAddress.Subscribe([&] {
        order.push_back("wrong address (disconnects so far: " + std::to_string(c.manager->clientDisconnects) + ")");
    });
    c.manager->StartClient("127.0.0.1", closedPort);
    ASSERT_TRUE(rig.Until([&] { return c.manager->clientDisconnects == 1; }));
    EXPECT_EQ(order, (std::vector<std::string>{"wrong address (disconnects so far: 0)"}));
    EXPECT_EQ(c.manager->clientConnects, 0);
    EXPECT_FALSE(c.client().active());
}

TEST(NetSession, VersionMismatchIsRefusedInWordsBothWays) {
    {
        SCOPED_TRACE("an older client at our host");
        Rig rig;
        Peer& host = rig.Host();
        RawPeer raw(rig.port);
        // The raw peer is not one of the rig's own, so it has to be polled along with the frames;
        // otherwise it would not notice the host closing and the wait below would run out.
        rig.extraPolls.push_back([&] { raw.Poll(); });
        HelloMsg hello;
        // Has to differ from wire::kProtocolVersion for this row to test anything.
        hello.version = 99;
        raw.Send(hello);
        ASSERT_TRUE(rig.Until([&] { return raw.closedByPeer; }));
        auto got = raw.Received();
        // Exactly one message: the goodbye comes alone, with no welcome before it.
        ASSERT_EQ(got.size(), 1u);
        auto* bye = std::get_if<ByeMsg>(&got[0]);
        ASSERT_NE(bye, nullptr);
        const std::string ours = std::to_string(wire::kProtocolVersion);
        EXPECT_NE(bye->reason.find("protocol version " + ours), std::string::npos) << bye->reason;
        EXPECT_TRUE(host.log().Contains("protocol version 99, this host speaks " + ours));
    }
    {
        SCOPED_TRACE("our client at a host of another version");
        WelcomeMsg w;
        w.version = 7;
        // The fake host answers with this one prepared welcome, whose version is the thing the
        // client must object to.
        FakeHost fake({MessageCodec::Encode(w)});
        Rig rig;
        rig.extraPolls.push_back([&] { fake.Poll(); });
        Peer& c = rig.Add();
        c.manager->StartClient("127.0.0.1", fake.Port());
        ASSERT_TRUE(rig.Until([&] { return c.manager->clientDisconnects == 1; }));
        // Shows that the welcome went out, so the disconnect is an answer to it and not a
        // connection that failed earlier.
        EXPECT_TRUE(fake.sent);
        EXPECT_EQ(c.manager->clientConnects, 0);
        EXPECT_TRUE(c.log().Contains("the host speaks protocol version 7, this game " +
                                     std::to_string(wire::kProtocolVersion)));
    }
}

TEST(NetSession, StoppingTheHostTellsEveryClient) {
    Rig rig;
    Peer& host = rig.Host();
    Peer& a = rig.Join();
    Token* aPlayer = a.LocalPlayer();
    // Without a player to begin with, the checks for its absence at the end would prove nothing.
    ASSERT_NE(aPlayer, nullptr);
    host.manager->StopHost();
    // No frame runs between StopHost and these checks, so the host's side has to be finished when
    // the call returns; the client learns of it over the socket and has to be waited for.
    EXPECT_EQ(host.manager->stopServer, 1);
    EXPECT_EQ(host.manager->stopClient, 1);
    EXPECT_EQ(host.manager->serverDisconnects, (std::vector<int>{0})) << "the host's own connection closes first";
    ASSERT_TRUE(rig.Until([&] { return a.manager->clientDisconnects == 1; }));
    EXPECT_EQ(a.client().LastDisconnectReason(), "the host stopped");
    EXPECT_EQ(a.manager->stopClient, 1);
    // Gives the client two more frames to clear its objects, so they need not be gone in the very
    // frame that reports the disconnect.
    rig.Frames(2);
    EXPECT_EQ(a.client().LocalPlayer(), nullptr);
    EXPECT_TRUE(a.app().FindObjectsOfType<Token>().empty()) << "a stopped client keeps no networked copies";
}

}  // namespace
