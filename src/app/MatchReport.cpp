#include "app/MatchReport.h"

#include <nlohmann/json.hpp>

#include "match/SinGameManeger.h"
#include "opponent/Opponent.h"
#include "shot/SinBlackPiece.h"
#include "shot/SinDiskMove.h"
#include "shot/SinReda.h"
#include "shot/SinWhitePiece.h"

MatchReport::MatchReport(App& app, std::FILE* out) : app_(app), out_(out) {
    lastProgress_ = app.time.time;
    subs_ += SinDiskMove::S(app).OnHit.Subscribe([this] { StrikeMade(); });
    subs_ += Opponent::S(app).OnHit.Subscribe([this] { StrikeMade(); });
    subs_ += SinDiskMove::S(app).OnDiskFall.Subscribe([this] { diskFell_ = true; });
    subs_ += Opponent::S(app).OnDiskFall.Subscribe([this] { diskFell_ = true; });
    subs_ += SinDiskMove::S(app).OnTimerEnds.Subscribe([this] {
        if (out_) std::fprintf(out_, "turn %d: seat %d ran out of time\n", turns_ + 1, strikingSeat_);
    });
    subs_ += SinWhitePiece::S(app).EventFall.Subscribe([this](int) { ++white_; });
    subs_ += SinBlackPiece::S(app).EventFall.Subscribe([this](int) { ++black_; });
    subs_ += SinReda::S(app).EventFall.Subscribe([this](int) { ++queen_; });
    subs_ += SinGameManeger::S(app).RespawnPiece.Subscribe([this](int) { ++returned_; });
    subs_ += SinGameManeger::S(app).OnDiskSpawnGamePlayer.Subscribe(
        [this](int seat, bool redInHole, bool foul) { TurnBegins(seat, redInHole, foul); });
    subs_ += SinGameManeger::S(app).GameEnds.Subscribe([this](int winner) {
        TurnBegins(-1, false, false);
        winner_ = winner;
        if (out_) std::fprintf(out_, "match over: %s side wins\n", winner == 0 ? "white (human)" : "black (computer)");
    });
}

void MatchReport::StrikeMade() {
    ++strikes_;
    ++seats_[strikingSeat_ == 0 ? 0 : 1].strikes;
    lastProgress_ = app_.time.time;
}

void MatchReport::TurnBegins(int nextSeat, bool redInHole, bool foul) {
    ++turns_;
    if (foul) ++fouls_;
    SeatFigures& striker = seats_[strikingSeat_ == 0 ? 0 : 1];
    if (foul) ++striker.fouls;
    striker.pocketed += (strikingSeat_ == 0 ? white_ : black_) + queen_;
    if (out_) {
        std::fprintf(out_,
                     "turn %d: seat %d (%s) pocketed white %d, black %d, queen %d%s; %d put back; foul %s; "
                     "queen %s; next seat %d\n",
                     turns_, strikingSeat_, strikingSeat_ == 0 ? "human" : "computer", white_, black_, queen_,
                     diskFell_ ? ", striker fell" : "", returned_, foul ? "yes" : "no",
                     redInHole ? "waiting for cover" : "not waiting", nextSeat);
        std::fflush(out_);
    }
    white_ = black_ = queen_ = returned_ = 0;
    diskFell_ = false;
    if (nextSeat >= 0) strikingSeat_ = nextSeat;
    lastProgress_ = app_.time.time;
}

float MatchReport::SecondsSinceProgress(const App& app) const { return app.time.time - lastProgress_; }

std::string MatchReport::SummaryJson(float gameSeconds, float wallSeconds, const std::string& strength) const {
    nlohmann::ordered_json j;
    j["winner"] = winner_;
    j["strength"] = strength;
    j["strikes"] = strikes_;
    j["fouls"] = fouls_;
    j["game_seconds"] = gameSeconds;
    j["wall_seconds"] = wallSeconds;
    j["seats"] = nlohmann::ordered_json::array();
    for (const SeatFigures& f : seats_)
        j["seats"].push_back(nlohmann::ordered_json{{"strikes", f.strikes}, {"pocketed", f.pocketed}, {"fouls", f.fouls}});
    return j.dump();
}
