// The computer's aim with a clear path: a lone black piece anywhere in the open board goes into
// the hole the computer chose, in most cases. Its hit point lies the striker's and the piece's radii
// behind the piece, so the striker meets the piece on the line to the hole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "opponent/Decide.h"
#include "opponent/Opponent.h"
#include "scenes/BoardLayout.h"
#include "shot/PieceTestBoard.h"

using namespace piece_test;

namespace {

struct Row {
    float x, z;
};

// Whether the computer's turn pockets a lone black piece at (x, z).
bool Pockets(Row row, std::string& detail) {
    PieceTestBoard board;
    board.PlaceFlat(PieceTemplates::kBlackPiece, row.x, row.z);
    board.t.Step();
    int hole = -1;
    Subscription chosen =
        Decide::S(board.app()).OnHitPos.Subscribe([&](Vec3, int h, float) { hole = h; });
    board.app().TemplatesRegistry().Instantiate(OpponentTemplate::kOpponent);
    board.t.Seconds(8);
    detail = "hole " + std::to_string(hole) + ", reports:";
    for (const Report& r : board.reports) detail += " " + r.what;
    return board.Count("fall") == 1;
}

}  // namespace

TEST(OpponentAim, MostLonePiecesWithAClearPathGoIn) {
    const std::vector<Row> rows = {
        {0.0f, 0.0f},   {0.12f, 0.05f},  {-0.12f, 0.05f}, {0.2f, 0.15f},   {-0.2f, 0.15f},
        {0.1f, -0.1f},  {-0.1f, -0.1f},  {0.25f, -0.2f},  {-0.25f, -0.2f}, {0.05f, 0.3f},
    };
    int pocketed = 0;
    for (const Row& row : rows) {
        std::string detail;
        const bool in = Pockets(row, detail);
        pocketed += in;
        if (!in) std::printf("  missed (%.2f, %.2f): %s\n", row.x, row.z, detail.c_str());
    }
    // Not every one: the striker's slide limits leave some cuts too thin to play exactly.
    EXPECT_GE(pocketed * 4, static_cast<int>(rows.size()) * 3) << pocketed << " of " << rows.size() << " went in";
}
