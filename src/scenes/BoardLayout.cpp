#include "scenes/BoardLayout.h"

#include <cmath>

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
