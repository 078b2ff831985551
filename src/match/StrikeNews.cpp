#include "match/StrikeNews.h"

#include <algorithm>

namespace {

constexpr int kPartnerSeats = 4;

// A sentence that opens with a seat's name opens with a capital, whatever the name says.
std::string Opening(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

}  // namespace

StrikeNews::StrikeNews(int yourSeat, std::string other) : yourSeat_(yourSeat) {
    names_.assign(2, "");
    if (yourSeat == 0 || yourSeat == 1) names_[static_cast<size_t>(1 - yourSeat)] = std::move(other);
}

StrikeNews::StrikeNews(int yourSeat, std::vector<std::string> names) : yourSeat_(yourSeat), names_(std::move(names)) {}

void StrikeNews::SetViewpoint(int yourSeat, std::vector<std::string> names) {
    yourSeat_ = yourSeat;
    names_ = std::move(names);
}

bool StrikeNews::IsPartner(int seat) const {
    return names_.size() == kPartnerSeats && yourSeat_ >= 0 && seat != yourSeat_ && seat % 2 == yourSeat_ % 2;
}

std::string StrikeNews::Name(int seat) const {
    if (IsYou(seat)) return "You";
    // A seat the screen has no name for still reads as someone.
    const std::string name = seat >= 0 && static_cast<size_t>(seat) < names_.size() && !names_[static_cast<size_t>(seat)].empty()
                                 ? names_[static_cast<size_t>(seat)]
                                 : "Player " + std::to_string(seat + 1);
    return IsPartner(seat) ? "your partner " + name : name;
}

std::string StrikeNews::TurnLine(int seat, bool again) const {
    const std::string whose = IsYou(seat) ? "Your" : Opening(Name(seat)) + "'s";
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
    const std::string opening = Opening(who);
    std::string news;
    if (timedOut_) {
        news = IsYou(striker) ? std::string("Your time is up!") : "Time up for " + who + "!";
    } else if (foul) {
        const std::string back = Pieces(putBack_, true);
        news = (IsYou(striker) ? std::string("Your foul!") : "Foul by " + who + "!") +
               (back.empty() ? "" : " " + back + " back on the board");
    } else if (after.redaPot && !before.redaPot) {
        news = opening + " covered the queen!";
    } else if (after.redInHole && !before.redInHole) {
        news = opening + (IsYou(striker) ? " pocketed the queen: cover her now!" : " pocketed the queen");
    } else {
        const bool queenBack = std::count(putBack_.begin(), putBack_.end(), PieceKind::Queen) > 0;
        const std::string scored = Pieces(pocketed_, false);
        if (!scored.empty()) news = opening + " pocketed " + scored;
        if (queenBack) news += (news.empty() ? "" : ". ") + std::string("The queen goes back to the centre");
    }
    Forget();
    const std::string turn = TurnLine(next, next == striker);
    return news.empty() ? turn : news + "\n" + turn;
}

void StrikeNews::Forget() {
    pocketed_.clear();
    putBack_.clear();
    timedOut_ = false;
}
