#pragma once
// The vocabulary of a match, shared by the referees, the pieces, the strikers, the board set-up,
// the computer opponent and the screens: piece kinds and how pieces are identified, seats and
// sides, winner values, the board's holes and heights, and the tags that objects carry.
#include <array>
#include <optional>
#include <string_view>

#include "platform/core/Math.h"

// --- pieces ----------------------------------------------------------------------------------

// The single-player piece code is the kind's value: single-player pieces report their kind, not
// their identity.
enum class PieceKind : int { Queen = 0, White = 1, Black = 2 };

inline constexpr int kPiecesPerSide = 9;
// Queen, nine white and nine black: what the board holds at the first strike.
inline constexpr int kPiecesAtStart = 1 + 2 * kPiecesPerSide;

constexpr int CodeOf(PieceKind kind) { return static_cast<int>(kind); }
// Empty for a value that is not a piece code.
std::optional<PieceKind> KindOfCode(int code);

// Networked pieces are numbered by their template's place in the networked referee's list:
// 0 the queen, 1 to 9 black, 10 to 18 white.
inline constexpr int kPieceNumberCount = kPiecesAtStart;
inline constexpr int kQueenNumber = 0;
inline constexpr int kFirstWhiteNumber = 10;

// Any number of 10 or more is white and 1 to 9 black, so a number read from a name never needs a
// range check to get its kind; indexing the template list with it does.
constexpr PieceKind KindOfNumber(int number) {
    if (number >= kFirstWhiteNumber) return PieceKind::White;
    return number > kQueenNumber ? PieceKind::Black : PieceKind::Queen;
}

// A networked piece carries its number as two decimal digits at the second and third characters
// of its object name; the first character and anything after the third (a copy's suffix) are free.
// A name without them is not a piece: that is logged and gives an empty result.
std::optional<int> PieceNumberFromName(std::string_view name);

// --- seats and sides -------------------------------------------------------------------------

// White belongs to the even seats, black to the odd ones; the value is also the winner value.
enum class Side : int { White = 0, Black = 1 };

inline constexpr int kSinglePlayerSeats = 2;
inline constexpr int kHumanSeat = 0;
inline constexpr int kComputerSeat = 1;

constexpr Side SideOfSeat(int seat) { return seat % 2 == 0 ? Side::White : Side::Black; }
constexpr PieceKind KindOfSide(Side side) { return side == Side::White ? PieceKind::White : PieceKind::Black; }
// The queen belongs to neither side.
constexpr bool IsOwnPiece(PieceKind kind, int seat) {
    return kind != PieceKind::Queen && kind == KindOfSide(SideOfSeat(seat));
}

// The seat that strikes after `connCount` turn changes. A match without seats (a networked one
// before its seat list arrives) is logged and answers seat 0.
int SeatOf(int connCount, int seatCount);

namespace Winner {
inline constexpr int kWhiteSide = static_cast<int>(Side::White);
inline constexpr int kBlackSide = static_cast<int>(Side::Black);
inline constexpr int kNone = 2;
}  // namespace Winner

// --- board -----------------------------------------------------------------------------------

inline constexpr int kHoleCount = 4;
// World units; the playing surface is y = 0 with the board's centre at the origin. A copy of the
// board's layout, which the scenes check it against when they compile.
inline constexpr std::array<Vec3, kHoleCount> kHoleCentres{
    Vec3{-0.369f, 0, 0.369f},
    Vec3{-0.369f, 0, -0.369f},
    Vec3{0.369f, 0, -0.369f},
    Vec3{0.369f, 0, 0.369f},
};

// A piece at or above kOnBoardMinY is on the board; below it and at or above kInHoleMinY it lies
// in a hole's catch; lower still it has left the board.
inline constexpr float kOnBoardMinY = -0.03f;
inline constexpr float kInHoleMinY = -0.53f;

// The cushions' inner faces stand at x and z = +-kPlayingFieldHalf. A piece whose centre lies
// beyond them rests on the frame or has left the board: it is out of play, whatever its height.
inline constexpr float kPlayingFieldHalf = 0.395f;
// The board's outer edge, that of its frame, stands at x and z = +-kBoardHalfExtent.
inline constexpr float kBoardHalfExtent = 0.455f;

constexpr bool InsidePlayingField(Vec3 p) {
    return p.x >= -kPlayingFieldHalf && p.x <= kPlayingFieldHalf && p.z >= -kPlayingFieldHalf &&
           p.z <= kPlayingFieldHalf;
}

enum class PieceFate { OnBoard, InHole, OffBoard };

constexpr PieceFate FateAtHeight(float y) {
    if (y >= kOnBoardMinY) return PieceFate::OnBoard;
    return y >= kInHoleMinY ? PieceFate::InHole : PieceFate::OffBoard;
}

// --- tags ------------------------------------------------------------------------------------

namespace Tags {
inline constexpr char Pieces[] = "Pieces";  // colliders of the white and black pieces
inline constexpr char Reda[] = "Reda";      // the queen
inline constexpr char Black[] = "Black";    // black piece objects, for the computer's search
inline constexpr char Disk[] = "Disk";      // the striker's collider
inline constexpr char Holes[] = "Holes";    // the collider inside each hole
inline constexpr char Walls[] = "Walls";    // the cushions
}  // namespace Tags

// A frozen striker sitting on any piece, the queen included, cannot be struck from there.
inline bool BlocksStrike(std::string_view colliderTag) {
    return colliderTag == Tags::Pieces || colliderTag == Tags::Reda;
}
