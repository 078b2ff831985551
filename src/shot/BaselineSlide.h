#pragma once
// Slides a turn object along its seat's baseline by the vertical movement of the finger, not by
// where the finger is: the striker control is a strip, and the striker moves with the finger's
// motion at a speed that suits the screen. A step that would leave the baseline is dropped
// whole, so the striker never creeps up to a limit. Shared by the striker mover of either mode.
#include "platform/core/Math.h"
#include "platform/input/Touch.h"
#include "shot/SeatYaw.h"

class App;
class Transform;

class BaselineSlide {
public:
    // Pixels: finger movement up to this, per frame, is a trembling finger, not a slide.
    static constexpr float kDeadZone = 0.5f;
    // World units either side of the baseline's centre.
    static constexpr float kLimit = 0.209f;
    // Screens taller than this (pixels) report ten times the pixels for the same finger travel.
    static constexpr int kTallScreen = 1500;
    static constexpr float kSpeed = 0.1f;
    static constexpr float kTallScreenSpeed = 0.01f;

    Touch touch;
    // Vertical finger movement of the last frame, pixels.
    float touchdelta = 0;
    // Slide speed factor, set at start from the screen height.
    float speed = 0;
    // The last slide step, negated.
    float yMove = 0;
    // The last slide step in world space.
    Vec3 movement{};
    // Sliding is allowed until the strike.
    bool handMove = true;

    virtual ~BaselineSlide() = default;

    void SetSpeedForScreen(int screenHeight) { speed = screenHeight <= kTallScreen ? kSpeed : kTallScreenSpeed; }
    void DisableHandMove() { handMove = false; }

protected:
    // One slide step of `turnObject` for touch 0 of this frame, in the sliding component's App.
    void SlideStep(App& app, Transform& turnObject, SeatYaw::Seat seat);
};
