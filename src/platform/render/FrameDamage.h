#pragma once
// The window rectangle in which a frame can differ from the last one when only some items moved or
// changed their look (the camera, light and window staying): the screen boxes of those items where
// they were and where they are, with the ground their shadows may fall on. Redrawing the scene in
// that rectangle alone gives the same pixels as redrawing it all; a few pieces rolling on a board
// shade a small part of the window.
#include "platform/core/Math.h"

class FrameDamage {
public:
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;  // pixels, from the bottom left as GL counts them
        long long Area() const { return static_cast<long long>(width) * height; }
    };

    // `lightTravel` the way the light goes; shadows are followed down to the height `floorY` and
    // widened by `shadowBlur` (world units) for their soft edges.
    FrameDamage(const Mat4& viewProj, int width, int height, Vec3 lightTravel, float floorY, float shadowBlur);

    // A world box that changed; with `castsShadow`, the ground its shadow may darken too.
    void Add(Bounds world, bool castsShadow);
    // Some box could not be placed on screen (behind the eye, or a shadow along a grazing light):
    // only a whole redraw is safe.
    bool Whole() const { return whole_; }
    // The changed rectangle within the window, a pixel wider all round for the rasteriser's rounding.
    Rect Area() const;

private:
    void AddPoint(Vec3 p);

    Mat4 viewProj_;
    int width_, height_;
    Vec3 light_;
    float floorY_, shadowBlur_;
    bool whole_ = false, empty_ = true;
    float x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
};
