#pragma once
// The networked match scenes: the single-player board with its opening-layout markers, and per
// seat a hand point, a camera point and a striker point. Each kind of point sits under its own
// parent in seat order, so sibling index i is seat (and connection number) i. Seat i's turn
// objects are turned by its yaw about the board's centre; seat 0 strikes towards +z.
#include <span>

#include "platform/core/Math.h"

class App;

namespace NetMatchScene {

inline constexpr float kTwoSeatYaws[] = {0, 180};
inline constexpr float kFourSeatYaws[] = {0, 90, 180, 270};

// Parents of the seat points, by kind.
inline constexpr const char* kHandPoints = "PlayerSpawnPoints";
inline constexpr const char* kCameraPoints = "CameraSpawnPoints";
inline constexpr const char* kStrikerPoints = "DiskSpawnPoints";

void Build(App& app, std::span<const float> seatYaws);
void BuildTwoPlayers(App& app);
void BuildFourPlayers(App& app);

}  // namespace NetMatchScene
