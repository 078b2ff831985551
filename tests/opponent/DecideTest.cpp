#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "model/MatchModel.h"
#include "opponent/Decide.h"
#include "platform/core/GameObject.h"
#include "support/TestApp.h"

namespace {

struct Shot {
    Vec3 hitPoint;
    int hole;
    float distance;
};

// Bare tagged objects stand in for the pieces: the selection only reads tags and positions.
class DecideTest : public ::testing::Test {
protected:
    TestApp t;
    std::vector<Shot> shots;
    // Declared after t and shots on purpose: App::Current() needs the test app to exist, and the
    // subscription must end before the list it writes to.
    Subscription listening = Decide::S(App::Current()).OnHitPos.Subscribe(
        [this](Vec3 p, int hole, float d) { shots.push_back({p, hole, d}); });

    GameObject* Piece(const char* tag, Vec3 at) {
        GameObject* o = t->CreateObject(tag);
        o->tag = tag;
        o->transform().SetPosition(at);
        return o;
    }
    Decide* Selection() { return t->CreateObject("Opponent")->AddComponent<Decide>(); }
    // The one shot the selection made, after its second of waiting.
    Shot Choose() {
        Selection();
        t.Seconds(1.1f);
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void;
        // an empty Shot is returned when nothing was chosen.
        EXPECT_EQ(shots.size(), 1u);
        return shots.empty() ? Shot{} : shots[0];
    }
};

}  // namespace

TEST_F(DecideTest, FindHolePlaysEachHalfIntoItsOwnTwoHolesTiesToTheLowerNumber) {
    struct Row {
        Vec3 at;
        int hole;
        float distance;
    };
    // The half is decided before the distance. At z = 0.2399 hole 0 is still far nearer than hole
    // 1, yet hole 1 is expected, so the distance jumps from 0.3909 to 0.7120 across the border.
    const Row rows[] = {
        {{0.1f, 0, 0}, 2, 0.4566f},
        {{0, 0, 0}, 1, 0.5218f},         // equidistant from 1 and 2
        {{0, 0, 0.24f}, 0, 0.3909f},     // z = 0.24 belongs to the far half: holes 0 and 3
        {{0, 0, 0.2399f}, 1, 0.7120f},   // just short of it: holes 1 and 2
        {{0.05f, 0, 0.3f}, 3, 0.3264f},
        {{-0.3f, 0, 0.3f}, 0, 0.0976f},
        {{-0.2f, 0, -0.35f}, 1, 0.1701f},
    };
    Decide* d = Selection();
    for (const Row& r : rows) {
        // One Decide serves all rows, so each call must start its minimum afresh: the second row's
        // 0.5218 is larger than the first row's 0.4566.
        d->FindHole(r.at);
        EXPECT_EQ(d->newHole, r.hole) << "piece at (" << r.at.x << ", " << r.at.z << ")";
        EXPECT_NEAR(d->currDistance, r.distance, 1e-4f) << "piece at (" << r.at.x << ", " << r.at.z << ")";
    }
}

TEST_F(DecideTest, HitPointLiesOnePieceRadiusBehindThePieceSeenFromTheHole) {
    Decide* d = Selection();
    d->pieceInstance = Piece("Black", {0, 0, 0});
    d->CalculateHitPoint(1);
    ASSERT_EQ(shots.size(), 1u);
    // The point lies 0.017 beyond the piece on the line from hole 1, which is 0.017 / sqrt(2) =
    // 0.0120 along both x and z. The reported distance grows by the same amount: 0.5218 + 0.017 =
    // 0.5388.
    EXPECT_NEAR(shots[0].hitPoint.x, 0.0120f, 1e-4f);
    EXPECT_NEAR(shots[0].hitPoint.y, 0.0f, 1e-6f);
    EXPECT_NEAR(shots[0].hitPoint.z, 0.0120f, 1e-4f);
    EXPECT_EQ(shots[0].hole, 1);
    EXPECT_NEAR(shots[0].distance, 0.5388f, 1e-4f);
    EXPECT_NEAR(d->holeDirection.Length(), 0.5388f, 1e-4f);
    EXPECT_FALSE(d->pieceInstance) << "target kept after the shot";
}

