// The referee's life in its scene and its answers to bad reports; the rules themselves are in
// SinGameManegerRulesTest.
#include <gtest/gtest.h>

#include "SinMatchDriver.h"
#include "shot/SinDiskMove.h"
#include "shot/SinWhitePiece.h"
#include "support/ClassEventTestAccess.h"

namespace {

TEST(SinGameManeger, FirstTurnIsNotAnnounced) {
    TestApp t;
    SinMatchDriver match(t);
    t.Seconds(2);
    EXPECT_TRUE(match.events.empty());
    EXPECT_EQ(match.State(), MatchState::SinglePlayer());
}

TEST(SinGameManeger, ListensOnlyWhileEnabled) {
    TestApp t;
    SinMatchDriver match(t);
    match.Referee().SetEnabled(false);
    ClassEventTestAccess::Raise(SinWhitePiece::S(App::Current()).EventFall, CodeOf(PieceKind::White));
    ClassEventTestAccess::Raise(SinDiskMove::S(App::Current()).OnDiskFall);
    ClassEventTestAccess::Raise(SinDiskMove::S(App::Current()).OnTimerEnds);
    EXPECT_EQ(match.State(), MatchState::SinglePlayer());
    EXPECT_TRUE(match.events.empty());

    match.Referee().SetEnabled(true);
    match.Play("W");
    EXPECT_EQ(match.events, (std::vector<std::string>{"Turn 0"}));
    EXPECT_EQ(match.State().whiteCount, 1);
}

TEST(SinGameManeger, GoneWithItsObject) {
    TestApp t;
    SinMatchDriver match(t);
    t->Destroy(&match.Referee().gameObject());
    t.Step();
    ClassEventTestAccess::Raise(SinWhitePiece::S(App::Current()).EventFall, CodeOf(PieceKind::White));
    ClassEventTestAccess::Raise(SinDiskMove::S(App::Current()).OnTimerEnds);
    EXPECT_TRUE(match.events.empty());
}

// A report naming no piece is logged and still counts, so the strike cannot hang on it.
TEST(SinGameManeger, UnknownPieceCodeCountsAsStillInPlay) {
    TestApp t;
    SinMatchDriver match(t);
    ClassEventTestAccess::Raise(SinWhitePiece::S(App::Current()).EventFall, 7);
    ClassEventTestAccess::Raise(SinWhitePiece::S(App::Current()).RespawnDisplacedPieces, -1);
    EXPECT_TRUE(t->LogSink().Contains("unknown code 7"));
    EXPECT_TRUE(t->LogSink().Contains("unknown code -1"));
    for (int i = 0; i < kPiecesAtStart - 3; ++i)
        ClassEventTestAccess::Raise(SinWhitePiece::S(App::Current()).FinishTurn);
    EXPECT_TRUE(match.events.empty());
    ClassEventTestAccess::Raise(SinWhitePiece::S(App::Current()).FinishTurn);
    EXPECT_EQ(match.events, (std::vector<std::string>{"Turn 1"}));
    EXPECT_EQ(match.State().piecesCount, kPiecesAtStart);
}

TEST(SinGameManeger, WinningStopsTime) {
    TestApp t;
    SinMatchDriver match(t);
    float scaleSeen = -1;
    auto sub = SinGameManeger::S(App::Current()).GameEnds.Subscribe([&](int) { scaleSeen = t->time.timeScale; });
    match.Play(".Q");
    for (int i = 0; i < kPiecesPerSide; ++i) match.Play("W");
    EXPECT_EQ(match.events.back(), "GameEnds white");
    EXPECT_EQ(scaleSeen, 1.0f) << "the screen hears of the end before time stops";
    EXPECT_EQ(t->time.timeScale, 0.0f);
}

}  // namespace
