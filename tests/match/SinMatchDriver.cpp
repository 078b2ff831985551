#include "SinMatchDriver.h"

#include "opponent/Opponent.h"
#include "shot/SinBlackPiece.h"
#include "shot/SinDiskMove.h"
#include "shot/SinReda.h"
#include "shot/SinWhitePiece.h"
#include "support/ClassEventTestAccess.h"

namespace {

const char* NameOf(PieceKind kind) {
    switch (kind) {
        case PieceKind::Queen: return "queen";
        case PieceKind::White: return "white";
        case PieceKind::Black: return "black";
    }
    return "?";
}

SinPieceEvents& EventsOf(PieceKind kind) {
    switch (kind) {
        case PieceKind::Queen: return SinReda::S(App::Current());
        case PieceKind::White: return SinWhitePiece::S(App::Current());
        case PieceKind::Black: break;
    }
    return SinBlackPiece::S(App::Current());
}

struct Action {
    enum Type { Fall, Displaced, Still, StrikerFalls } type;
    PieceKind kind = PieceKind::Queen;
    bool IsReport() const { return type != StrikerFalls; }
};

}  // namespace

int& SinMatchDriver::Board::Of(PieceKind kind) {
    switch (kind) {
        case PieceKind::Queen: return queen;
        case PieceKind::White: return white;
        case PieceKind::Black: break;
    }
    return black;
}

SinMatchDriver::SinMatchDriver(TestApp& t) : t_(t) {
    auto& s = SinGameManeger::S(App::Current());
    subscriptions_ += s.OnDiskSpawnGamePlayer.Subscribe([this](int seat, bool redInHole, bool foul) {
        EXPECT_EQ(announcedSeat_, -1) << "two turns announced without a new turn between them";
        announcedSeat_ = seat;
        ++turnChanges_;
        events.push_back("Turn " + std::to_string(seat) + (redInHole ? " queen" : "") + (foul ? " foul" : ""));
    });
    subscriptions_ += s.OnNewTurn.Subscribe([this](int seat) {
        EXPECT_EQ(seat, announcedSeat_) << "OnNewTurn must follow OnDiskSpawnGamePlayer for the same seat";
        announcedSeat_ = -1;
    });
    subscriptions_ += s.GameEnds.Subscribe([this](int winner) {
        ++turnChanges_;
        events.push_back(std::string("GameEnds ") + (winner == Winner::kWhiteSide ? "white" : "black"));
    });
    subscriptions_ += s.RespawnPiece.Subscribe([this](int code) {
        auto kind = KindOfCode(code);
        ASSERT_TRUE(kind) << "RespawnPiece with code " << code;
        ++board_.Of(*kind);
        events.push_back(std::string("Respawn ") + NameOf(*kind));
    });
    referee_ = t_->CreateObject("GameManeger")->AddComponent<SinGameManeger>();
    t_.Step();  // the scene starts
}

void SinMatchDriver::Play(std::string_view script) {
    SCOPED_TRACE("strike \"" + std::string(script) + "\"");
    if (script == "T") {
        int before = turnChanges_;
        ClassEventTestAccess::Raise(SinDiskMove::S(App::Current()).OnTimerEnds);
        EXPECT_EQ(turnChanges_, before + 1) << "a time-out changes the turn at once";
    } else {
        Strike(script);
    }
    EXPECT_EQ(announcedSeat_, -1) << "turn announced without OnNewTurn";
}