TEST_F(DecideTest, ThreeBlackPiecesPlayTheOneNearestItsHoleAndIgnoreTheQueen) {
    Piece("Black", {0.0f, 0, 0.0f});
    Piece("Black", {0.25f, 0, -0.25f});  // nearest: about 0.168 from hole 2
    Piece("Black", {-0.1f, 0, 0.3f});
    // Only about 0.098 from hole 2, nearer than any black piece. The hole would be the same for
    // both, so it is the distance check that tells them apart.
    Piece("Reda", {0.3f, 0, -0.3f});
    Shot s = Choose();
    EXPECT_EQ(s.hole, 2);
    EXPECT_NEAR(s.distance, Distance({0.25f, 0, -0.25f}, kHoleCentres[2]) + 0.017f, 1e-4f);
}

TEST_F(DecideTest, TwoOrFewerBlackPiecesPlayTheQueenWhereverTheBlackOnesLie) {
    Piece("Black", {0.36f, 0, 0.36f});  // all but in hole 3
    Piece("Black", {-0.36f, 0, -0.36f});
    Piece("Reda", {0, 0, 0.1f});
    Shot s = Choose();
    // The queen's z of 0.1 is below 0.24, so holes 1 and 2 are in question, and x = 0 makes them a
    // tie that goes to 1.
    EXPECT_EQ(s.hole, 1);
    EXPECT_NEAR(s.distance, Distance({0, 0, 0.1f}, kHoleCentres[1]) + 0.017f, 1e-4f);
}

TEST_F(DecideTest, WithTheQueenPocketedTheNearerBlackPieceIsPlayed) {
    Piece("Black", {0.1f, 0, 0});
    Piece("Black", {-0.3f, 0, 0.3f});
    EXPECT_EQ(Choose().hole, 0);
}

TEST_F(DecideTest, BetweenEquallyPlacedPiecesTheFirstFoundStays) {
    // Mirror images, each as near to its hole as the other.
    Piece("Black", {-0.2f, 0, -0.2f});
    Piece("Black", {0.2f, 0, -0.2f});
    // Also goes to hole 1, but from about 0.522 against 0.239 for the mirrored pair, so it cannot
    // win. Hole 1 therefore means the piece created first was kept.
    Piece("Black", {0.0f, 0, -0.0f});
    EXPECT_EQ(Choose().hole, 1);
}

TEST_F(DecideTest, ChoosesOnceAfterOneGameSecondAndNotWhileTheClockIsStopped) {
    Piece("Black", {0.1f, 0, 0});
    Selection();
    t.Seconds(0.9f);
    EXPECT_TRUE(shots.empty());
    t->time.timeScale = 0;
    // If stopped time counted, the shot would come during these steps. Once the clock runs again,
    // 0.9 + 0.2 seconds of game time pass the one-second mark.
    t.Step(500);
    EXPECT_TRUE(shots.empty());
    t->time.timeScale = 1;
    t.Seconds(0.2f);
    EXPECT_EQ(shots.size(), 1u);
    t.Seconds(5);
    EXPECT_EQ(shots.size(), 1u);
}

TEST_F(DecideTest, AnEmptyBoardChoosesNothingAndSaysSo) {
    Selection();
    t.Seconds(1.1f);
    EXPECT_TRUE(shots.empty());
    EXPECT_TRUE(t->LogSink().Contains("no black piece or queen"));
}

TEST_F(DecideTest, ABoardReadThroughAnotherSeatChoosesAsTheBoardItLooksLike) {
    // The three-piece board above, turned half round and played with white pieces: black ones
    // stand where the white would be, to be passed over.
    const Vec3 own[] = {{0.0f, 0, 0.0f}, {0.25f, 0, -0.25f}, {-0.1f, 0, 0.3f}};
    auto turned = [](Vec3 v) { return Vec3{-v.x, v.y, -v.z}; };
    std::vector<GameObject*> white;
    for (Vec3 at : own) white.push_back(Piece("Pieces", turned(at)));
    Piece("Black", {0.3f, 0, -0.3f});
    Piece("Black", {-0.36f, 0, 0.35f});
    Decide* d = Selection();
    d->ownPieces = [white] { return white; };
    d->seen = turned;
    t.Seconds(1.1f);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].hole, 2);
    EXPECT_NEAR(shots[0].distance, Distance({0.25f, 0, -0.25f}, kHoleCentres[2]) + 0.017f, 1e-4f);
    // The hit point is the frame's: behind (0.25, -0.25) seen from hole 2.
    EXPECT_LT(Distance(shots[0].hitPoint, {0.25f, 0, -0.25f}), 0.018f);
}
