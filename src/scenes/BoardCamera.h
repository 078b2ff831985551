#pragma once
// A match camera behind a seat's baseline, looking down at the board, with the specks that tell
// it when the whole board is in view. The single-player camera and every networked player's
// camera are built by it, so they frame the board alike.
#include <vector>

#include "platform/core/Math.h"

class App;
class Camera;
class GameObject;

namespace BoardCamera {

// Where the camera of the seat at yaw 0 stands and what it looks at; the other seats turn it
// about the board's centre.
struct Pose {
    float x, y, z;       // position
    float pitchDegrees;  // looking down
    float fov;           // before fitting
};
Pose SeatZero();

// The seat's camera position and Euler angles (pitch, yaw, 0).
Vec3 PositionFor(float seatYawDegrees);
Vec3 EulerFor(float seatYawDegrees);

struct Parts {
    Camera* camera = nullptr;
    // The fitting target first: the speck that enters the view last.
    std::vector<GameObject*> specks;
};

// The band of a tall window's height, as shares from the top, that the board fills: under the
// name boxes, the countdown and the turn notice, and over the controls along the bottom.
constexpr float kTallBandTop = 0.245f;
constexpr float kTallBandBottom = 0.75f;

// Puts `camObject` at the seat-0 pose and gives it its Camera and its four corner specks. The
// board is symmetric under quarter turns, so the specks frame it from any seat the object is
// later turned to.
Parts Dress(App& app, GameObject& camObject);

}  // namespace BoardCamera
