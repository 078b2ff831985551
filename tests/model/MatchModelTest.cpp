#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "model/MatchModel.h"
#include "support/TestApp.h"

namespace {

TEST(PieceNumber, ReadFromTheSecondAndThirdCharacters) {
    struct Case {
        std::string name;
        std::optional<int> number;
    };
    const Case cases[] = {
        {"P12", 12}, {"P05", 5}, {"X00", 0}, {"P18(Clone)", 18}, {"012", 12},
        {"P1", std::nullopt}, {"", std::nullopt}, {"Pa2", std::nullopt}, {"P2a", std::nullopt},
        {"P-1", std::nullopt}, {"P 5", std::nullopt},
    };
    TestApp t;
    for (const Case& c : cases) {
        t->LogSink().Clear();
        EXPECT_EQ(PieceNumberFromName(c.name), c.number) << "name \"" << c.name << "\"";
        EXPECT_EQ(t->LogSink().Contains("carries no piece number"), !c.number) << "name \"" << c.name << "\"";
    }
}

TEST(PieceNumber, KindFollowsTheTemplateRanges) {
    EXPECT_EQ(KindOfNumber(0), PieceKind::Queen);
    EXPECT_EQ(KindOfNumber(1), PieceKind::Black);
    EXPECT_EQ(KindOfNumber(9), PieceKind::Black);
    EXPECT_EQ(KindOfNumber(10), PieceKind::White);
    EXPECT_EQ(KindOfNumber(18), PieceKind::White);
    EXPECT_EQ(KindOfNumber(99), PieceKind::White);
    EXPECT_EQ(KindOfCode(0), PieceKind::Queen);
    EXPECT_EQ(KindOfCode(2), PieceKind::Black);
    EXPECT_EQ(KindOfCode(3), std::nullopt);
    EXPECT_EQ(KindOfCode(-1), std::nullopt);
}

TEST(Seats, TurnOrderAndSides) {
    EXPECT_EQ(SeatOf(5, 2), 1);
    EXPECT_EQ(SeatOf(5, 4), 1);
    EXPECT_EQ(SeatOf(6, 2), 0);
    EXPECT_EQ(SeatOf(6, 4), 2);
    EXPECT_EQ(SeatOf(-1, 4), 3);
    // A networked white piece is own for seat 0 of two and seat 2 of four, not for seat 3.
    EXPECT_TRUE(IsOwnPiece(KindOfNumber(14), 0));
    EXPECT_TRUE(IsOwnPiece(KindOfNumber(14), 2));
    EXPECT_FALSE(IsOwnPiece(KindOfNumber(14), 3));
    EXPECT_TRUE(IsOwnPiece(PieceKind::Black, 3));
    EXPECT_FALSE(IsOwnPiece(PieceKind::Queen, 0));
    EXPECT_FALSE(IsOwnPiece(PieceKind::Queen, 1));
}

TEST(Seats, NoSeatsIsLoggedNotACrash) {
    TestApp t;
    EXPECT_EQ(SeatOf(3, 0), 0);
    EXPECT_TRUE(t->LogSink().Contains("match of 0 seats"));
}

TEST(Board, HeightBands) {
    EXPECT_EQ(FateAtHeight(0.0f), PieceFate::OnBoard);
    EXPECT_EQ(FateAtHeight(-0.03f), PieceFate::OnBoard);
    EXPECT_EQ(FateAtHeight(-0.0301f), PieceFate::InHole);
    EXPECT_EQ(FateAtHeight(-0.53f), PieceFate::InHole);
    EXPECT_EQ(FateAtHeight(-0.5301f), PieceFate::OffBoard);
}

}  // namespace
