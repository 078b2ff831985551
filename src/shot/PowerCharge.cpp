#include "shot/PowerCharge.h"

#include <algorithm>
#include <cmath>

namespace PowerCharge {

float Measure(Vec3 start, Vec3 current) {
    Vec3 d = current - start;
    float sum = std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z);
    // A point made of NaNs (a degenerate camera) must not charge the bar.
    if (!(sum >= 0)) return 0;
    return std::clamp(sum, 0.0f, kMax);
}

Color FillColor(float charge) {
    if (charge < kYellowFrom) return kGreen;
    if (charge < kRedFrom) return kYellow;
    return kRed;
}

}  // namespace PowerCharge
