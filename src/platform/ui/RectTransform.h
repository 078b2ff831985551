#pragma once
// The layout rectangle of a UI object, relative to its parent's rectangle.
//
// Anchors are fractions (0..1) of the parent rectangle; the offsets (anchoredPosition, sizeDelta)
// are in canvas units, which are pixels divided by the canvas's scale factor. The object's
// rectangle is the anchored area grown by sizeDelta and moved by anchoredPosition, placed so that
// `pivot` (a fraction of the object's own size) lands on the anchor reference point. An object
// carrying a Canvas always covers the whole screen.
#include "platform/core/Component.h"
#include "platform/input/Rect.h"

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // The object's RectTransform, added if it has none; the way scenes and UI components get one,
    // so that an object never ends up with two.
    static RectTransform* On(GameObject& object);

    void Awake() override;

    // Pixel rectangle on the screen (origin bottom-left, y up).
    Rect ScreenRect() const;
    bool Contains(Vec2 screenPoint) const { return ScreenRect().Contains(screenPoint); }
    // The canvas this rectangle lays out in (its own or the nearest above it), or null.
    Canvas* canvas() const;
    float ScaleFactor() const;

    // Edges relative to the anchored area, in canvas units: lower-left and upper-right.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent exactly.
    void Stretch();
    // Anchors the rectangle to `area` given in the same pixels as `reference` (a safe area within
    // the canvas's pixel rectangle): lower-left anchor = area's lower-left / reference size,
    // upper-right likewise. Offsets are left as they are. An empty reference changes nothing and
    // logs a warning.
    bool FitAnchorsTo(const Rect& area, const Rect& reference);

    // Where a rectangle with these settings lies inside `parent` (pixels) at `scale` pixels per unit.
    Rect Place(const Rect& parent, float scale) const;
};
