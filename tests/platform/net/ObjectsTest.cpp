// Networked objects between a host and two clients: calls, synchronised values, spawn and
// despawn, ownership and player objects.
#include <gtest/gtest.h>

#include "NetRig.h"
#include "platform/net/TrafficCount.h"

using namespace nettest;

namespace {

struct Room {
    Rig rig;
    Peer& host = rig.Host();
    Peer& a = rig.Join();
    Peer& b = rig.Join();
    NetworkConnection& Conn(int id) { return *host.server().Connection(id); }
    // A token spawned on the host, seen by both clients.
    Token* SpawnToken(NetworkConnection* owner = nullptr) {
        GameObject* o = host.server().Instantiate("Token");
        EXPECT_TRUE(host.server().Spawn(o, owner));
        Token* t = o->GetComponent<Token>();
        EXPECT_TRUE(rig.Until([&] { return a.TokenOf(t->netId()) && b.TokenOf(t->netId()); }));
        return t;
    }
};

TEST(NetCalls, CommandsRunOnTheHostOnlyFromTheOwner) {
    Room r;
    Token* aPlayer = r.a.LocalPlayer();
    aPlayer->CmdAdd(5);
    ASSERT_TRUE(r.rig.Until([&] { return r.host.TokenOf(aPlayer->netId())->added == 5; }));
    EXPECT_EQ(aPlayer->added, 0) << "a command runs on the host, not on the sender";

    // b holds a copy of a's player but does not own it: the command never leaves b.
    Token* aOnB = r.b.TokenOf(aPlayer->netId());
    aOnB->CmdAdd(100);
    r.rig.Frames(20);
    EXPECT_EQ(r.host.TokenOf(aPlayer->netId())->added, 5);
    EXPECT_TRUE(r.b.log().Contains("Command CmdAdd was not sent: this peer does not own"));
    EXPECT_TRUE(r.b.client().connected());

    // The host's own client commands through connection 0 like anybody else.
    r.host.LocalPlayer()->CmdAdd(2);
    ASSERT_TRUE(r.rig.Until([&] { return r.host.LocalPlayer()->added == 2; }));
}

TEST(NetCalls, ClientCallsReachEveryClientAndTargetCallsOnlyOne) {
    Room r;
    Token* t = r.SpawnToken(&r.Conn(1));
    t->RpcSay("hello");
    t->TargetPing(r.Conn(2), 7);
    t->TargetPing(3);  // to the owner, connection 1
    ASSERT_TRUE(r.rig.Until([&] {
        return r.b.TokenOf(t->netId())->pings.size() == 1 && r.a.TokenOf(t->netId())->pings.size() == 1 &&
               r.a.TokenOf(t->netId())->said.size() == 1;
    }));
    r.rig.Frames(5);
    EXPECT_EQ(t->said, (std::vector<std::string>{"hello"})) << "the host's own client gets client calls too";
    EXPECT_EQ(r.b.TokenOf(t->netId())->said, (std::vector<std::string>{"hello"}));
    EXPECT_EQ(r.b.TokenOf(t->netId())->pings, (std::vector<std::int32_t>{7}));
    EXPECT_EQ(r.a.TokenOf(t->netId())->pings, (std::vector<std::int32_t>{3}));
    EXPECT_TRUE(t->pings.empty());

    // A client call on a client is a server-only operation: a warning, nothing sent.
    r.a.TokenOf(t->netId())->RpcSay("from a client");
    r.rig.Frames(5);
    EXPECT_TRUE(r.a.log().Contains("RPC RpcSay was not sent: no server is active"));
    EXPECT_EQ(r.b.TokenOf(t->netId())->said.size(), 1u);
}

TEST(NetCalls, ObjectReferencesArriveAsTheReceiversOwnCopies) {
    Room r;
    Token* t = r.SpawnToken(&r.Conn(1));
    GameObject* hostPlayerOnHost = &r.host.LocalPlayer()->gameObject();
    std::uint32_t hostPlayerId = r.host.LocalPlayer()->netId();
    t->RpcRef(hostPlayerOnHost);
    t->RpcRef(nullptr);
    ASSERT_TRUE(r.rig.Until([&] { return r.b.TokenOf(t->netId())->refs.size() == 2; }));
    EXPECT_EQ(r.b.TokenOf(t->netId())->refs[0], r.b.client().FindObject(hostPlayerId));
    EXPECT_NE(r.b.TokenOf(t->netId())->refs[0], nullptr);
    EXPECT_EQ(r.b.TokenOf(t->netId())->refs[1], nullptr);

    // And the other way: a command naming an object resolves on the host.
    r.a.TokenOf(t->netId())->CmdPoint(r.a.client().FindObject(hostPlayerId));
    ASSERT_TRUE(r.rig.Until([&] { return t->pointed != nullptr; }));
    EXPECT_EQ(t->pointed, hostPlayerOnHost);
}

TEST(NetSync, ChangesTravelWithHooksOnChangeOnly) {
    Room r;
    Token* t = r.SpawnToken();
    Token* onA = r.a.TokenOf(t->netId());
    t->score = 3;
    EXPECT_EQ(t->scoreHooks, (std::vector<std::pair<int, int>>{{0, 3}})) << "the host sees the hook when it sets";
    t->label = "x";
    ASSERT_TRUE(r.rig.Until([&] { return onA->label.Value() == "x"; }));
    EXPECT_EQ(onA->score.Value(), 3);
    EXPECT_EQ(onA->scoreHooks, (std::vector<std::pair<int, int>>{{0, 3}}));
    EXPECT_EQ(onA->labelHooks, (std::vector<std::string>{"x"}));
    EXPECT_EQ(t->scoreHooks.size(), 1u) << "the host's hook runs once, not again when its client hears of it";

    // Setting the same value is no change: nothing travels, no hook anywhere.
    t->score = 3;
    t->flag = true;  // only this bit changes
    ASSERT_TRUE(r.rig.Until([&] { return onA->flag.Value(); }));
    r.rig.Frames(3);
    EXPECT_EQ(onA->scoreHooks.size(), 1u);
    EXPECT_EQ(t->scoreHooks.size(), 1u);

    // A client cannot set a synchronised value of a spawned object.
    onA->score = 99;
    EXPECT_EQ(onA->score.Value(), 3);
    EXPECT_TRUE(r.a.log().Contains("only the host sets them"));
}

TEST(NetSync, ASpawnCarriesTheCurrentValues) {
    Room r;
    GameObject* o = r.host.server().Instantiate("Token");
    Token* t = o->GetComponent<Token>();
    t->score = 8;  // set before spawning: no hook, it is not networked yet
    t->label = "early";
    EXPECT_TRUE(t->scoreHooks.empty());
    ASSERT_TRUE(r.host.server().Spawn(o));
    t->score = 9;  // and a change in the same frame as the spawn
    ASSERT_TRUE(r.rig.Until([&] { return r.b.TokenOf(t->netId()) && r.b.TokenOf(t->netId())->score.Value() == 9; }));
    Token* onB = r.b.TokenOf(t->netId());
    EXPECT_EQ(onB->label.Value(), "early");
    // The client built it with the template's defaults, took the spawn's values with hooks, then
    // the change made after the spawn.
    EXPECT_EQ(onB->scoreHooks, (std::vector<std::pair<int, int>>{{0, 8}, {8, 9}}));
    EXPECT_EQ(onB->labelHooks, (std::vector<std::string>{"early"}));
    EXPECT_EQ(onB->startClient, 1);
}

TEST(NetSpawn, DespawnDestroysOnEveryClient) {
    Room r;
    Token* t = r.SpawnToken();
    std::uint32_t id = t->netId();
    r.host.server().Destroy(&t->gameObject());
    ASSERT_TRUE(r.rig.Until([&] { return !r.a.TokenOf(id) && !r.b.TokenOf(id); }));
    r.rig.Frames(2);
    EXPECT_EQ(r.a.app().FindObjectsOfType<Token>().size(), 3u) << "only the three players remain";
    EXPECT_EQ(r.host.server().Find(id), nullptr);
}

TEST(NetSpawn, UnknownTemplatesAreRefusedByTheClient) {
    Room r;
    r.b.client().ClearTemplates();
    r.b.client().RegisterTemplate("Player");
    GameObject* o = r.host.server().Instantiate("Token");
    r.host.server().Spawn(o);
    std::uint32_t id = o->GetComponent<NetworkIdentity>()->netId();
    ASSERT_TRUE(r.rig.Until([&] { return r.a.TokenOf(id) != nullptr; }));
    r.rig.Frames(5);
    EXPECT_EQ(r.b.TokenOf(id), nullptr);
    EXPECT_TRUE(r.b.log().Contains("Spawn of 'Token' (net id " + std::to_string(id) + ") ignored"));
    EXPECT_TRUE(r.b.client().connected());
}

TEST(NetOwnership, TransferCallsBackOnThePeersConcerned) {
    Room r;
    Token* t = r.SpawnToken(&r.Conn(1));
    Token* onA = r.a.TokenOf(t->netId());
    Token* onB = r.b.TokenOf(t->netId());
    ASSERT_TRUE(onA->isOwned());
    EXPECT_EQ(onA->startAuth, 1);

    t->netIdentity()->RemoveClientAuthority();
    t->netIdentity()->AssignClientAuthority(r.Conn(2));
    ASSERT_TRUE(r.rig.Until([&] { return onB->isOwned() && !onA->isOwned(); }));
    EXPECT_EQ(onA->stopAuth, 1);
    EXPECT_EQ(onB->startAuth, 1);
    EXPECT_EQ(t->startAuth + t->stopAuth, 0) << "the host's client was never concerned";
    EXPECT_EQ(t->netIdentity()->connectionToClient(), &r.Conn(2));

    // The new owner's commands count; the old owner's no longer leave its peer.
    onB->CmdAdd(1);
    onA->CmdAdd(10);
    ASSERT_TRUE(r.rig.Until([&] { return t->added == 1; }));
    r.rig.Frames(5);
    EXPECT_EQ(t->added, 1);

    // A command already on its way when the object changes hands is dropped; its sender, the
    // previous owner, stays.
    onB->CmdAdd(100);
    t->netIdentity()->AssignClientAuthority(r.Conn(1));
    r.rig.Frames(20);
    EXPECT_EQ(t->added, 1);
    EXPECT_TRUE(r.host.log().Contains("which no longer owns it, dropped"));
    EXPECT_TRUE(r.b.client().connected());
    ASSERT_TRUE(r.rig.Until([&] { return onA->isOwned(); }));

    // Taking it to the host's own connection.
    t->netIdentity()->AssignClientAuthority(r.Conn(0));
    ASSERT_TRUE(r.rig.Until([&] { return t->isOwned() && !onA->isOwned(); }));
    EXPECT_EQ(t->startAuth, 1);

    // On a client, ownership is not its business.
    onA->netIdentity()->AssignClientAuthority(r.Conn(1));
    EXPECT_TRUE(r.a.log().Contains("AssignClientAuthority on 'Token' called where no server is active"));
}

TEST(NetOwnership, ObjectsOfALeavingConnectionGoUnlessTakenBack) {
    Room r;
    Token* kept = r.SpawnToken(&r.Conn(2));
    Token* lost = r.SpawnToken(&r.Conn(2));
    std::uint32_t keptId = kept->netId(), lostId = lost->netId(), bPlayer = r.b.LocalPlayer()->netId();
    kept->netIdentity()->AssignClientAuthority(r.Conn(0));
    r.b.manager->StopClient();
    ASSERT_TRUE(r.rig.Until([&] { return r.a.TokenOf(lostId) == nullptr && r.a.TokenOf(bPlayer) == nullptr; }));
    EXPECT_NE(r.host.server().Find(keptId), nullptr);
    EXPECT_NE(r.a.TokenOf(keptId), nullptr);
}

TEST(NetPlayers, ReplacedPlayerLosesItsOwner) {
    Room r;
    NetworkConnection& conn = r.Conn(1);
    Token* oldOnA = r.a.LocalPlayer();
    GameObject* oldOnHost = conn.playerObject();
    GameObject* next = r.host.server().Instantiate("Player");
    ASSERT_TRUE(r.host.server().ReplacePlayerForConnection(conn, next));
    std::uint32_t nextId = next->GetComponent<NetworkIdentity>()->netId();
    ASSERT_TRUE(r.rig.Until([&] { return r.a.LocalPlayer() && r.a.LocalPlayer()->netId() == nextId; }));
    EXPECT_EQ(conn.playerObject(), next);
    EXPECT_EQ(oldOnHost->GetComponent<NetworkIdentity>()->connectionToClient(), nullptr);
    EXPECT_FALSE(oldOnA->isOwned());
    EXPECT_FALSE(oldOnA->isLocalPlayer());
    EXPECT_EQ(oldOnA->stopAuth, 1);
    EXPECT_EQ(r.a.LocalPlayer()->startLocal, 1);
    EXPECT_EQ(r.a.LocalPlayer()->startAuth, 1);
    EXPECT_FALSE(r.host.server().AddPlayerForConnection(conn, r.host.server().Instantiate("Player")))
        << "a connection has one player; adding a second is refused";
}

// The transports count what went through their sockets: the host's count is its clients' counts
// mirrored, the host's own client is not on the wire, and a peer that left stays counted.
TEST(NetTraffic, EachEndCountsWhatTheOtherMoved) {
    Room r;
    auto balanced = [&] {
        const TrafficCount& host = r.host.server().Transport().Traffic();
        const TrafficCount& a = r.a.client().Transport().Traffic();
        const TrafficCount& b = r.b.client().Transport().Traffic();
        return host.bytesSent == a.bytesReceived + b.bytesReceived && host.bytesReceived == a.bytesSent + b.bytesSent;
    };
    auto mirrored = [&](const char* when) {
        SCOPED_TRACE(when);
        // What one end has sent may still be on its way on a loaded machine.
        EXPECT_TRUE(r.rig.Until(balanced)) << "the counts never came to agree";
        const TrafficCount& host = r.host.server().Transport().Traffic();
        const TrafficCount& a = r.a.client().Transport().Traffic();
        const TrafficCount& b = r.b.client().Transport().Traffic();
        EXPECT_EQ(host.bytesSent, a.bytesReceived + b.bytesReceived);
        EXPECT_EQ(host.bytesReceived, a.bytesSent + b.bytesSent);
        EXPECT_EQ(host.framesSent, a.framesReceived + b.framesReceived);
        EXPECT_EQ(host.framesReceived, a.framesSent + b.framesSent);
        EXPECT_GT(a.bytesSent, 0u);
        EXPECT_GT(b.bytesReceived, 0u);
    };
    Token* t = r.SpawnToken();
    r.rig.Frames(10);
    mirrored("joined");

    const std::uint64_t before = r.host.server().Transport().Traffic().bytesSent;
    // Printable noise: deflate packs it by a fifth at best, so the copies still show in the count.
    std::string text(2000, ' ');
    std::uint32_t seed = 12345;
    for (char& c : text) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(' ' + (seed >> 24) % 95);
    }
    t->RpcSay(text);
    ASSERT_TRUE(r.rig.Until([&] { return r.b.TokenOf(t->netId())->said.size() == 1; }));
    r.rig.Frames(5);
    const std::uint64_t sent = r.host.server().Transport().Traffic().bytesSent - before;
    EXPECT_GE(sent, 2 * text.size() * 3 / 4) << "one copy to each remote client";
    EXPECT_LT(sent, 2 * text.size() + 2 * 64) << "only framing on top, and nothing for the host's own client";
    mirrored("after a call");

    const TrafficCount leaving = r.a.client().Transport().Traffic();
    r.a.manager->StopClient();
    ASSERT_TRUE(r.rig.Until([&] { return r.host.manager->serverDisconnects.size() == 1; }));
    r.rig.Frames(5);
    EXPECT_GE(r.a.client().Transport().Traffic().bytesSent, leaving.bytesSent);
    mirrored("after a client left");
}

}  // namespace
