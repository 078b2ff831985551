#include "model/MatchModel.h"

#include <string>

#include "platform/core/Log.h"

std::optional<PieceKind> KindOfCode(int code) {
    switch (code) {
        case CodeOf(PieceKind::Queen): return PieceKind::Queen;
        case CodeOf(PieceKind::White): return PieceKind::White;
        case CodeOf(PieceKind::Black): return PieceKind::Black;
        default: return std::nullopt;
    }
}

std::optional<int> PieceNumberFromName(std::string_view name) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (name.size() < 3 || !digit(name[1]) || !digit(name[2])) {
        Log::Warn("Object \"{}\" carries no piece number in its name; not treated as a piece", std::string(name));
        return std::nullopt;
    }
    return (name[1] - '0') * 10 + (name[2] - '0');
}

int SeatOf(int connCount, int seatCount) {
    if (seatCount <= 0) {
        Log::Error("Turn order asked for a seat in a match of {} seats; using seat 0", seatCount);
        return 0;
    }
    // connCount only grows from 0, but a negative one must still name a real seat.
    int seat = connCount % seatCount;
    return seat < 0 ? seat + seatCount : seat;
}
