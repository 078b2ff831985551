// The striker's contact volumes travelling from the striking peer to the others, and which relay
// is a peer's current one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LobbyRig.h"
#include "netplay/VolumeNetwork.h"
#include "platform/core/Templates.h"
#include "platform/net/NetworkIdentity.h"

using namespace lobbytest;

namespace {

constexpr char kRelay[] = "TestVolumeRelay";

// Sets templateName itself, since the second test calls this directly instead of instantiating
// through a registry.
GameObject* BuildRelay(App& app) {
    GameObject* o = app.CreateObject(kRelay);
    o->AddComponent<NetworkIdentity>()->templateName = kRelay;
    o->AddComponent<VolumeNetwork>();
    return o;
}

// Gives nullptr until the spawn has reached that peer, so a wait can poll it before reading
// isOwned.
VolumeNetwork* RelayOn(Peer& p) {
    auto relays = p.app().FindObjectsOfType<VolumeNetwork>();
    return relays.empty() ? nullptr : relays.front();
}

}  // namespace

TEST(VolumeNetwork, VolumesReachTheOtherPeersInOrderAndOutOfRangeOnesAreDropped) {
    Rig rig;
    Peer& host = rig.Host(2);
    Peer& ann = rig.Join("Ann");
    // Both sides must know the template before the spawn: the host instantiates it and Ann's
    // client builds its own copy from the name.
    for (Peer* p : {&host, &ann}) {
        p->app().TemplatesRegistry().Register(kRelay, BuildRelay);
        p->client().RegisterTemplate(kRelay);
    }
    // Ann strikes: the relay is hers.
    GameObject* relay = host.server().Instantiate(kRelay);
    ASSERT_NE(relay, nullptr);
    host.server().Spawn(relay, host.server().Connection(1));
    ASSERT_TRUE(rig.Until([&] { return RelayOn(ann) && RelayOn(ann)->isOwned(); }));
    VolumeNetwork* sender = RelayOn(ann);
    VolumeNetwork* watcher = RelayOn(host);
    EXPECT_FLOAT_EQ(watcher->GetVolume(), VolumeNetwork::kUnheardVolume) << "nothing has arrived yet";

    sender->SetVolume(0.7f);
    sender->SetVolume(std::numeric_limits<float>::quiet_NaN());  // never sent
    sender->SetVolume(50.0f);                                   // refused by the host
    sender->SetVolume(0.3f);
    rig.Frames(40);
    // Each read takes the oldest waiting volume, so the order of these calls matters. Four were
    // set but only 0.7 and 0.3 arrive, and the third read finds nothing left and gives
    // kUnheardVolume again.
    EXPECT_FLOAT_EQ(watcher->GetVolume(), 0.7f);
    EXPECT_FLOAT_EQ(watcher->GetVolume(), 0.3f);
    EXPECT_FLOAT_EQ(watcher->GetVolume(), VolumeNetwork::kUnheardVolume);
    EXPECT_FLOAT_EQ(sender->GetVolume(), VolumeNetwork::kUnheardVolume) << "the striker's own peer played them itself";
}

TEST(VolumeNetwork, TheNextTurnsRelayTakesOverInTheFrameTheLastOneIsDestroyed) {
    TestApp t;
    GameObject* first = BuildRelay(t.app());
    t.Step();
    EXPECT_EQ(VolumeNetwork::volumeNetworkInstance(t.app()), first->GetComponent<VolumeNetwork>());
    GameObject* early = BuildRelay(t.app());
    t.Step();
    EXPECT_EQ(VolumeNetwork::volumeNetworkInstance(t.app()), first->GetComponent<VolumeNetwork>())
        << "a second relay does not take over while the first is current";
    // Clears the spare relay away, so that the handover below is between first and next alone.
    t->Destroy(early);
    t.Step();

    // One turn ends and the next begins in the same frame: the destroy waits for the frame's end.
    t->Destroy(first);
    GameObject* next = BuildRelay(t.app());
    // Checked before any step: first still exists here and is only marked for destruction, so the
    // lookup has to pass over it already. The check after the step shows that first's actual
    // removal does not clear its successor.
    EXPECT_EQ(VolumeNetwork::volumeNetworkInstance(t.app()), next->GetComponent<VolumeNetwork>());
    t.Step();
    EXPECT_EQ(VolumeNetwork::volumeNetworkInstance(t.app()), next->GetComponent<VolumeNetwork>());
}
