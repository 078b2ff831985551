#pragma once
// Slides a turn object along its seat's baseline by the vertical movement of the finger, not by
// where the finger is: the striker control is a strip, and the striker moves with the finger's
// motion. The same drag, measured as a share of the window's height, slides the striker the same
// distance at any frame rate and in any window. A step that would leave the baseline is dropped
// whole, so the striker never creeps up to a limit. Shared by the striker mover of either mode.
#include "platform/core/Math.h"
#include "shot/FingerDrag.h"
#include "shot/SeatYaw.h"

class App;
class Transform;

class BaselineSlide : public FingerDrag {
public:
    // World units either side of the baseline's centre: the baseline's drawn half-length, which
    // the scenes check it against when they compile.
    static constexpr float kLimit = 0.209f;
    // World units the striker slides for a drag of the window's whole height: the feel of a
    // 720-pixel window at 60 frames a second, 0.1 x 1/60 units per pixel.
    static constexpr float kSlidePerHeight = 0.1f / 60.0f * 720.0f;

    // World units one press of an arrow key slides: about three seconds end to end at the
    // keyboard's usual repeat rate.
    static constexpr float kKeyStep = 0.004f;

    // World units per pixel of finger travel, from the window's height at the last step.
    float speed = 0;
    // The last slide step, negated.
    float yMove = 0;
    // The last slide step in world space.
    Vec3 movement{};
    // Sliding is allowed until the strike.
    bool handMove = true;

    void SetSpeedForScreen(int screenHeight) { speed = kSlidePerHeight / static_cast<float>(screenHeight); }
    void DisableHandMove() { handMove = false; }

protected:
    // One slide step of `turnObject` for touch 0 of this frame.
    // In the sliding component's App.
    void SlideStep(App& app, Transform& turnObject, SeatYaw::Seat seat);
    // A step of `s` world units along the baseline (the keys' fixed steps come this way too).
    void SlideBy(Transform& turnObject, SeatYaw::Seat seat, float s);
    // The arrow keys of this frame: left and right slide the striker that way on the screen of
    // the player at `seat`, a step per press. Nothing while the game is paused.
    void KeySteps(App& app, Transform& turnObject, SeatYaw::Seat seat);
};
