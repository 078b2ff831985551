// Over loopback: a body the client owns, moved by the client's physics, replayed on the host.
#include <gtest/gtest.h>

#include "BodySyncRig.h"

using namespace bodysync;

namespace {

// The distance from `p` to the nearest point the owner's body passed through.
float OffTrack(Vec3 p, const std::vector<Vec3>& track) {
    float best = 1e9f;
    for (Vec3 q : track) best = std::min(best, Distance(p, q));
    return best;
}

}  // namespace

TEST(BodyReplay, TheHostReplaysTheClientsStrikerAndEndsTheStrikeAtItsLastSample) {
    Match m;
    const auto spawned1 = m.Spawn<DiskNetworkTransform>("Striker");
    DiskNetworkTransform* onHost = spawned1.first;
    DiskNetworkTransform* onClient = spawned1.second;
    ASSERT_TRUE(onClient);
    const Vec3 start = onHost->transform().position();
    m.Strike({{onClient, {0.3f, 0, 0.2f}}});

    std::vector<Vec3> track{start};
    float worst = 0;
    bool hostMoved = false;
    ASSERT_TRUE(m.rig.Until(
        [&] {
            track.push_back(onClient->transform().position());
            const Vec3 h = onHost->transform().position();
            if (Distance(h, start) > 1e-6f) hostMoved = true;
            worst = std::max(worst, OffTrack(h, track));
            if (track.size() == 150) Match::Halt(onClient);
            return m.hitEnds > 0;
        },
        1200));
    EXPECT_TRUE(hostMoved) << "the host never replayed the striker";
    EXPECT_GT(Distance(onClient->transform().position(), start), 0.05f) << "the client's physics did not move it";
    EXPECT_LT(worst, 1e-5f) << "the host showed the striker where the client's never was";
    EXPECT_EQ(onHost->transform().position(), onClient->currentPosition)
        << "the strike ended elsewhere than the owner's last sample";
    EXPECT_EQ(m.hitEnds, 1);
    EXPECT_EQ(m.falls, 0);
}

TEST(BodyReplay, AnUntouchedPieceWaitsThenSettlesAtItsLastPositionWhenTheStrikeEnds) {
    Match m;
    DiskNetworkTransform* strikerThere = m.Spawn<DiskNetworkTransform>("Striker").second;
    const auto spawned3 = m.Spawn<PiecesNetworkTransform>("Piece");
    PiecesNetworkTransform* piece = spawned3.first;
    PiecesNetworkTransform* pieceThere = spawned3.second;
    ASSERT_TRUE(strikerThere && pieceThere);
    // Arm the touches (as the turn's reset does) so only the missing touch holds the replay.
    piece->ClearQueue();
    m.rig.Frames(80);
    const Vec3 pieceStart = piece->transform().position();
    m.Strike({{strikerThere, {0.3f, 0, 0}}, {pieceThere, {0, 0, -0.3f}}});

    bool movedBeforeEnd = false;
    int frames = 0;
    ASSERT_TRUE(m.rig.Until(
        [&] {
            if (++frames == 150) Match::Halt(pieceThere);
            if (m.hitEnds == 0 && Distance(piece->transform().position(), pieceStart) > 1e-6f) movedBeforeEnd = true;
            return m.hitEnds > 0;
        },
        1200));
    EXPECT_FALSE(movedBeforeEnd) << "nothing touched the piece on the host, yet its replay ran";
    ASSERT_TRUE(piece->LastReceived());
    EXPECT_GT(Distance(*piece->LastReceived(), pieceStart), 0.05f);
    EXPECT_EQ(piece->transform().position(), *piece->LastReceived());
    EXPECT_EQ(piece->transform().position(), pieceThere->currentPosition);
    EXPECT_EQ(piece->WaitingCount(), 0u) << "settling leaves no stale record to replay later";
}

TEST(BodyReplay, AResetEndsAReplayStillWaitingForATouch) {
    Match m;
    m.Spawn<DiskNetworkTransform>("Striker");
    const auto spawned4 = m.Spawn<PiecesNetworkTransform>("Piece");
    PiecesNetworkTransform* piece = spawned4.first;
    PiecesNetworkTransform* pieceThere = spawned4.second;
    m.Strike({{pieceThere, {0, 0, -0.3f}}});
    ASSERT_TRUE(m.rig.Until([&] { return !piece->executed; }, 600)) << "no record reached the host's piece";

    piece->ClearQueue();
    ASSERT_TRUE(m.rig.Until([&] { return piece->executed; }, 200))
        << "the new turn's records would queue behind last turn's waiting record";
    const Vec3 at = piece->transform().position();
    m.rig.Frames(80);
    EXPECT_TRUE(piece->collisionWait) << "touches count again a second after the reset";
    EXPECT_EQ(piece->transform().position(), at) << "the dropped record was applied after all";
}

TEST(BodyReplay, AStrikeInWhichTheStrikerNeverMovesStillEndsOnTheHost) {
    Match m;
    DiskNetworkTransform* onHost = m.Spawn<DiskNetworkTransform>("Striker").first;
    const Vec3 start = onHost->transform().position();
    m.Strike({});
    // 1 s hold and 5 s to the end: 300 steps, plus the loopback's few.
    ASSERT_TRUE(m.rig.Until([&] { return m.hitEnds > 0; }, 400)) << "the strike never ended on the host";
    EXPECT_EQ(m.hitEnds, 1);
    EXPECT_EQ(onHost->transform().position(), start);
    m.rig.Frames(400);
    EXPECT_EQ(m.hitEnds, 1) << "one strike, one end";
}

