#include "platform/render/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Noise.h"

namespace {

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Coverage of a pixel whose centre lies `d` pixels outside a shape's edge (negative inside).
float EdgeCoverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a, ap = p - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).Length();
}

float AngleIn(float degrees, float from) {
    // The angle expressed at or after `from`, within one turn.
    float d = std::fmod(degrees - from, 360.0f);
    return from + (d < 0 ? d + 360.0f : d);
}

Vec2 OnCircle(Vec2 c, float r, float degrees) {
    return {c.x + r * std::cos(degrees * kDeg2Rad), c.y + r * std::sin(degrees * kDeg2Rad)};
}

}  // namespace

Image::Image(int width, int height, Color fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
    Fill(fill);
}

Rgba8 Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, Rgba8 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
}

void Image::Blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (sa <= 0) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    float da = p[3] / 255.0f;
    float oa = sa + da * (1.0f - sa);
    auto mix = [&](float src, std::uint8_t dst) { return (src * sa + dst / 255.0f * da * (1.0f - sa)) / oa; };
    p[0] = ToByte(mix(c.r, p[0]));
    p[1] = ToByte(mix(c.g, p[1]));
    p[2] = ToByte(mix(c.b, p[2]));
    p[3] = ToByte(oa);
}

void Image::Fill(Color c) {
    Rgba8 v{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    for (std::size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        pixels_[i] = v.r; pixels_[i + 1] = v.g; pixels_[i + 2] = v.b; pixels_[i + 3] = v.a;
    }
}

template <class F>
void Image::Paint(Vec2 min, Vec2 max, Color c, F coverageAt) {
    int x0 = std::max(0, static_cast<int>(std::floor(min.x)));
    int y0 = std::max(0, static_cast<int>(std::floor(min.y)));
    int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(max.x)));
    int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(max.y)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float cov = coverageAt(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            if (cov > 0) Blend(x, y, c, cov);
        }
}

void Image::FillRect(Vec2 min, Vec2 max, Color c) {
    // Exact area of the pixel square inside the rectangle.
    Paint(min, max, c, [&](float px, float py) {
        float cx = std::clamp(std::min(px + 0.5f, max.x) - std::max(px - 0.5f, min.x), 0.0f, 1.0f);
        float cy = std::clamp(std::min(py + 0.5f, max.y) - std::max(py - 0.5f, min.y), 0.0f, 1.0f);
        return cx * cy;
    });
}

void Image::FillCircle(Vec2 centre, float radius, Color c) {
    Vec2 e{radius + 1, radius + 1};
    Paint(centre - e, centre + e, c, [&](float px, float py) {
        return EdgeCoverage((Vec2{px, py} - centre).Length() - radius);
    });
}

void Image::Ring(Vec2 centre, float radius, float width, Color c) {
    float reach = radius + width * 0.5f + 1;
    Paint(centre - Vec2{reach, reach}, centre + Vec2{reach, reach}, c, [&](float px, float py) {
        return EdgeCoverage(std::fabs((Vec2{px, py} - centre).Length() - radius) - width * 0.5f);
    });
}

void Image::Arc(Vec2 centre, float radius, float width, float fromDegrees, float toDegrees, Color c) {
    float span = toDegrees - fromDegrees;
    if (span >= 360.0f || span <= -360.0f) {
        Ring(centre, radius, width, c);
        return;
    }
    if (span < 0) std::swap(fromDegrees, toDegrees), span = -span;
    Vec2 endA = OnCircle(centre, radius, fromDegrees), endB = OnCircle(centre, radius, toDegrees);
    float reach = radius + width * 0.5f + 1;
    Paint(centre - Vec2{reach, reach}, centre + Vec2{reach, reach}, c, [&](float px, float py) {
        Vec2 p{px, py};
        Vec2 d = p - centre;
        float a = AngleIn(std::atan2(d.y, d.x) * kRad2Deg, fromDegrees);
        float dist = a <= fromDegrees + span ? std::fabs(d.Length() - radius)
                                             : std::min((p - endA).Length(), (p - endB).Length());
        return EdgeCoverage(dist - width * 0.5f);
    });
}

void Image::Line(Vec2 a, Vec2 b, float width, Color c) {
    float reach = width * 0.5f + 1;
    Vec2 lo{std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach};
    Vec2 hi{std::max(a.x, b.x) + reach, std::max(a.y, b.y) + reach};
    Paint(lo, hi, c, [&](float px, float py) { return EdgeCoverage(SegmentDistance({px, py}, a, b) - width * 0.5f); });
}

void Image::FillPolygon(const std::vector<Vec2>& pts, Color c) {
    if (pts.size() < 3) return;
    Vec2 lo = pts[0], hi = pts[0];
    for (Vec2 p : pts) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    Paint(lo - Vec2{1, 1}, hi + Vec2{1, 1}, c, [&](float px, float py) {
        bool inside = false;
        float nearest = 1e30f;
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            Vec2 a = pts[j], b = pts[i];
            if ((b.y > py) != (a.y > py) && px < (a.x - b.x) * (py - b.y) / (a.y - b.y) + b.x) inside = !inside;
            nearest = std::min(nearest, SegmentDistance({px, py}, a, b));
        }
        return EdgeCoverage(inside ? -nearest : nearest);
    });
}

void Image::AddNoise(float amplitude, float featureSize, std::uint32_t seed) {
    float inv = featureSize > 0 ? 1.0f / featureSize : 1.0f;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            float k = 1.0f + amplitude * Noise::Value(x * inv, y * inv, seed);
            std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
            for (int ch = 0; ch < 3; ++ch) p[ch] = ToByte(p[ch] / 255.0f * k);
        }
}

void Image::SetAlpha(std::uint8_t alpha) {
    for (std::size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = alpha;
}
