#include "platform/render/FrameDamage.h"

#include <algorithm>
#include <cmath>

FrameDamage::FrameDamage(const Mat4& viewProj, int width, int height, Vec3 lightTravel, float floorY,
                         float shadowBlur)
    : viewProj_(viewProj),
      width_(width),
      height_(height),
      light_(lightTravel.Normalized()),
      floorY_(floorY),
      shadowBlur_(shadowBlur) {}

void FrameDamage::Add(Bounds world, bool castsShadow) {
    // Below this the light is too flat to bound a shadow by the box's own size.
    constexpr float kSteepest = 0.2f;
    if (castsShadow && -light_.y < kSteepest) whole_ = true;
    if (whole_) return;
    if (castsShadow) {
        const Vec3 pad{shadowBlur_, shadowBlur_, shadowBlur_};
        world = {world.min - pad, world.max + pad};
    }
    for (int i = 0; i < 8; ++i) {
        Vec3 c{(i & 1) ? world.max.x : world.min.x, (i & 2) ? world.max.y : world.min.y,
               (i & 4) ? world.max.z : world.min.z};
        AddPoint(c);
        if (castsShadow && c.y > floorY_) AddPoint(c + light_ * ((c.y - floorY_) / -light_.y));
    }
}

void FrameDamage::AddPoint(Vec3 p) {
    Vec4 clip = viewProj_ * Vec4(p, 1.0f);
    if (clip.w < 1e-4f) {
        whole_ = true;
        return;
    }
    const float x = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width_);
    const float y = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(height_);
    if (empty_) {
        x0_ = x1_ = x, y0_ = y1_ = y;
        empty_ = false;
        return;
    }
    x0_ = std::min(x0_, x), x1_ = std::max(x1_, x);
    y0_ = std::min(y0_, y), y1_ = std::max(y1_, y);
}

FrameDamage::Rect FrameDamage::Area() const {
    if (whole_) return {0, 0, width_, height_};
    if (empty_) return {};
    auto clampX = [&](float v) { return std::clamp(static_cast<int>(std::floor(v)), 0, width_); };
    auto clampY = [&](float v) { return std::clamp(static_cast<int>(std::floor(v)), 0, height_); };
    const int x0 = clampX(x0_ - 1), x1 = clampX(x1_ + 2), y0 = clampY(y0_ - 1), y1 = clampY(y1_ + 2);
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}
