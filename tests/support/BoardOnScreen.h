#pragma once
// Where the board's outer frame lies on a camera's screen, for checks of how a window frames it.
#include <algorithm>

#include "platform/render/Camera.h"
#include "scenes/BoardLayout.h"

// Shares of the screen's height, from the top: the far edge's top and the near edge's bottom.
struct BoardSpan {
    float top = 1, bottom = 0;
};

inline BoardSpan BoardSpanOnScreen(const Camera& cam, float screenHeight) {
    const float e = BoardLayout::kHalfSize + BoardLayout::kFrameWidth;
    BoardSpan s;
    for (Vec3 c : {Vec3{-e, 0, -e}, Vec3{e, 0, -e}, Vec3{-e, 0, e}, Vec3{e, 0, e}}) {
        const float fromTop = 1 - cam.WorldToScreenPoint(c).y / screenHeight;
        s.top = std::min(s.top, fromTop);
        s.bottom = std::max(s.bottom, fromTop);
    }
    return s;
}
