// Over loopback: bodies the client owns, moved by the client's physics, played back on the host.
#include <gtest/gtest.h>

#include <algorithm>

#include "BodySyncRig.h"
#include "model/SoundPlayer.h"

using namespace bodysync;

namespace {

const int kStepsPerSecond = int(1.0f / kFixedStep + 0.5f);

// The owner's two bodies after each of its physics steps since the strike.
struct Trail {
    std::vector<Vec3> striker, piece;
    // The step whose striker position is `p`, or -1. Only unambiguous while the striker moves.
    int StepOf(Vec3 p) const {
        for (std::size_t k = 0; k < striker.size(); ++k)
            if (striker[k] == p && (k + 1 == striker.size() || striker[k + 1] != p)) return int(k);
        return -1;
    }
};

// Counts the sounds a peer plays, with their volumes.
class RecordingSounds final : public SoundPlayer {
public:
    std::vector<std::pair<std::string, float>> played;
    void Awake() override { Register(app(), this); }
    void Play(const std::string& name, float volume) override { played.emplace_back(name, volume); }
    void PlayTimer() override {}
    void StopTimer() override {}
};

}  // namespace

// The host passes the owner's batches on to every other client, never back to the owner: it
// never plays its own records, and on the wire they would only cost bytes.
TEST(BodyReplay, TheOwnerIsNotSentItsOwnRecordsBack) {
    Match m;
    const auto striker = m.Spawn<DiskNetworkTransform>("Striker");
    const auto piece = m.Spawn<PiecesNetworkTransform>("Piece");
    ASSERT_TRUE(striker.second && piece.second);
    m.Strike({{striker.second, {0.3f, 0, 0.2f}}, {piece.second, {}}});
    ASSERT_TRUE(m.rig.Until([&] { return m.hitEnds > 0; }, 1200));
    m.rig.Frames(20);
    EXPECT_TRUE(striker.first->LastReceived()) << "the host's own client heard the strike";
    EXPECT_TRUE(piece.first->LastReceived());
    EXPECT_FALSE(striker.second->LastReceived()) << "the owner was sent its striker's records";
    EXPECT_FALSE(piece.second->LastReceived()) << "the owner was sent its piece's records";
}

// The striker starts at once, the piece only 20 steps later, each pushed by the client's physics
// alone: on the host both play back on one clock, each record in the step it was taken, none
// passed over, a steady few tenths of a second behind; the strike ends soon after both rest.
TEST(BodyReplay, TheHostPlaysEveryBodyBackInStepWithTheOwner) {
    Match m;
    const auto striker = m.Spawn<DiskNetworkTransform>("Striker");
    const auto piece = m.Spawn<PiecesNetworkTransform>("Piece");
    ASSERT_TRUE(striker.second && piece.second);
    m.Strike({{striker.second, {0.3f, 0, 0.2f}}, {piece.second, {}}});

    Trail trail;
    std::vector<int> shownSteps;
    std::vector<int> lags;
    bool misaligned = false;
    int frame = 0, haltedAt = 0, endedAt = 0;
    ASSERT_TRUE(m.rig.Until(
        [&] {
            ++frame;
            if (frame == 20) piece.second->gameObject().GetComponent<Rigidbody>()->SetVelocity({0, 0, -0.3f});
            // The striker stops before the piece, so its positions name every step it moved in.
            if (frame == 100) Match::Halt(striker.second);
            if (frame == 120) {
                Match::Halt(piece.second);
                haltedAt = frame;
            }
            trail.striker.push_back(striker.second->transform().position());
            trail.piece.push_back(piece.second->transform().position());
            const int k = trail.StepOf(striker.first->transform().position());
            if (k >= 0 && k < 90 && (shownSteps.empty() || shownSteps.back() != k)) {
                shownSteps.push_back(k);
                lags.push_back(frame - k);
                // A body at rest may settle by less than the owner's test of movement unreported.
                if (Distance(piece.first->transform().position(), trail.piece[std::size_t(k)]) > 1e-5f) misaligned = true;
            }
            if (m.hitEnds > 0 && !endedAt) endedAt = frame;
            return m.hitEnds > 0;
        },
        1200));
    EXPECT_FALSE(misaligned) << "the host showed the piece at another step of the strike than the striker";
    // The owner samples before its physics step: the first record is the striker's place at the strike.
    ASSERT_GE(shownSteps.size(), 85u);
    for (std::size_t i = 1; i < shownSteps.size(); ++i)
        ASSERT_EQ(shownSteps[i], shownSteps[i - 1] + 1) << "record passed over at step " << shownSteps[i - 1] + 1;
    std::sort(lags.begin(), lags.end());
    EXPECT_LE(lags[lags.size() / 2], kStepsPerSecond / 2) << "median lag in steps";
    EXPECT_LE(lags.back(), kStepsPerSecond) << "worst lag in steps";
    EXPECT_LT(lags.back() - lags.front(), 15) << "the playback's pace was not the owner's";
    EXPECT_LE(Distance(piece.first->transform().position(), piece.second->currentPosition), 1e-5f);
    EXPECT_EQ(striker.first->transform().position(), striker.second->currentPosition);
    EXPECT_LE(piece.first->LastCorrection(), 0.002f) << "the playback had not reached the owner's end";
    EXPECT_LE(endedAt - haltedAt, kStepsPerSecond) << "half a second of rest, and the records' way, end a strike";
    EXPECT_EQ(m.hitEnds, 1);
    EXPECT_EQ(m.falls, 0);
}

