#pragma once
// The vertical drag of the first finger on a striker control, as the baseline slide and the hand's
// turn both read it: measured as a share of the window's height per second, so that a trembling
// finger does nothing at any frame rate and in any window.
#include "platform/input/Touch.h"

class App;

class FingerDrag {
public:
    // A finger slower than this (window heights per second) trembles rather than drags: half a
    // pixel per sixtieth of a second in a 720-pixel window.
    static constexpr float kDeadZone = 0.5f / 720.0f * 60.0f;

    Touch touch;
    // Vertical finger movement of the last frame, pixels.
    float touchdelta = 0;

    virtual ~FingerDrag() = default;

protected:
    // Takes touch 0 of this frame, when there is one; true when it moved faster than the dead zone
    // over a frame that took time, so that the step it drives may go on.
    bool Dragged(App& app);
};
