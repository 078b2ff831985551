#include "scenes/BoardLayout.h"

#include <cmath>

#include "model/MatchModel.h"
#include "shot/BaselineSlide.h"

// The folders below the scenes cannot see this layout, so they keep copies of what they need; the
// copies must say what the board says.
static_assert(kHoleCentres == BoardLayout::HoleCentres(), "the match model's hole centres are the board's");
static_assert(kPlayingFieldHalf == BoardLayout::kHalfSize, "the playing field ends at the cushions' inner faces");
static_assert(kBoardHalfExtent - (BoardLayout::kHalfSize + BoardLayout::kFrameWidth) < 1e-6f &&
                  (BoardLayout::kHalfSize + BoardLayout::kFrameWidth) - kBoardHalfExtent < 1e-6f,
              "the board ends at the frame's outer edge");
static_assert(BaselineSlide::kLimit == BoardLayout::kBaselineHalf,
              "the striker slides to the ends of the baseline as drawn");
// A piece that drops into a hole comes to rest on its catch's floor, and must be counted pocketed
// there; a piece lying on the board, on the board.
static_assert(FateAtHeight(BoardLayout::kCatchFloorY + 0.5f * BoardLayout::kPieceHeight) == PieceFate::InHole);
static_assert(FateAtHeight(BoardLayout::kCatchFloorY + BoardLayout::kStrikerRadius) == PieceFate::InHole,
              "even a piece standing on its rim in a catch");
static_assert(FateAtHeight(0.5f * BoardLayout::kPieceHeight) == PieceFate::OnBoard);

std::array<BoardLayout::Spot, 18> BoardLayout::OpeningRings() {
    // A hair of air between neighbours so no two pieces start interpenetrating.
    const float d = 2.0f * kPieceRadius + 0.0006f;
    const float y = kPieceHeight * 0.5f;
    std::array<Spot, 18> spots{};
    int n = 0;
    for (int i = 0; i < 6; ++i) {
        float a = static_cast<float>(i) * 60.0f * kDeg2Rad;
        spots[static_cast<size_t>(n++)] = {{d * std::sin(a), y, d * std::cos(a)}, i % 2 == 0};
    }
    for (int i = 0; i < 6; ++i) {
        float a = static_cast<float>(i) * 60.0f * kDeg2Rad;
        spots[static_cast<size_t>(n++)] = {{2 * d * std::sin(a), y, 2 * d * std::cos(a)}, i % 2 == 0};
        float b = a + 30.0f * kDeg2Rad;
        float r = d * std::sqrt(3.0f);
        spots[static_cast<size_t>(n++)] = {{r * std::sin(b), y, r * std::cos(b)}, i % 2 == 1};
    }
    return spots;
}
