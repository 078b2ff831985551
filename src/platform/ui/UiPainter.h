#pragma once
// What the UI renderer draws with: the one seam between the retained UI and a drawing library.
// Coordinates are screen pixels with the origin at the bottom-left and y up, as everywhere in the
// UI; an implementation flips them if its library counts from the top.
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/input/Rect.h"

class UiPainter {
public:
    virtual ~UiPainter() = default;
    virtual void FillRect(const Rect& r, Color c, float cornerRadius) = 0;
    // Returns false when the texture is unknown, so the caller can fall back to the colour.
    virtual bool DrawTexture(const Rect& r, const std::string& texture, Color tint, float cornerRadius) = 0;
    virtual void FillCircle(Vec2 centre, float radius, Color c) = 0;
    // `topLeft.y` is the top edge of the line (y up); `size` is the line height in pixels.
    virtual void DrawText(Vec2 topLeft, std::string_view text, float size, Color c, bool bold) = 0;
    virtual float MeasureText(std::string_view text, float size, bool bold) = 0;
    virtual void PushClip(const Rect& r) = 0;
    virtual void PopClip() = 0;
};