TEST(BodyReplay, AStrikeInWhichNothingMovesEndsHalfASecondLater) {
    Match m;
    DiskNetworkTransform* onHost = m.Spawn<DiskNetworkTransform>("Striker").first;
    const Vec3 start = onHost->transform().position();
    m.Strike({});
    int frames = 0;
    ASSERT_TRUE(m.rig.Until([&] { return ++frames, m.hitEnds > 0; }, 400)) << "the strike never ended on the host";
    EXPECT_GE(frames, StrikeReplay::kRestSteps);
    EXPECT_LE(frames, 2 * kStepsPerSecond);
    EXPECT_EQ(onHost->transform().position(), start);
    m.rig.Frames(400);
    EXPECT_EQ(m.hitEnds, 1) << "one strike, one end";
}

// A piece still creeping on the owner: no end while it moves, however slowly, and the host judges
// it where the owner's physics left it.
TEST(BodyReplay, TheStrikeEndsOnlyOnceTheOwnersBodiesRest) {
    Match m;
    const auto striker = m.Spawn<DiskNetworkTransform>("Striker");
    const auto piece = m.Spawn<PiecesNetworkTransform>("Piece");
    ASSERT_TRUE(striker.second && piece.second);
    m.Strike({{striker.second, {0.3f, 0, 0}}, {piece.second, {0, 0, -0.02f}}});
    // The striker stops at once; the piece creeps on at 2 cm/s for 8 s.
    int frames = 0;
    bool endedWhileMoving = false;
    ASSERT_TRUE(m.rig.Until(
        [&] {
            ++frames;
            if (frames == 5) Match::Halt(striker.second);
            if (frames < 8 * kStepsPerSecond)
                piece.second->gameObject().GetComponent<Rigidbody>()->SetVelocity({0, 0, -0.02f});
            if (frames == 8 * kStepsPerSecond) Match::Halt(piece.second);
            if (m.hitEnds > 0 && frames < 8 * kStepsPerSecond) endedWhileMoving = true;
            return m.hitEnds > 0;
        },
        20 * kStepsPerSecond));
    EXPECT_FALSE(endedWhileMoving) << "the strike ended while the owner's piece still moved";
    EXPECT_LE(frames, 9 * kStepsPerSecond);
    EXPECT_LE(Distance(piece.first->transform().position(), piece.second->currentPosition), 1e-5f)
        << "the host's piece is not where the owner's came to rest";
    const int sent = piece.second->Sampled().count;
    m.rig.Frames(3 * kStepsPerSecond);
    EXPECT_EQ(m.hitEnds, 1) << "one strike, one end";
    EXPECT_EQ(piece.second->Sampled().count, sent) << "the owner went on sending after the board had rested";
}

// A piece that left the board falls for ever on its owner, here the host itself (one in a hole's
// catch may rattle there as long): the strike ends as if it rested.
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
    piece.first->transform().SetPosition({0.6f, -0.6f, 0});
    m.host.app().Statics<StrikeButton>().Press();
    for (auto [c, v] : {std::pair<Component*, Vec3>{striker.first, {0.3f, 0, 0}}, {piece.first, {0, -1.0f, 0}}}) {
        auto* rb = c->gameObject().GetComponent<Rigidbody>();
        rb->SetKinematic(false);
        rb->SetVelocity(v);
    }
    int frames = 0;
    ASSERT_TRUE(m.rig.Until(
        [&] {
            if (++frames == 5) Match::Halt(striker.first);
            return m.hitEnds > 0;
        },
        20 * kStepsPerSecond));
    EXPECT_LT(piece.first->transform().position().y, -1.0f) << "the piece did not fall";
    EXPECT_LT(frames, 2 * kStepsPerSecond) << "the falling piece held the strike's end";
}

