#pragma once
// One finger on the screen as the game reads it in a frame.
#include "platform/core/Math.h"

// The numeric values are the ones game code compares against.
enum class TouchPhase {
    Began = 0,       // the finger went down this frame
    Moved = 1,       // it moved since the last frame
    Stationary = 2,  // it is down and did not move
    Ended = 3,       // it was lifted this frame (the last frame it is reported)
    Canceled = 4,    // the system took it away (focus lost); also its last frame
};

struct Touch {
    int fingerId = 0;
    Vec2 position;       // pixels, origin bottom-left, y up
    Vec2 deltaPosition;  // pixels moved since the previous frame; zero on the frame it began
    TouchPhase phase = TouchPhase::Canceled;
};
