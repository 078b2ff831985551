#pragma once
// Draws a polyline through world-space points (the aiming line).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class LineRenderer : public Component {
public:
    Color color{1, 1, 1, 1};
    float width = 0.004f;  // world units

    int positionCount() const { return static_cast<int>(points_.size()); }
    void SetPositionCount(int n) { points_.resize(n > 0 ? static_cast<std::size_t>(n) : 0); }
    void SetPosition(int index, Vec3 p) {
        if (index >= 0 && index < positionCount()) points_[static_cast<std::size_t>(index)] = p;
    }
    Vec3 GetPosition(int index) const {
        return index >= 0 && index < positionCount() ? points_[static_cast<std::size_t>(index)] : Vec3{};
    }
    const std::vector<Vec3>& Points() const { return points_; }

private:
    std::vector<Vec3> points_;
};
