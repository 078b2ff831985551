#include "match/StrikeNews.h"

#include <algorithm>

std::string StrikeNews::Name(int seat) const { return IsYou(seat) ? "You" : other_; }

std::string StrikeNews::TurnLine(int seat, bool again) const {
    const std::string whose = IsYou(seat) ? "Your" : Name(seat) + "'s";
    return whose + (again ? " turn again" : " turn");
}

// "2 white and 1 black", the queen last: counts read better than a list of pieces.
std::string StrikeNews::Pieces(const std::vector<PieceKind>& kinds, bool withQueen) const {
    std::vector<std::string> parts;
    for (PieceKind kind : {PieceKind::White, PieceKind::Black}) {
        const auto n = std::count(kinds.begin(), kinds.end(), kind);
        if (n > 0) parts.push_back(std::to_string(n) + (kind == PieceKind::White ? " white" : " black"));
    }
    if (withQueen && std::count(kinds.begin(), kinds.end(), PieceKind::Queen) > 0) parts.push_back("the queen");
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += i + 1 == parts.size() ? " and " : ", ";
        out += parts[i];
    }
    return out;
}

std::string StrikeNews::Close(int striker, int next, bool foul, const MatchState& before, const MatchState& after) {
    const std::string who = Name(striker);
    std::string news;
    if (timedOut_) {
        news = IsYou(striker) ? std::string("Your time is up!") : "Time up for " + who + "!";
    } else if (foul) {
        const std::string back = Pieces(putBack_, true);
        news = (IsYou(striker) ? std::string("Your foul!") : "Foul by " + who + "!") +
               (back.empty() ? "" : " " + back + " back on the board");
    } else if (after.redaPot && !before.redaPot) {
        news = who + " covered the queen!";
    } else if (after.redInHole && !before.redInHole) {
        news = who + (IsYou(striker) ? " pocketed the queen: cover her now!" : " pocketed the queen");
    } else {
        const bool queenBack = std::count(putBack_.begin(), putBack_.end(), PieceKind::Queen) > 0;
        const std::string scored = Pieces(pocketed_, false);
        if (!scored.empty()) news = who + " pocketed " + scored;
        if (queenBack) news += (news.empty() ? "" : ". ") + std::string("The queen goes back to the centre");
    }
    pocketed_.clear();
    putBack_.clear();
    timedOut_ = false;
    const std::string turn = TurnLine(next, next == striker);
    return news.empty() ? turn : news + "\n" + turn;
}
