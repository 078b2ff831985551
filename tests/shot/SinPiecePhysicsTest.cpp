// The single-player pieces as real bodies on the real board: what physics makes of them between
// the strike signal and their check.
#include <gtest/gtest.h>

#include <cmath>

#include "model/MatchModel.h"
#include "shot/PieceTestBoard.h"
#include "shot/SinDiskMove.h"
#include "support/ClassEventTestAccess.h"

using namespace piece_test;

namespace {

// Each test places pieces on a board, lets one step pass while they are still frozen, then
// releases them with the strike signals and runs the clock to just before or just past a check
// delay. Poses are sampled before the check, because a pocketed or displaced piece is destroyed by
// its report. The board collects those reports, and they are compared with the heights, tilts and
// positions that physics produced. Two checks are called directly or disturbed by hand, where
// waiting for physics alone would not give the case.
constexpr const char* kAllPieces[] = {PieceTemplates::kWhitePiece, PieceTemplates::kBlackPiece,
                                      PieceTemplates::kRedPiece};

// Angle in degrees between the piece's flat face normal and the world's up.
float Tilt(GameObject& piece) {
    // The angle comes from the Body child because the queen's root rests at 270 degrees, which
    // would read as standing on edge. fabs makes face up and face down both 0 and the rim 90; the
    // clamp keeps a rounded 1.0000001 from turning acos into NaN.
    Transform* body = piece.transform().Find("Body");
    Vec3 up = body->rotation() * Vec3::Up();
    return std::acos(std::clamp(std::fabs(up.y), 0.0f, 1.0f)) * kRad2Deg;
}

// Raises both signals so one call frees every kind: the queen answers OnHitReda, the white and
// black pieces OnHit.
void Release() {
    ClassEventTestAccess::Raise(SinDiskMove::S(App::Current()).OnHitReda);
    ClassEventTestAccess::Raise(SinDiskMove::S(App::Current()).OnHit);
}

}  // namespace

TEST(SinPiecePhysics, APieceDroppedIntoAHoleSoundsOnItsCatchAndReportsPocketed) {
    PieceTestBoard board;
    GameObject* piece = board.PlaceFlat(PieceTemplates::kWhitePiece, kHoleCentres[0].x, kHoleCentres[0].z);
    board.t.Step();
    Release();
    // The white piece's check falls between 3.9 and 4.1 s, so its height is read while it still
    // exists.
    board.t.Seconds(3.9f);
    EXPECT_EQ(FateAtHeight(piece->transform().position().y), PieceFate::InHole)
        << "y " << piece->transform().position().y;
    EXPECT_GE(PieceTestBoard::Plays("PieceFall").size(), 1u);
    board.t.Seconds(0.2f);
    ASSERT_EQ(board.reports.size(), 1u);
    EXPECT_EQ(board.reports[0].what, "fall");
    EXPECT_EQ(board.reports[0].code, CodeOf(PieceKind::White));
}

TEST(SinPiecePhysics, APieceOffTheBoardFallsAwayAndIsPutBack) {
    PieceTestBoard board;
    // x = 0.6 is well beyond the holes at 0.369, so no catch stops the fall and the outcome is a
    // respawn, not a pocketing.
    board.Place(PieceTemplates::kBlackPiece, {0.6f, 0.0035f, 0.0f});
    board.t.Step();
    Release();
    board.t.Seconds(4.1f);
    ASSERT_EQ(board.reports.size(), 1u);
    EXPECT_EQ(board.reports[0].what, "respawn");
    EXPECT_EQ(board.reports[0].code, CodeOf(PieceKind::Black));
}

