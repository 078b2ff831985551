/*
 * Plays single-player tables headlessly and checks what the practice choice, the R key and the end
 * card's PLAY AGAIN button do to a match. Each test builds a SoloTable, which stores the choices
 * in the app, subscribes to the match's events, loads the scene and runs it to the first turn.
 * Tests then drive the table through a bot, typed text or a button press, and read back the
 * counters, the piece positions and the referee. A restart is recognised by a changed referee
 * pointer, so the old pointer has to be taken before the restart is triggered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/MatchReport.h"
#include "match/SinGameManeger.h"
#include "model/HostingScreen.h"
#include "model/MatchModel.h"
#include "model/SoloChoices.h"
#include "opponent/Opponent.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "scenes/GameContent.h"
#include "scenes/SceneNames.h"
#include "shot/SinBlackPiece.h"
#include "shot/SinDiskMove.h"
#include "shot/SinReda.h"
#include "shot/SinWhitePiece.h"
#include "support/TestApp.h"

namespace {

// A single-player table with the given choices, up to the human's first turn.
class SoloTable {
public:
    // The choices and subscriptions come before LoadScene, so the match starts with those choices
    // and its first OnNewTurn is recorded too. The handlers capture this, so the table must stay
    // where it was built.
    SoloTable(bool practice, bool easy, ComputerStrength strength, std::uint64_t seed = 5) : t(seed) {
        GameContent::RegisterAll(t.app());
        HostingScreen::S(t.app()).showProjectile = easy;
        SoloChoices::Of(t.app()).practice = practice;
        SoloChoices::Of(t.app()).strength = strength;
        subs += Opponent::S(t.app()).OnHit.Subscribe([this] { ++computerStrikes; });
        subs += SinGameManeger::S(t.app()).TurnTimedOut.Subscribe([this](int) { ++timeOuts; });
        subs += SinGameManeger::S(t.app()).OnNewTurn.Subscribe([this](int seat) { seats.push_back(seat); });
        t->Scenes().LoadScene(SceneNames::kSinglePlayer);
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
        // used in a constructor.
        EXPECT_TRUE(FirstTurn());
    }

    bool FirstTurn() {
        return t->RunUntil([&] { return t->FindObjectOfType<SinDiskMove>() != nullptr; }, 600, kFixedStep);
    }
    GameObject* AddBot() {
        GameObject* bot = t->CreateObject("AutoplayBot");
        // Keeps the bot through scene loads, so it would go on playing in a restarted match unless
        // a test destroys it first.
        t->DontDestroyOnLoad(bot);
        bot->AddComponent<AutoplayBot>();
        return bot;
    }
    SinGameManeger* Referee() { return t->FindObjectOfType<SinGameManeger>(); }
    // Where every piece on the board stands, in one order whatever the objects' order.
    std::vector<Vec3> Board() {
        std::vector<Vec3> out;
        for (auto* p : t->FindObjectsOfType<SinWhitePiece>()) out.push_back(p->transform().position());
        for (auto* p : t->FindObjectsOfType<SinBlackPiece>()) out.push_back(p->transform().position());
        for (auto* p : t->FindObjectsOfType<SinReda>()) out.push_back(p->transform().position());
        // Farthest pairs two boards by index, so both need the same order: by x, then by z on a
        // tie, which puts (1, 0, 2) before (1, 0, 3).
        std::sort(out.begin(), out.end(), [](Vec3 a, Vec3 b) { return a.x != b.x ? a.x < b.x : a.z < b.z; });
        return out;
    }
    // Runs until a new referee (a new match) is up and its first turn has begun.
    bool NewMatch(const SinGameManeger* old) {
        // The old match can still satisfy the SinDiskMove check, hence the test for a different
        // referee. The old pointer is only compared, never dereferenced, so it may already be
        // dangling.
        return t->RunUntil(
                   [&] {
                       SinGameManeger* r = Referee();
                       return r && r != old && t->FindObjectOfType<SinDiskMove>() != nullptr;
                   },
                   900, kFixedStep);
    }

    // Declared before subs so that it is destroyed after it: the subscriptions end while the app
    // still exists.
    TestApp t;
    SubscriptionSet subs;
    int computerStrikes = 0;
    int timeOuts = 0;
    std::vector<int> seats;
};

// Entries beyond the shorter list are ignored and an empty list gives 0, so a caller that needs
// equal boards must compare the sizes as well.
float Farthest(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
    float worst = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) worst = std::max(worst, Distance(a[i], b[i]));
    return worst;
}

}  // namespace

// Strike after strike the turn comes back to the player: the computer never comes on, and no
// turn is lost on a clock however long the player waits.
TEST(PracticeTable, EveryStrikeIsThePlayersAndNoClockRuns) {
    SoloTable table(true, true, ComputerStrength::Expert);
    table.t.Seconds(40);
    EXPECT_EQ(table.timeOuts, 0) << "forty seconds without a strike";
    EXPECT_NE(table.t->FindObjectOfType<SinDiskMove>(), nullptr) << "the same turn still waits";

    table.AddBot();
    MatchReport report(table.t.app(), nullptr);
    bool computerOnBoard = false;
    table.t->RunUntil(
        [&] {
            // Latches: one sighting of an Opponent is kept even if it is gone again by the time
            // the run ends.
            computerOnBoard = computerOnBoard || table.t->FindObjectOfType<Opponent>() != nullptr;
            return report.strikes() >= 5 || report.over();
        },
        20000, kFixedStep);
    EXPECT_GE(report.strikes(), 5);
    EXPECT_FALSE(computerOnBoard);
    EXPECT_EQ(table.computerStrikes, 0);
    EXPECT_EQ(table.timeOuts, 0);
    // all_of is true for an empty list, so without this the seat check could pass with no turn
    // recorded.
    ASSERT_FALSE(table.seats.empty());
    EXPECT_TRUE(std::all_of(table.seats.begin(), table.seats.end(), [](int s) { return s == 0; }));
}

// R sets every piece back where the match opened, with the counts back to nothing.
TEST(PracticeTable, TheResetKeyPutsTheOpeningBack) {
    SoloTable table(true, true, ComputerStrength::Expert);
    const std::vector<Vec3> opening = table.Board();
    ASSERT_EQ(opening.size(), 19u);

    GameObject* bot = table.AddBot();
    MatchReport report(table.t.app(), nullptr);
    // The second turn begins only once the first strike is done, so two turns mean one strike.
    ASSERT_TRUE(table.t->RunUntil([&] { return report.turns() >= 2; }, 6000, kFixedStep)) << "one strike played out";
    // Removed before the reset, or it could strike on the new table before the pieces are compared
    // with the opening.
    table.t->Destroy(bot);
    table.t.Step();
    ASSERT_GT(Farthest(table.Board(), opening), 0.01f) << "the break moved the pieces";

    const SinGameManeger* before = table.Referee();
    Input::Of(table.t.app()).TypeText("r");
    ASSERT_TRUE(table.NewMatch(before));
    const std::vector<Vec3> again = table.Board();
    ASSERT_EQ(again.size(), opening.size());
    // A hundred times tighter than the 0.01 that counted as moved above, so a board left as the
    // strike made it cannot pass.
    EXPECT_LT(Farthest(again, opening), 1e-4f);
    const MatchState& s = table.Referee()->State();
    EXPECT_EQ(s.whiteCount, 0);
    EXPECT_EQ(s.blackCount, 0);
    EXPECT_TRUE(SoloChoices::Of(table.t.app()).practice) << "still a practice table";
}

// Outside practice R is only a letter: the match goes on.
TEST(PracticeTable, TheResetKeyDoesNothingInAMatch) {
    SoloTable table(false, true, ComputerStrength::Expert);
    const SinGameManeger* before = table.Referee();
    Input::Of(table.t.app()).TypeText("r");
    table.t.Seconds(2);
    EXPECT_EQ(table.Referee(), before);
}

// PLAY AGAIN on the end card: a fresh match, with Hard, the strength and practice as they were.
TEST(PlayAgain, StartsANewMatchWithTheSameChoices) {
    struct Row {
        bool practice;
        bool easy;
        ComputerStrength strength;
    };
    // The two rows differ in all three choices, so one that fell back to a fixed value on restart
    // would fail in at least one row.
    for (const Row& r : {Row{false, false, ComputerStrength::Club}, Row{true, true, ComputerStrength::Casual}}) {
        SCOPED_TRACE(r.practice ? "practice" : "hard, club");
        SoloTable table(r.practice, r.easy, r.strength);
        SinGameManeger* referee = table.Referee();
        ASSERT_NE(referee, nullptr);
        // Ends the match directly, with no strikes played, which brings up the end card and stops
        // game time.
        referee->GameEnd(1);
        table.t.Step();
        ASSERT_EQ(table.t->time.timeScale, 0.0f) << "the match is over";
        Button* again = nullptr;
        for (Button* b : table.t->FindObjectsOfType<Button>())
            if (b->gameObject().name == "BTN_PlayAgain") again = b;
        ASSERT_NE(again, nullptr) << "the end card offers PLAY AGAIN";
        again->Press();
        ASSERT_TRUE(table.NewMatch(referee));
        EXPECT_EQ(table.t->time.timeScale, 1.0f);
        EXPECT_EQ(table.Referee()->State().winner, Winner::kNone);
        EXPECT_EQ(table.Board().size(), 19u);
        EXPECT_EQ(HostingScreen::S(table.t.app()).showProjectile, r.easy);
        EXPECT_EQ(SoloChoices::Of(table.t.app()).strength, r.strength);
        EXPECT_EQ(SoloChoices::Of(table.t.app()).practice, r.practice);
        EXPECT_EQ(table.t->Scenes().ActiveSceneName(), SceneNames::kSinglePlayer);
    }
}
