// Peers that fall silent, as a stopped process or a cut cable would: the others are told within
// the silence time-out as for a closed connection, a short cut heals with nothing but a pause,
// and a host that never answers is given up on. Each row is one silence; a silent peer is one the
// rig stops stepping, so it neither reads nor sends.
#include <gtest/gtest.h>

#include <cstdio>

#include "NetRig.h"
#include "RawPeer.h"

using namespace nettest;

namespace {

struct Room {
    Rig rig;
    Peer* host = nullptr;
    Peer* a = nullptr;
    Peer* b = nullptr;
    Room() {
        host = &rig.Host(4, Numbering::Queue);
        a = &rig.Join();
        b = &rig.Join();
    }
};

struct SilenceCase {
    const char* name;
    // Plays the row; returns how long the others waited before they were told (-1: never).
    std::function<double(Room&)> act;
    bool told;  // whether anyone is to be told at all
};

TEST(NetSilence, ASilentPeerIsLostAfterTenSecondsAndAShortCutHeals) {
    const std::vector<SilenceCase> cases = {
        {"a client stops", [](Room& r) {
             r.a->frozen = true;
             const double waited = SecondsUntil(r.rig, *r.host, [&] {
                 return r.host->manager->serverDisconnects == std::vector<int>{1};
             }, 15);
             EXPECT_TRUE(r.host->log().Contains("heard nothing from it for 10 s"));
             EXPECT_TRUE(r.b->client().connected()) << "the others stay";
             EXPECT_EQ(r.host->ConnectionIds(), (std::vector<int>{0, 2}));
             return waited;
         }, true},
        {"the host stops", [](Room& r) {
             r.host->frozen = true;
             const double waited = SecondsUntil(r.rig, *r.a, [&] {
                 return r.a->manager->clientDisconnects == 1 && r.b->manager->clientDisconnects == 1;
             }, 15);
             EXPECT_EQ(r.a->client().LastDisconnectReason(), "heard nothing from the host for 10 s");
             EXPECT_FALSE(r.a->client().active());
             return waited;
         }, true},
        {"a client cut for 5 s", [](Room& r) {
             r.a->frozen = true;
             r.rig.Frames(static_cast<int>(5.0 / kFixedStep));
             r.a->frozen = false;
             return SecondsUntil(r.rig, *r.host, [&] { return !r.host->manager->serverDisconnects.empty(); }, 20);
         }, false},
        {"the host cut for 5 s", [](Room& r) {
             r.host->frozen = true;
             r.rig.Frames(static_cast<int>(5.0 / kFixedStep));
             r.host->frozen = false;
             return SecondsUntil(r.rig, *r.a, [&] {
                 return r.a->manager->clientDisconnects + r.b->manager->clientDisconnects > 0;
             }, 20);
         }, false},
        {"nobody says anything for 30 s", [](Room& r) {
             return SecondsUntil(r.rig, *r.host, [&] {
                 return !r.host->manager->serverDisconnects.empty() || r.a->manager->clientDisconnects > 0;
             }, 30);
         }, false},
    };
    for (const SilenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Room room;
        const double waited = c.act(room);
        if (c.told) {
            std::printf("[ figures  ] %s: the others were told after %.2f s\n", c.name, waited);
            // Ten seconds after it was last heard, which is at most one keepalive period ago.
            EXPECT_GT(waited, 10.0 - 2.0 - 0.1);
            EXPECT_LT(waited, 10.5);
        } else {
            EXPECT_LT(waited, 0) << "somebody was told of a silence that healed, after " << waited << " s";
            EXPECT_EQ(room.host->ConnectionIds(), (std::vector<int>{0, 1, 2}));
            EXPECT_TRUE(room.a->client().connected() && room.b->client().connected());
        }
    }
}

TEST(NetSilence, AHostThatNeverWelcomesIsGivenUpOnAsAWrongAddress) {
    // It takes the socket and says nothing, as a stopped host's kernel would.
    FakeHost silent({});
    Rig rig;
    rig.extraPolls.push_back([&] { silent.Poll(); });
    Peer& c = rig.Add();
    int wrong = 0;
    auto sub = c.client().Transport().wrongAddress.Subscribe([&] { ++wrong; });
    c.manager->StartClient("127.0.0.1", silent.Port());
    const double waited = SecondsUntil(rig, c, [&] { return c.manager->clientDisconnects == 1; }, 15);
    std::printf("[ figures  ] a silent host at connect: given up after %.2f s\n", waited);
    EXPECT_GT(waited, 9.9);
    EXPECT_LT(waited, 10.5);
    EXPECT_TRUE(silent.sent) << "the socket was taken";
    EXPECT_EQ(wrong, 1);
    EXPECT_EQ(c.manager->clientConnects, 0);
    EXPECT_EQ(c.client().LastDisconnectReason(), "no welcome from the host within 10 s");
}

}  // namespace
