// The networked striker, turn set-up and pieces between a host and a client over loopback: a
// strike or a time-out acts only where the striker is owned, the owner's 45-second countdown is
// reported to the host, and only the host judges the pieces.
#include <gtest/gtest.h>

#include "platform/net/NetRig.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/RectTransform.h"
#include "shot/DiskMove.h"
#include "shot/Pieces.h"
#include "shot/PlayerSetup.h"
#include "shot/Power.h"
#include "shot/Reda.h"
#include "support/ClassEventTestAccess.h"

using namespace nettest;

namespace {

constexpr char kAssembly[] = "TestHandAssembly";
constexpr char kPiece[] = "TestPiece";
constexpr char kQueen[] = "TestQueen";

// The strike's end, raised by the test where the body transforms would raise it.
struct StrikeEnd {
    ClassEvent<StrikeEnd> signal;
};

GameObject* BuildAssembly(App& app) {
    GameObject* root = app.CreateObject(kAssembly);
    root->AddComponent<NetworkIdentity>();
    auto* rb = root->AddComponent<Rigidbody>();
    rb->mass = 0.015f;
    rb->SetInitialKinematic(true);
    root->AddComponent<CylinderCollider>()->radius = 0.02f;
    auto* striker = root->AddComponent<DiskMove>();
    striker->disk = rb;
    // The turn's controls: off until the turn starts where the assembly is owned.
    GameObject* controls = app.CreateObject("Controls");
    controls->transform().SetParent(&root->transform(), false);
    auto* panel = controls->AddComponent<RectTransform>();
    controls->SetActive(false);
    root->AddComponent<PlayerSetup>()->componentsToEnable = {Handle<Component>(panel)};
    return root;
}

template <class P>
GameObject* BuildPiece(App& app, const char* name) {
    GameObject* o = app.CreateObject(name);
    o->AddComponent<NetworkIdentity>();
    auto* piece = o->AddComponent<P>();
    piece->listensTo.push_back(
        [](App& a, std::function<void()> answer) { return a.Statics<StrikeEnd>().signal.Subscribe(answer); });
    return o;
}

void Register(Peer& p) {
    p.app().TemplatesRegistry().Register(kAssembly, [](App& app) { return BuildAssembly(app); });
    p.app().TemplatesRegistry().Register(kPiece, [](App& app) { return BuildPiece<Pieces>(app, kPiece); });
    p.app().TemplatesRegistry().Register(kQueen, [](App& app) { return BuildPiece<Reda>(app, kQueen); });
    for (const char* name : {kAssembly, kPiece, kQueen}) p.client().RegisterTemplate(name);
}

struct Match {
    Rig rig;
    Peer& host = rig.Host();
    Peer& client = rig.Join();
    Match() {
        Register(host);
        Register(client);
    }
    NetworkConnection& ClientConnection() { return *host.server().Connection(1); }
    GameObject* OnClient(std::uint32_t netId) { return client.client().FindObject(netId); }
    // Spawned on the host, owned by `owner`, once the client holds its copy.
    GameObject* Spawn(const char* name, NetworkConnection* owner, Vec3 at = {}, Vec3 euler = {},
                      void (*beforeSpawn)(GameObject&) = nullptr) {
        GameObject* o = host.server().Instantiate(name, at, Quat::Euler(euler));
        if (beforeSpawn) beforeSpawn(*o);
        EXPECT_TRUE(host.server().Spawn(o, owner));
        const std::uint32_t id = o->GetComponent<NetworkIdentity>()->netId();
        EXPECT_TRUE(rig.Until([&] { return OnClient(id) != nullptr; }));
        return o;
    }
};

struct Counts {
    int hits = 0, timeEnds = 0, timerEnds = 0;
    SubscriptionSet subs;
    explicit Counts(App& app) {
        subs += DiskMove::S(app).OnHit.Subscribe([this] { ++hits; });
        subs += DiskMove::S(app).OnTimeEnds.Subscribe([this] { ++timeEnds; });
        subs += PlayerSetup::S(app).OnTimerEnds.Subscribe([this] { ++timerEnds; });
    }
};

}  // namespace