TEST(SinPiecePhysics, OnItsRimAPieceIsKnockedOverAndLeaningItFallsFlat) {
    for (const char* name : kAllPieces) {
        SCOPED_TRACE(name);
        PieceTestBoard board;
        // A quarter turn from each piece's upright pose stands it on its rim.
        const bool queen = std::string(name) == PieceTemplates::kRedPiece;
        // The centre sits one radius up, so the rim just touches the surface. The queen lies flat
        // at 270, and a quarter turn more is 360, hence 0.
        GameObject* piece = board.Place(name, {0.05f, BoardLayout::kPieceRadius, 0.05f}, {queen ? 0.0f : 90.0f, 0, 0});
        board.t.Step();
        EXPECT_NEAR(Tilt(*piece), 90.0f, 0.1f);
        // Frozen on its rim, it is judged knocked over.
        piece->GetComponent<SinPiece>()->CheckForFallenPieces();
        ASSERT_EQ(board.reports.size(), 1u);
        EXPECT_EQ(board.reports[0].what, "respawn");
        // The next piece shares this board, so its count has to start from zero.
        board.reports.clear();

        // A cylinder of these proportions balances on its rim up to 12 degrees off vertical (half
        // its thickness over its radius); leaning 30 degrees, it must fall flat.
        const float lean = 60.0f;
        // The lean is counted from flat: 60 degrees for white and black, 270 + 60 = 330 for the
        // queen, which is 30 degrees off vertical for each.
        GameObject* free = board.Place(name, {-0.1f, BoardLayout::kPieceRadius, 0.1f},
                                       {queen ? 270.0f + lean : lean, 0, 0});
        const float delay = free->GetComponent<SinPiece>()->Traits().checkDelay;
        board.t.Step();
        Release();
        board.t.Seconds(delay - 0.1f);
        // Sampled ahead of the check, so the pose is the one physics reached by itself.
        const float tilt = Tilt(*free);
        const Vec3 at = free->transform().position();
        board.t.Seconds(0.2f);
        ASSERT_EQ(board.reports.size(), 1u);
        EXPECT_EQ(board.reports[0].what, "finish") << "tilt " << tilt << " at y " << at.y;
        EXPECT_LT(tilt, 1.0f);
        EXPECT_NEAR(at.y, BoardLayout::kPieceHeight * 0.5f, 0.0005f);
    }
}

TEST(SinPiecePhysics, EveryPieceLiesFlatInItsUprightPoseAndStaysPut) {
    PieceTestBoard board;
    std::vector<GameObject*> pieces;
    float x = -0.1f;
    // x grows before each placement, giving -0.05, 0 and 0.05; that gap exceeds a piece's width of
    // about 0.032, so no neighbour can push another.
    for (const char* name : kAllPieces) pieces.push_back(board.PlaceFlat(name, x += 0.05f, 0.0f));
    board.t.Step();
    std::vector<Vec3> start;
    for (GameObject* p : pieces) start.push_back(p->transform().position());
    Release();
    // Long enough for the slowest of the three checks.
    board.t.Seconds(5.1f);
    ASSERT_EQ(board.Count("finish"), 3);
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_LT(Distance(pieces[i]->transform().position(), start[i]), 0.0005f) << kAllPieces[i];
        EXPECT_LT(Tilt(*pieces[i]), 0.5f) << kAllPieces[i];
    }
    EXPECT_NEAR(pieces[2]->transform().eulerAngles().x, 270.0f, 0.5f) << "the queen's root left its pose";
}

TEST(SinPiecePhysics, APieceStillSlidingAtItsCheckIsFrozenWhereItStands) {
    PieceTestBoard board;
    GameObject* piece = board.PlaceFlat(PieceTemplates::kWhitePiece, 0.0f, -0.1f);
    auto* body = piece->GetComponent<Rigidbody>();
    board.t.Step();
    Release();
    board.t.Seconds(3.9f);
    // Set about 0.1 s before the check, so at 0.5 units/s the slide covers at most about 0.05
    // before the freeze; more than 0.01 is required.
    body->SetVelocity({0.5f, 0, 0});
    board.t.Seconds(0.15f);
    ASSERT_EQ(board.reports.size(), 1u);
    EXPECT_EQ(board.reports[0].what, "finish");
    EXPECT_TRUE(body->isKinematic());
    const Vec3 frozenAt = piece->transform().position();
    EXPECT_GT(frozenAt.x, 0.01f) << "it never slid";
    board.t.Seconds(1);
    // Exact equality is intended: a kinematic body that nothing moves does not drift at all.
    EXPECT_EQ(piece->transform().position(), frozenAt);
}
