#include <gtest/gtest.h>

#include "app/AutoplayBot.h"
#include "model/HostingScreen.h"
#include "app/MatchReport.h"
#include "hosting/PluginController.h"
#include "match/SinGameManeger.h"
#include "opponent/Opponent.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "scenes/GameContent.h"
#include "scenes/SceneNames.h"
#include "shot/SinBlackPiece.h"
#include "shot/SinDiskMove.h"
#include "shot/SinReda.h"
#include "shot/SinWhitePiece.h"
#include "support/TestApp.h"

namespace {

// Watches every strike of a match and checks what the referee and the pieces say against the
// pieces really on the board.
class MatchAudit {
public:
    explicit MatchAudit(App& app) : app_(app) {
        subs_ += SinDiskMove::S(App::Current()).OnHit.Subscribe([this] { StrikeMade(); });
        subs_ += Opponent::S(App::Current()).OnHit.Subscribe([this] { StrikeMade(); });
        for (SinPieceEvents* e : std::initializer_list<SinPieceEvents*>{&SinWhitePiece::S(App::Current()), &SinBlackPiece::S(App::Current()), &SinReda::S(App::Current())}) {
            subs_ += e->EventFall.Subscribe([this](int c) {
                ++reports_;
                trace_ += " fall" + std::to_string(c);
            });
            subs_ += e->FinishTurn.Subscribe([this] { ++reports_; });
            subs_ += e->RespawnDisplacedPieces.Subscribe([this](int c) {
                ++reports_;
                trace_ += " off" + std::to_string(c);
            });
        }
        subs_ += SinGameManeger::S(App::Current()).RespawnPiece.Subscribe([this](int c) { trace_ += " back" + std::to_string(c); });
        subs_ += SinDiskMove::S(App::Current()).OnDiskFall.Subscribe([this] { trace_ += " diskfall"; });
        subs_ += Opponent::S(App::Current()).OnDiskFall.Subscribe([this] { trace_ += " diskfall"; });
        subs_ += SinGameManeger::S(App::Current()).OnNewTurn.Subscribe([this](int) { StrikeOver(); });
        subs_ += SinGameManeger::S(App::Current()).GameEnds.Subscribe([this](int) { StrikeOver(); });
    }

    int strikes = 0;
    int failures = 0;

private:
    template <class T>
    int OnBoard() const {
        int n = 0;
        for (T* p : app_.FindObjectsOfType<T>())
            if (!p->gameObject().Destroyed()) ++n;
        return n;
    }

    void StrikeMade() {
        // A timed-out turn has no strike; a strike that follows a time-out starts its own count.
        ++strikes;
        inStrike_ = true;
        reports_ = 0;
        trace_.clear();
        expected_ = OnBoard<SinWhitePiece>() + OnBoard<SinBlackPiece>() + OnBoard<SinReda>();
    }

    void StrikeOver() {
        if (!inStrike_) return;
        inStrike_ = false;
        // The last report arrives from inside a piece's check, before that piece has destroyed
        // itself: the board is counted once the frame is over.
        pending_ = true;
    }

public:
    // Call after every frame.
    void Settle() {
        if (!pending_) return;
        pending_ = false;
        auto* referee = app_.FindObjectOfType<SinGameManeger>();
        ASSERT_NE(referee, nullptr);
        const MatchState& s = referee->State();
        auto check = [&](bool ok, const std::string& what) {
            if (!ok) {
                ++failures;
                ADD_FAILURE() << "strike " << strikes << ": " << what << " [" << trace_ << " ] redInHole "
                              << s.redInHole << " redaPot " << s.redaPot;
            }
        };
        check(reports_ == expected_, "reports " + std::to_string(reports_) + " of " + std::to_string(expected_));
        int whites = OnBoard<SinWhitePiece>(), blacks = OnBoard<SinBlackPiece>(), queens = OnBoard<SinReda>();
        check(whites == 9 - s.whiteCount, "whites on board " + std::to_string(whites) + ", count " + std::to_string(s.whiteCount));
        check(blacks == 9 - s.blackCount, "blacks on board " + std::to_string(blacks) + ", count " + std::to_string(s.blackCount));
        check(queens == ((s.redInHole || s.redaPot) ? 0 : 1), "queens on board " + std::to_string(queens));
        if (s.winner == 2) check(s.piecesCount == whites + blacks + queens, "piecesCount " + std::to_string(s.piecesCount));
    }

private:
    App& app_;
    SubscriptionSet subs_;
    int reports_ = 0;
    int expected_ = 0;
    bool inStrike_ = false;
    bool pending_ = false;
    std::string trace_;
};

}  // namespace

class WholeMatch : public ::testing::TestWithParam<int> {};

TEST_P(WholeMatch, EndsWithAWinnerAndEveryStrikeAddsUp) {
    TestApp t(static_cast<std::uint64_t>(GetParam()));
    GameContent::RegisterAll(t.app());
    HostingScreen::S(App::Current()).showProjectile = GetParam() % 2 == 0;
    GameObject* bot = t->CreateObject("AutoplayBot");
    t->DontDestroyOnLoad(bot);
    bot->AddComponent<AutoplayBot>();
    MatchReport report(App::Current(), nullptr);
    MatchAudit audit(t.app());
    t->Scenes().LoadScene(SceneNames::kSinglePlayer);
    while (!report.over() && report.strikes() < 600 && report.SecondsSinceProgress(t.app()) < 90 &&
           audit.failures < 5) {
        t.Step();
        audit.Settle();
    }
    EXPECT_TRUE(report.over()) << report.strikes() << " strikes, stalled for "
                               << report.SecondsSinceProgress(t.app()) << " s";
    EXPECT_GT(audit.strikes, 5);
    EXPECT_EQ(audit.failures, 0);
    // The summary's figures per seat add up to the match's.
    EXPECT_EQ(report.seat(0).strikes + report.seat(1).strikes, report.strikes());
    EXPECT_EQ(report.seat(0).fouls + report.seat(1).fouls, report.fouls());
    EXPECT_GT(report.seat(0).strikes, 0);
    EXPECT_GT(report.seat(1).strikes, 0);
}

// Seeds in which both sides strike: with seed 1 the bot now clears the board in nine strikes
// before the computer ever plays.
INSTANTIATE_TEST_SUITE_P(Seeds, WholeMatch, ::testing::Values(5, 2, 3, 4));
