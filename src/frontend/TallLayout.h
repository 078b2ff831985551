#pragma once
// Moves a screen's rectangles to other places while the window is taller than it is wide, and
// back when it is not: in a tall window the board sits in a band across the middle, and controls
// laid out for a wide one would cover its pockets. A window that is wide but not by much (4:3) is
// a third shape: the board's near edge then spans nearly the whole width, and a rectangle can
// have a pose of its own for it.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

class TallLayout : public Component {
public:
    struct Pose {
        Vec2 anchorMin, anchorMax, anchoredPosition, sizeDelta;
        static Pose Of(const RectTransform& r) { return {r.anchorMin, r.anchorMax, r.anchoredPosition, r.sizeDelta}; }
        void ApplyTo(RectTransform& r) const;
    };

    // Windows narrower than this (width over height) but not tall take the narrow poses.
    static constexpr float kNarrowAspect = 1.5f;

    // Keeps the rectangle's present pose for wide windows and `tall` for tall ones.
    void Add(RectTransform* rect, Pose tall);
    // In a tall window the canvas lays out for its reference resolution turned on its side, so a
    // screen posed for it fills the width at the scale a wide window has, instead of shrinking
    // the wide layout into a band.
    void TurnCanvas(Canvas* canvas);
    // Also `narrow` for windows that are wide but narrower than kNarrowAspect; without one such a
    // window takes the wide pose.
    void Add(RectTransform* rect, Pose tall, Pose narrow);

    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }

private:
    struct Slot {
        Handle<RectTransform> rect;
        Pose wide, tall, narrow;
    };
    void Apply();

    std::vector<Slot> slots_;
    Handle<Canvas> canvas_;
    Vec2 wideReference_{0, 0};
    int shown_ = -1;  // 0 wide, 1 tall, 2 narrow
};
