#pragma once
// The front end's look: warm walnut and maple wood, cream cards and brass accents, the board's
// own colours for the training film. Every menu panel takes its colours from here so the screens
// read as one game.
#include "platform/core/Math.h"

namespace MenuStyle {

inline constexpr Color kBackdrop{0.19f, 0.11f, 0.06f, 1};
inline constexpr Color kWoodDark{0.35f, 0.20f, 0.10f, 1};
inline constexpr Color kWood{0.55f, 0.34f, 0.17f, 1};
inline constexpr Color kWoodLight{0.74f, 0.52f, 0.30f, 1};
inline constexpr Color kCream{0.98f, 0.93f, 0.81f, 1};
inline constexpr Color kCreamDark{0.89f, 0.80f, 0.63f, 1};
inline constexpr Color kInk{0.25f, 0.14f, 0.07f, 1};
inline constexpr Color kBrass{0.91f, 0.69f, 0.28f, 1};
inline constexpr Color kBrassDark{0.62f, 0.43f, 0.12f, 1};
inline constexpr Color kRed{0.72f, 0.19f, 0.13f, 1};
inline constexpr Color kRedDark{0.45f, 0.10f, 0.07f, 1};
inline constexpr Color kGreen{0.33f, 0.55f, 0.25f, 1};
inline constexpr Color kGreenDark{0.19f, 0.34f, 0.13f, 1};
inline constexpr Color kDim{0.07f, 0.04f, 0.02f, 0.72f};
inline constexpr Color kMuted{0.55f, 0.45f, 0.35f, 1};

// The board and its pieces, as drawn by the training film and the menu's logo.
inline constexpr Color kBoardFrame{0.30f, 0.16f, 0.07f, 1};
inline constexpr Color kBoardSurface{0.93f, 0.80f, 0.57f, 1};
inline constexpr Color kBoardLine{0.36f, 0.20f, 0.10f, 1};
inline constexpr Color kHole{0.11f, 0.07f, 0.04f, 1};
inline constexpr Color kQueen{0.78f, 0.12f, 0.12f, 1};
inline constexpr Color kWhitePiece{0.98f, 0.95f, 0.87f, 1};
inline constexpr Color kBlackPiece{0.16f, 0.12f, 0.10f, 1};
inline constexpr Color kStriker{1.0f, 1.0f, 1.0f, 1};  // the striker is white, as on the board
inline constexpr Color kSkin{0.91f, 0.72f, 0.57f, 1};
// The aiming line is the warm gold that easy mode draws on the board.
inline constexpr Color kAimDot{1.0f, 0.78f, 0.12f, 0.95f};
inline constexpr Color kPowerTrack{0.20f, 0.12f, 0.07f, 0.85f};
inline constexpr Color kPowerFill{0.94f, 0.45f, 0.15f, 1};
inline constexpr Color kFinger{1, 1, 1, 0.75f};

}  // namespace MenuStyle