// A striking peer whose records stop coming (a frozen or vanished phone) does not hold the match:
// the host ends the strike a few seconds after the last record, with what it has.
TEST(BodyReplay, AStrikeWhoseRecordsStopComingEndsAfterTheSilence) {
    Match m;
    const auto striker = m.Spawn<DiskNetworkTransform>("Striker");
    ASSERT_TRUE(striker.second);
    m.Strike({{striker.second, {0.3f, 0, 0}}});
    int frames = 0;
    ASSERT_TRUE(m.rig.Until(
        [&] {
            if (++frames == 10) striker.second->SetEnabled(false);
            return m.hitEnds > 0;
        },
        int(DiskNetworkTransform::kSilence + 2) * kStepsPerSecond));
    EXPECT_GE(frames, int(DiskNetworkTransform::kSilence) * kStepsPerSecond);
    EXPECT_TRUE(m.host.log().Contains("records stopped coming"));
    EXPECT_EQ(striker.first->transform().position(), *striker.first->LastReceived());
}

// Once the board has rested the owner sends nothing more (the rest its pieces had still to send
// is dropped), so the turn's reset leaves the host with nothing of the last strike to play.
TEST(BodyReplay, AfterTheEndTheOwnerIsSilentAndAResetForgetsTheStrike) {
    Match m;
    m.Spawn<DiskNetworkTransform>("Striker");
    const auto piece = m.Spawn<PiecesNetworkTransform>("Piece");
    ASSERT_TRUE(piece.second);
    m.Strike({{piece.second, {0, 0, -0.3f}}});
    ASSERT_TRUE(m.UntilEndHalting(piece.second, 30, 600));
    // What the owner had not sent when the board came to rest only repeated where it lay.
    EXPECT_LE(Distance(piece.first->transform().position(), piece.second->currentPosition), 1e-5f)
        << "the host ended the strike before it held the piece's last move";
    piece.first->ClearQueue();
    ASSERT_TRUE(m.rig.Until([&] { return piece.first->Heard().count == 0; }, 200));
    const Vec3 at = piece.first->transform().position();
    m.rig.Frames(60);
    EXPECT_EQ(piece.first->Heard().count, 0) << "records of the ended strike came after the reset";
    EXPECT_EQ(piece.first->WaitingCount(), 0u);
    EXPECT_EQ(piece.first->transform().position(), at);
}

// The played-back piece meets a wall on the host: it sounds there, louder the faster it came.
TEST(BodyReplay, AReplayedContactSoundsByTheSpeedOfThePlayback) {
    Match m;
    auto* sounds = m.host.app().CreateObject("Audio")->AddComponent<RecordingSounds>();
    GameObject* wall = m.host.app().CreateObject("Wall");
    wall->transform().SetPosition({0.2f, 0.005f, -0.05f});
    GameObject* shape = m.host.app().CreateObject("WallCollider");
    shape->tag = Tags::Walls;
    shape->transform().SetParent(&wall->transform(), false);
    shape->AddComponent<BoxCollider>()->size = {0.2f, 0.02f, 0.02f};
    m.Spawn<DiskNetworkTransform>("Striker");
    const auto piece = m.Spawn<PiecesNetworkTransform>("Piece");
    ASSERT_TRUE(piece.second);
    // Only on the host is the wall there: the client's piece passes through where it stands.
    m.Strike({{piece.second, {0, 0, -0.5f}}});
    ASSERT_TRUE(m.UntilEndHalting(piece.second, 60, 600));
    const auto wallHits = std::count_if(sounds->played.begin(), sounds->played.end(),
                                        [](const auto& s) { return s.first == "DiskWall"; });
    ASSERT_GE(wallHits, 1) << "the replayed piece met the wall in silence";
    // It comes at 0.5 units/s slowed by the drag: at the wall between 0.1 and 0.5.
    for (const auto& [name, volume] : sounds->played)
        if (name == "DiskWall") {
            EXPECT_GT(volume, 0.1f / 5.0f) << "the volume does not follow the speed";
            EXPECT_LT(volume, 0.5f / 5.0f) << "the volume does not follow the speed";
        }
}