void SinMatchDriver::Strike(std::string_view script) {
    // Every piece on the board reports once; those the script does not name report "in play".
    Board still = board_;
    std::vector<Action> named;
    for (char c : script) {
        switch (c) {
            case 'W': named.push_back({Action::Fall, PieceKind::White}); break;
            case 'B': named.push_back({Action::Fall, PieceKind::Black}); break;
            case 'Q': named.push_back({Action::Fall, PieceKind::Queen}); break;
            case 'w': named.push_back({Action::Displaced, PieceKind::White}); break;
            case 'b': named.push_back({Action::Displaced, PieceKind::Black}); break;
            case 'q': named.push_back({Action::Displaced, PieceKind::Queen}); break;
            case 'D': named.push_back({Action::StrikerFalls}); break;
            case '.': named.push_back({Action::Still}); break;  // placeholder, expanded below
            default: FAIL() << "unknown script character '" << c << "'";
        }
        if (named.back().type == Action::Fall || named.back().type == Action::Displaced) {
            ASSERT_GT(still.Of(named.back().kind), 0) << "no " << NameOf(named.back().kind) << " on the board";
            --still.Of(named.back().kind);
        }
    }
    if (script.find('.') == std::string_view::npos) named.push_back({Action::Still});

    std::vector<Action> actions;
    for (const Action& a : named) {
        if (a.type != Action::Still) {
            actions.push_back(a);
            continue;
        }
        // In single-player the queen judges itself a second after the others.
        for (int i = 0; i < still.white; ++i) actions.push_back({Action::Still, PieceKind::White});
        for (int i = 0; i < still.black; ++i) actions.push_back({Action::Still, PieceKind::Black});
        for (int i = 0; i < still.queen; ++i) actions.push_back({Action::Still, PieceKind::Queen});
    }

    std::size_t lastReport = 0;
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (actions[i].IsReport()) lastReport = i;

    ASSERT_EQ(lastReport + 1, actions.size()) << "the striker must fall before the last report";

    const int before = turnChanges_;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const Action& a = actions[i];
        switch (a.type) {
            case Action::Fall: RaiseFall(a.kind, false); break;
            case Action::Displaced: RaiseFall(a.kind, true); break;
            case Action::Still: RaiseStill(a.kind); break;
            case Action::StrikerFalls:
                if (State().index == kHumanSeat)
                    ClassEventTestAccess::Raise(SinDiskMove::S(App::Current()).OnDiskFall);
                else
                    ClassEventTestAccess::Raise(Opponent::S(App::Current()).OnDiskFall);
                break;
        }
        const int expected = before + (i >= lastReport ? 1 : 0);
        ASSERT_EQ(turnChanges_, expected) << "after report " << i + 1 << " of " << lastReport + 1;
    }
}

void SinMatchDriver::RaiseFall(PieceKind kind, bool displaced) {
    --board_.Of(kind);  // the piece destroys itself right after its report
    if (displaced)
        ClassEventTestAccess::Raise(EventsOf(kind).RespawnDisplacedPieces, CodeOf(kind));
    else
        ClassEventTestAccess::Raise(EventsOf(kind).EventFall, CodeOf(kind));
}

void SinMatchDriver::RaiseStill(PieceKind kind) { ClassEventTestAccess::Raise(EventsOf(kind).FinishTurn); }

void SinMatchDriver::CheckInvariants(std::string_view context) const {
    SCOPED_TRACE(std::string(context));
    const MatchState& s = State();
    EXPECT_EQ(s.piecesCount, board_.Total()) << "reports due must be the pieces on the board";
    EXPECT_EQ(s.piecesReciveCount, 0);
    EXPECT_FALSE(s.diskFall);
    EXPECT_FALSE(s.doNotChange);
    // A piece is on the board or credited to a side; penalties move one from a count to the board.
    EXPECT_EQ(board_.white + s.whiteCount, kPiecesPerSide);
    EXPECT_EQ(board_.black + s.blackCount, kPiecesPerSide);
    EXPECT_EQ(board_.queen + (s.redInHole || s.redaPot ? 1 : 0), 1);
    EXPECT_FALSE(s.redInHole && s.redaPot);
    if (s.winner == Winner::kNone) {
        EXPECT_EQ(s.index, s.connCount % kSinglePlayerSeats);
        EXPECT_FALSE(s.foulStrike) << "a foul is shown for one turn only";
        EXPECT_EQ(t_.app().time.timeScale, 1.0f);
    } else {
        EXPECT_TRUE(s.redaPot) << "nobody wins before the queen is covered";
        EXPECT_EQ(s.CountOf(s.winner == Winner::kWhiteSide ? PieceKind::White : PieceKind::Black), kPiecesPerSide);
        EXPECT_EQ(t_.app().time.timeScale, 0.0f);
    }
}