TEST(NetStriker, AReleaseStrikesOnlyTheOwnersCopy) {
    Match m;
    Counts onHost(m.host.app()), onClient(m.client.app());
    GameObject* hostCopy = m.Spawn(kAssembly, &m.ClientConnection());
    GameObject* clientCopy = m.OnClient(hostCopy->GetComponent<NetworkIdentity>()->netId());
    ASSERT_TRUE(m.rig.Until([&] { return clientCopy->GetComponent<DiskMove>()->isOwned(); }));

    // A release on the phone that does not own the striker leaves its copy frozen.
    ClassEventTestAccess::Raise(Power::S(m.host.app()).EventLocalHit, {0, 0, 21});
    m.rig.Frames(3);
    EXPECT_FALSE(hostCopy->GetComponent<DiskMove>()->alreadyHit);
    EXPECT_TRUE(hostCopy->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_EQ(onHost.hits, 0);

    ClassEventTestAccess::Raise(Power::S(m.client.app()).EventLocalHit, {0, 0, 21});
    m.rig.Frames(3);
    auto* striker = clientCopy->GetComponent<DiskMove>();
    EXPECT_TRUE(striker->alreadyHit);
    EXPECT_FALSE(clientCopy->GetComponent<Rigidbody>()->isKinematic());
    // 21 x 12 newtons for one physics step on 15 grams, nothing in the way.
    EXPECT_NEAR(clientCopy->GetComponent<Rigidbody>()->velocity().z, 21 * 12 * kFixedStep / 0.015f, 0.5f)
        << "pushed along the release, times the multiplier";
    EXPECT_EQ(hostCopy->GetComponent<Rigidbody>()->velocity().z, 0.0f);
    EXPECT_EQ(onClient.hits, 1);
    EXPECT_EQ(onHost.hits, 0) << "the strike event stays on the striking phone";
    EXPECT_TRUE(hostCopy->GetComponent<Rigidbody>()->isKinematic());

    // A second release in the same turn does not push again.
    ClassEventTestAccess::Raise(Power::S(m.client.app()).EventLocalHit, {0, 0, 21});
    EXPECT_EQ(onClient.hits, 1);
}

TEST(NetStriker, TheOwnersCountdownRunsOutAfter45SecondsAndTheHostHearsIt) {
    Match m;
    Counts onHost(m.host.app()), onClient(m.client.app());
    GameObject* hostCopy = m.Spawn(kAssembly, &m.ClientConnection());
    const float started = m.client.app().time.time;
    // The count runs on game time; bounded at a minute of frames.
    ASSERT_TRUE(m.rig.Until([&] { return onClient.timerEnds > 0; }, static_cast<int>(60 / kFixedStep)));
    const float elapsed = m.client.app().time.time - started;
    EXPECT_NEAR(elapsed, PlayerSetup::kTurnSeconds, 0.1f);
    ASSERT_TRUE(m.rig.Until([&] { return onHost.timeEnds > 0; }));
    m.rig.Frames(10);
    EXPECT_EQ(onClient.timerEnds, 1);
    EXPECT_EQ(onHost.timeEnds, 1) << "the time-out reaches the host once";
    EXPECT_EQ(onHost.timerEnds, 0) << "the host does not count a turn it does not own";
    EXPECT_EQ(onClient.timeEnds, 0);

    // No strike for the rest of the turn.
    GameObject* clientCopy = m.OnClient(hostCopy->GetComponent<NetworkIdentity>()->netId());
    ClassEventTestAccess::Raise(Power::S(m.client.app()).EventLocalHit, {0, 0, 21});
    EXPECT_EQ(onClient.hits, 0);
    EXPECT_TRUE(clientCopy->GetComponent<Rigidbody>()->isKinematic());
}

TEST(NetStriker, AStrikeBeforeTheEndStopsTheCountSilently) {
    Match m;
    Counts onHost(m.host.app()), onClient(m.client.app());
    m.Spawn(kAssembly, &m.ClientConnection());
    m.rig.Frames(static_cast<int>(30 / kFixedStep));
    ClassEventTestAccess::Raise(Power::S(m.client.app()).EventLocalHit, {0, 0, 21});
    m.rig.Frames(static_cast<int>(20 / kFixedStep));
    EXPECT_EQ(onClient.hits, 1);
    EXPECT_EQ(onClient.timerEnds, 0);
    EXPECT_EQ(onHost.timeEnds, 0);
}

// Neither a hand that only shows a seat while the match loads nor a turn the match's end cut
// short may show a clock or controls, or run out.
TEST(NetStriker, NoClockOrControlsOnAnOpeningHandOrAfterTheMatchsEnd) {
    struct Case {
        const char* name;
        bool opening;
        bool endMatch;
        bool controlsBeforeEnd;
    };
    for (const Case& c : {Case{"opening hand", true, false, false}, Case{"match ended mid-turn", false, true, true}}) {
        SCOPED_TRACE(c.name);
        Match m;
        Counts onHost(m.host.app()), onClient(m.client.app());
        auto opening = [](GameObject& o) { o.GetComponent<PlayerSetup>()->openingHand = true; };
        GameObject* hostCopy = m.Spawn(kAssembly, &m.ClientConnection(), {}, {}, c.opening ? +opening : nullptr);
        GameObject* clientCopy = m.OnClient(hostCopy->GetComponent<NetworkIdentity>()->netId());
        auto* setup = clientCopy->GetComponent<PlayerSetup>();
        ASSERT_TRUE(m.rig.Until([&] { return setup->isOwned(); }));
        m.rig.Frames(static_cast<int>(2 / kFixedStep));
        GameObject& controls = clientCopy->transform().Find("Controls")->gameObject();
        EXPECT_EQ(controls.activeSelf(), c.controlsBeforeEnd);
        if (c.endMatch) setup->EndTurn();
        m.rig.Frames(static_cast<int>((PlayerSetup::kTurnSeconds + 2) / kFixedStep));
        EXPECT_FALSE(controls.activeSelf());
        EXPECT_EQ(onClient.timerEnds, 0);
        EXPECT_EQ(onHost.timeEnds, 0);
    }
}

TEST(NetPieces, OnlyTheHostJudgesAndItsVerdictReachesTheClient) {
    Match m;
    GameObject* pocketed = m.Spawn(kPiece, nullptr, {0.1f, -0.2f, 0});
    GameObject* upright = m.Spawn(kPiece, nullptr, {0.05f, 0, 0});
    GameObject* toppledQueen = m.Spawn(kQueen, nullptr, {0, 0, 0}, {0, 0, 0});
    const std::uint32_t pocketedId = pocketed->GetComponent<NetworkIdentity>()->netId();
    const std::uint32_t uprightId = upright->GetComponent<NetworkIdentity>()->netId();
    const std::uint32_t queenId = toppledQueen->GetComponent<NetworkIdentity>()->netId();

    std::vector<GameObject*> fell, queenDisplaced;
    int inPlay = 0, clientReports = 0;
    SubscriptionSet subs;
    subs += Pieces::S(m.host.app()).EventFall.Subscribe([&](GameObject* o) { fell.push_back(o); });
    subs += Pieces::S(m.host.app()).FinishTurn.Subscribe([&] { ++inPlay; });
    subs += Reda::S(m.host.app()).RespawnDisplacedPieces.Subscribe([&](GameObject* o) { queenDisplaced.push_back(o); });
    subs += Pieces::S(m.client.app()).EventFall.Subscribe([&](GameObject*) { ++clientReports; });
    subs += Pieces::S(m.client.app()).FinishTurn.Subscribe([&] { ++clientReports; });

    // The strike's end on a phone that is no host judges nothing there.
    ClassEventTestAccess::Raise(m.client.app().Statics<StrikeEnd>().signal);
    m.rig.Frames(3);
    EXPECT_EQ(clientReports, 0);
    EXPECT_NE(m.OnClient(pocketedId), nullptr);
    EXPECT_TRUE(m.client.log().Contains("judged on the host only"));

    ClassEventTestAccess::Raise(m.host.app().Statics<StrikeEnd>().signal);
    EXPECT_EQ(fell, (std::vector<GameObject*>{pocketed}));
    EXPECT_EQ(inPlay, 1);
    EXPECT_EQ(queenDisplaced, (std::vector<GameObject*>{toppledQueen}));
    ASSERT_TRUE(m.rig.Until([&] { return m.OnClient(pocketedId) == nullptr && m.OnClient(queenId) == nullptr; }))
        << "a piece the host takes off the board leaves every phone";
    EXPECT_NE(m.OnClient(uprightId), nullptr);
    EXPECT_EQ(clientReports, 0);
}

TEST(NetPieces, TheHostHandsEachPieceToTheStrikingPhone) {
    Match m;
    GameObject* hostCopy = m.Spawn(kPiece, nullptr);
    GameObject* clientCopy = m.OnClient(hostCopy->GetComponent<NetworkIdentity>()->netId());
    clientCopy->GetComponent<Pieces>()->GiveTo(nullptr);
    EXPECT_TRUE(m.client.log().Contains("was not handed over"));

    hostCopy->GetComponent<Pieces>()->GiveTo(&m.ClientConnection());
    EXPECT_TRUE(m.rig.Until([&] { return clientCopy->GetComponent<Pieces>()->isOwned(); }));
    EXPECT_FALSE(hostCopy->GetComponent<Pieces>()->isOwned());
}
