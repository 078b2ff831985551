#pragma once
// An RGBA8 picture in memory with anti-aliased drawing, for textures painted at start-up and for
// screenshots. Pixel (0, 0) is the first row in memory; drawing coordinates are in pixels with pixel
// (x, y) covering [x, x + 1) x [y, y + 1), so its centre is (x + 0.5, y + 0.5). Shapes are blended
// over what is there (straight alpha); edges get fractional coverage over about one pixel.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};

class Image {
public:
    Image() = default;
    Image(int width, int height, Color fill = {0, 0, 0, 0});

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }
    const std::uint8_t* Data() const { return pixels_.data(); }
    std::uint8_t* Data() { return pixels_.data(); }

    // Out-of-range reads return transparent black; out-of-range writes are ignored.
    Rgba8 At(int x, int y) const;
    void Set(int x, int y, Rgba8 c);
    // Blends `c` over pixel (x, y) with its alpha times `coverage` (0..1).
    void Blend(int x, int y, Color c, float coverage);

    void Fill(Color c);
    void FillRect(Vec2 min, Vec2 max, Color c);
    void FillCircle(Vec2 centre, float radius, Color c);
    // A ring stroke of `width` centred on the circle of `radius`.
    void Ring(Vec2 centre, float radius, float width, Color c);
    // A stroke with round ends along the circle from `fromDegrees` to `toDegrees` (counter-clockwise
    // in image coordinates as x right, y down read them: from +x towards +y).
    void Arc(Vec2 centre, float radius, float width, float fromDegrees, float toDegrees, Color c);
    // A stroke with round caps.
    void Line(Vec2 a, Vec2 b, float width, Color c);
    // Filled simple polygon (either winding; self-intersections fill by the even-odd rule).
    void FillPolygon(const std::vector<Vec2>& points, Color c);
    // Multiplies every pixel's colour by (1 + amplitude * n), n in -1..1 from value noise of the
    // given feature size in pixels; gives painted wood and cloth a little life.
    void AddNoise(float amplitude, float featureSize, std::uint32_t seed);

    // Sets every pixel's alpha to `alpha` keeping its colour (textures painted on a transparent base).
    void SetAlpha(std::uint8_t alpha);

private:
    // Runs `coverageAt(px, py)` for each pixel centre in the box and blends `c` with the result.
    template <class F>
    void Paint(Vec2 min, Vec2 max, Color c, F coverageAt);

    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
};
