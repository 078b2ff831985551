// The computer's whole turn on the real board with the opening layout: selection, placement,
// strike, and every piece's single report.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/MatchModel.h"
#include "opponent/Decide.h"
#include "opponent/Opponent.h"
#include "shot/PieceTestBoard.h"

using namespace piece_test;

namespace {

// Lays the opening pieces on the real board and records the game time of each strike. Pieces are
// held by handle, so one that has been destroyed turns up as an empty handle instead of a dangling
// pointer; the helpers rely on that to count and measure only what is left. The board is declared
// first because the subscription needs its app to be current.
class OpponentStrikeTest : public ::testing::Test {
protected:
    PieceTestBoard board;
    std::vector<Handle<GameObject>> pieces;
    std::vector<float> strikes;
    Subscription listening = Opponent::S(App::Current()).OnHit.Subscribe([this] { strikes.push_back(board.app().time.time); });

    void SetUp() override {
        for (GameObject* p : board.LayOpening()) pieces.emplace_back(p);
        board.t.Step();
    }
    int OnBoard() const {
        return static_cast<int>(std::count_if(pieces.begin(), pieces.end(), [](auto& h) { return bool(h); }));
    }
    float FastestPiece() const {
        float v = 0;
        for (auto& h : pieces)
            if (h) v = std::max(v, h->template GetComponent<Rigidbody>()->velocity().Length());
        return v;
    }
};

}  // namespace

TEST_F(OpponentStrikeTest, EveryPieceReportsExactlyOnceTheQueenLast) {
    board.app().TemplatesRegistry().Instantiate(OpponentTemplate::kOpponent);
    // The selection waits a second and the strike another, so the strike falls about 2 s in and
    // this leaves half a second to spare.
    board.t.Seconds(2.5f);
    ASSERT_EQ(strikes.size(), 1u) << "no strike 2 s after the selection";
    const float struck = strikes[0];
    // Runs to about 6.5 s after the strike, past the queen's report at 5 s.
    board.t.Seconds(6);

    ASSERT_EQ(board.reports.size(), static_cast<size_t>(kPiecesAtStart));
    for (const Report& r : board.reports) {
        const float delay = r.who == "queen" ? 5.0f : 4.0f;
        // Just over one step of tolerance, since a wait can only end on a frame.
        EXPECT_NEAR(r.time - struck, delay, kFixedStep * 1.01f) << r.who << " " << r.what;
    }
    EXPECT_EQ(board.reports.back().who, "queen");
    // The reports must split the pieces in two: those still held by a live handle finished in
    // play, and the rest fell or were respawned.
    EXPECT_EQ(board.Count("finish"), OnBoard()) << "in-play reports disagree with the pieces left";
    EXPECT_EQ(board.Count("fall") + board.Count("respawn"), kPiecesAtStart - OnBoard());

    board.t.Seconds(10);
    EXPECT_EQ(board.reports.size(), static_cast<size_t>(kPiecesAtStart)) << "a piece reported twice";
    EXPECT_EQ(strikes.size(), 1u);
}

TEST_F(OpponentStrikeTest, AfterTheHardestStrikePiecesGlideAndStopWithinThreeSecondsLyingFlat) {
    // The human's hardest strike (0.5 x 70 x 12 newtons for one step) driven straight at the pack.
    GameObject* striker = board.app().TemplatesRegistry().Instantiate(OpponentTemplate::kOpponent);
    // Without its selection the striker makes no shot of its own, leaving the one below as the
    // only strike. The step lets the destroy take effect first.
    board.app().Destroy(striker->GetComponent<Decide>());
    board.t.Step();
    auto* opponent = striker->GetComponent<Opponent>();
    opponent->TriggerHit(Opponent::ForceTowards(striker->transform().position(), {0.004f, 0.004f, 0}, 420.0f));
    board.t.Step();
    // The force acts for a single step, so the speed is read straight after it.
    const float speed = striker->GetComponent<Rigidbody>()->velocity().Length();
    EXPECT_NEAR(speed, 8.0f, 0.5f);

    float travelled = 0;
    std::vector<Vec3> start;
    // Positions are paired with pieces by index, so a piece that disappears later is skipped below
    // and never removed from the list.
    for (auto& h : pieces) start.push_back(h->transform().position());
    // Pieces report 4 s after a strike, so being at rest by 3 s leaves a second before they are
    // judged.
    board.t.Seconds(3.0f);
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i]) travelled = std::max(travelled, Distance(pieces[i]->transform().position(), start[i]));
    EXPECT_GT(travelled, 0.2f) << "no piece glided";
    EXPECT_LT(FastestPiece(), 0.01f) << "still moving 3 s after the strike";
    for (auto& h : pieces) {
        // A piece below board height has dropped off the playing surface, where its tilt means
        // nothing.
        if (!h || h->transform().position().y < kOnBoardMinY) continue;
        const Vec3 e = h->transform().eulerAngles();
        const bool queen = h->CompareTag(Tags::Reda);
        EXPECT_FALSE(PieceJudge::KnockedOver(e, queen ? TiltRule::Queen : TiltRule::Flat))
            << h->name << " tilted (" << e.x << ", " << e.z << ")";
    }
}
