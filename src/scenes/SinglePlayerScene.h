#pragma once
// The single-player match scene: the board, the nineteen markers of the opening layout, the camera
// that widens until the board is in view, the referee and the board set-up.
#include "scenes/BoardCamera.h"

class App;

namespace SinglePlayerScene {

void Build(App& app);

// Where the camera stands and what it looks at, shared with the screenshot checks: the seat-0
// match camera.
using CameraPose = BoardCamera::Pose;
CameraPose Camera();

}  // namespace SinglePlayerScene
