// The match screen's score and notices, following a scripted match through the real referee.
#include <gtest/gtest.h>

#include "SinMatchDriver.h"
#include "SingGamePlayerRig.h"
#include "match/SinGameManeger.h"
#include "platform/ui/Text.h"
#include "support/ClassEventTestAccess.h"

using namespace screen_test;

namespace {

struct Step {
    const char* script;
    const char* notice;
    const char* humanBox;
    const char* computerBox;
    int queenMarkerSeat;  // -1: none
};

}  // namespace

TEST(SingGamePlayerScore, BoxesAndNoticesFollowAScriptedMatch) {
    TestApp t;
    MakeAudio(t.app());
    SingGamePlayer* screen = MakeScreen(t.app());
    SinMatchDriver match(t);
    ASSERT_TRUE(screen);
    {
        SCOPED_TRACE("the first turn");
        EXPECT_EQ(Marker(*screen, 0), Color::Red()) << "the human's turn is marked before any strike";
        EXPECT_TRUE(screen->noticePanel->activeSelf());
        EXPECT_EQ(screen->noticeText->text, "Your turn");
        EXPECT_EQ(screen->scoreTexts[0]->text, "0 of 9, queen on board");
    }
    const Step steps[] = {
        {"T", "Your time is up!\nAI's turn", "0 of 9, queen on board", "0 of 9, queen on board", -1},
        {"T", "Time up for AI!\nYour turn", "0 of 9, queen on board", "0 of 9, queen on board", -1},
        {"W.", "You pocketed 1 white\nYour turn again", "1 of 9, queen on board", "0 of 9, queen on board", -1},
        {"WB.", "You pocketed 1 white and 1 black\nYour turn again", "2 of 9, queen on board",
         "1 of 9, queen on board", -1},
        {"Q.", "You pocketed the queen: cover her now!\nYour turn again", "2 of 9, queen to cover", "1 of 9", 0},
        {"W.", "You covered the queen!\nYour turn again", "3 of 9, queen covered", "1 of 9", -1},
        {"DW.", "Your foul! 1 white back on the board\nAI's turn", "3 of 9, queen covered", "1 of 9", -1},
        {"T", "Time up for AI!\nYour turn", "3 of 9, queen covered", "1 of 9", -1},
        {".", "AI's turn", "3 of 9, queen covered", "1 of 9", -1},
        {"B.", "AI pocketed 1 black\nAI's turn again", "3 of 9, queen covered", "2 of 9", -1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.script);
        match.Play(step.script);
        EXPECT_TRUE(screen->noticePanel->activeSelf());
        EXPECT_EQ(screen->noticeText->text, step.notice);
        EXPECT_EQ(screen->scoreTexts[0]->text, step.humanBox);
        EXPECT_EQ(screen->scoreTexts[1]->text, step.computerBox);
        for (int seat = 0; seat < SingGamePlayer::kSeats; ++seat)
            EXPECT_EQ(QueenShown(*screen, seat), seat == step.queenMarkerSeat) << "queen marker of seat " << seat;
    }
    t.Step(static_cast<int>(SingGamePlayer::kNoticeSeconds / kFixedStep) + 2);
    EXPECT_FALSE(screen->noticePanel->activeSelf()) << "a notice goes after its time";
}

TEST(SingGamePlayerScore, TheQueenReturnedUncoveredIsTold) {
    TestApp t;
    MakeAudio(t.app());
    SingGamePlayer* screen = MakeScreen(t.app());
    SinMatchDriver match(t);
    match.Play("Q.");
    match.Play(".");  // no cover: the queen goes back and the turn passes
    EXPECT_EQ(screen->noticeText->text, "The queen goes back to the centre\nAI's turn");
    EXPECT_EQ(screen->scoreTexts[0]->text, "0 of 9, queen on board");
}

TEST(SingGamePlayerScore, TheEndCardShowsTheFinalCounts) {
    TestApp t;
    MakeAudio(t.app());
    SingGamePlayer* screen = MakeScreen(t.app());
    t.Step();
    MatchState final = MatchState::SinglePlayer();
    final.whiteCount = 4;
    final.blackCount = 9;
    final.redaPot = true;
    auto& referee = SinGameManeger::S(App::Current());
    ClassEventTestAccess::Raise(referee.ScoreChanged, static_cast<const MatchState&>(final));
    ClassEventTestAccess::Raise(referee.GameEnds, 1);
    EXPECT_EQ(screen->gameEndWinner->text, "You Lost");
    EXPECT_EQ(screen->gameEndScore->text, "You 4 - 9 AI");
    EXPECT_EQ(screen->scoreTexts[1]->text.substr(0, 6), "9 of 9");
}