TEST(BodyReplay, APieceReplayedAlongANeighbourItAlreadyTouchedReleasesIt) {
    Match m;
    m.Spawn<DiskNetworkTransform>("Striker");
    // Two pieces of a pack, touching (0.1 mm deep) since they were set down, on both peers.
    const auto a = m.Spawn<PiecesNetworkTransform>("Piece", Vec3{0.2f, 0, 0.2f});
    const auto b = m.Spawn<PiecesNetworkTransform>("Piece", Vec3{0.2399f, 0, 0.2f});
    ASSERT_TRUE(a.second && b.second);
    a.first->ClearQueue();
    b.first->ClearQueue();
    m.rig.Frames(80);
    ASSERT_TRUE(a.first->collisionWait && b.first->collisionWait);
    const Vec3 bStart = b.first->transform().position();
    // The client's physics drives the first piece into the second, which moves off with it.
    m.Strike({{a.second, {0.3f, 0, 0}}, {b.second, {}}});
    // On the host the striker reached the first piece (what its touch does), not the second.
    a.first->onceTrigger = true;
    bool bMovedBeforeEnd = false;
    ASSERT_TRUE(m.rig.Until(
        [&] {
            if (m.hitEnds == 0 && Distance(b.first->transform().position(), bStart) > 1e-4f) bMovedBeforeEnd = true;
            return m.hitEnds > 0;
        },
        1200));
    EXPECT_TRUE(bMovedBeforeEnd) << "the neighbour waited for a new contact that a resting pack never makes";
    EXPECT_TRUE(b.first->onceTrigger);
}

// A piece still rolling on the owner when the strike is due: the end waits until it rests, so the
// host judges it where the owner's physics left it.
TEST(BodyReplay, TheStrikeEndsOnlyOnceTheOwnersBodiesRest) {
    Match m;
    const auto striker = m.Spawn<DiskNetworkTransform>("Striker");
    const auto piece = m.Spawn<PiecesNetworkTransform>("Piece");
    ASSERT_TRUE(striker.second && piece.second);
    piece.first->ClearQueue();
    m.rig.Frames(80);
    m.Strike({{striker.second, {0.3f, 0, 0}}, {piece.second, {0, 0, -0.02f}}});
    // The striker stops at once; the piece creeps on at 2 cm/s for 8 s, past the strike's 6 s.
    const int stepsPerSecond = int(1.0f / kFixedStep + 0.5f);
    int frames = 0;
    bool endedWhileMoving = false;
    ASSERT_TRUE(m.rig.Until(
        [&] {
            ++frames;
            if (frames == 5) Match::Halt(striker.second);
            if (frames < 8 * stepsPerSecond)
                piece.second->gameObject().GetComponent<Rigidbody>()->SetVelocity({0, 0, -0.02f});
            if (frames == 8 * stepsPerSecond) Match::Halt(piece.second);
            if (m.hitEnds > 0 && frames < 8 * stepsPerSecond) endedWhileMoving = true;
            return m.hitEnds > 0;
        },
        20 * stepsPerSecond));
    EXPECT_FALSE(endedWhileMoving) << "the strike ended while the owner's piece still moved";
    EXPECT_EQ(piece.first->transform().position(), piece.second->currentPosition)
        << "the host's piece is not where the owner's came to rest";
    m.rig.Frames(3 * stepsPerSecond);
    EXPECT_EQ(m.hitEnds, 1) << "one strike, one end";
}

// A piece that left the board falls for ever on its owner, here the host itself (one in a hole's
// catch may rattle there as long): it keeps sampling, yet the strike ends when due.
TEST(BodyReplay, APieceOffTheBoardKeepsNoStrikeWaiting) {
    Match m;
    const auto striker = m.Spawn<DiskNetworkTransform>("Striker");
    const auto piece = m.Spawn<PiecesNetworkTransform>("Piece");
    ASSERT_TRUE(striker.second && piece.second);
    NetworkConnection* hostsOwn = m.host.server().Connection(0);
    ASSERT_NE(hostsOwn, nullptr);
    for (Component* c : {static_cast<Component*>(striker.first), static_cast<Component*>(piece.first)})
        m.host.server().SetOwner(*c->gameObject().GetComponent<NetworkIdentity>(), hostsOwn);
    ASSERT_TRUE(m.rig.Until([&] { return piece.first->isOwned() && striker.first->isOwned(); }, 100));
    piece.first->ClearQueue();
    m.rig.Frames(80);
    piece.first->transform().SetPosition({0.6f, -0.6f, 0});
    m.host.app().Statics<StrikeButton>().Press();
    for (auto [c, v] : {std::pair<Component*, Vec3>{striker.first, {0.3f, 0, 0}}, {piece.first, {0, -1.0f, 0}}}) {
        auto* rb = c->gameObject().GetComponent<Rigidbody>();
        rb->SetKinematic(false);
        rb->SetVelocity(v);
    }
    const int stepsPerSecond = int(1.0f / kFixedStep + 0.5f);
    int frames = 0;
    ASSERT_TRUE(m.rig.Until(
        [&] {
            if (++frames == 5) Match::Halt(striker.first);
            return m.hitEnds > 0;
        },
        20 * stepsPerSecond));
    EXPECT_LT(piece.first->transform().position().y, -1.0f) << "the piece did not fall";
    EXPECT_LT(frames, int((DiskNetworkTransform::kStrikeLength + DiskNetworkTransform::kRestSeconds + 0.5f) *
                          float(stepsPerSecond)))
        << "the falling piece held the strike's end";
}
