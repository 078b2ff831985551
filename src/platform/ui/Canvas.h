#pragma once
// The root of a UI tree, drawn over the 3D scene and covering the whole screen.
//
// Offsets and font sizes inside the tree are in canvas units; one unit is ScaleFactor() pixels.
// Canvases draw in ascending sortOrder (equal orders in creation order), so the highest one is on
// top and receives the finger first. A canvas below another canvas is a tree of its own: it is
// drawn and hit-tested by its own sortOrder, not as part of the outer tree.
#include "platform/core/Component.h"
#include "platform/input/Rect.h"

class Canvas : public Component {
public:
    int sortOrder = 0;
    // Pixels per canvas unit when no reference resolution is set.
    float scaleFactor = 1;
    // When both are above zero, the scale follows the screen: the screen's width and height
    // against this resolution, blended by matchWidthOrHeight (0 = width only, 1 = height only)
    // in log space, so a screen twice as wide and half as high with 0.5 keeps a scale of 1.
    Vec2 referenceResolution{0, 0};
    float matchWidthOrHeight = 0;
    // With a reference resolution: scale by the smaller of the width and height ratios instead,
    // so a layout made for the reference fits whole on a screen of any shape (a tall window
    // shows it narrower, with room above and below) rather than running off its sides.
    bool fitInside = false;

    void Awake() override;

    // The screen in pixels: what the game's safe-area fitting divides by.
    Rect pixelRect() const;
    float ScaleFactor() const;
    // The canvas's size in canvas units.
    Vec2 size() const;
};
