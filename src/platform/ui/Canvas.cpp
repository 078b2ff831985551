#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/App.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

void Canvas::Awake() {
    RectTransform::On(gameObject());
    // A UI on screen needs something to hand it the fingers.
    EventSystem::Of(app());
}

Rect Canvas::pixelRect() const { return Input::Of(app()).ScreenRect(); }

float Canvas::ScaleFactor() const {
    if (referenceResolution.x > 0 && referenceResolution.y > 0) {
        Rect screen = pixelRect();
        float logW = std::log2(screen.width / referenceResolution.x);
        float logH = std::log2(screen.height / referenceResolution.y);
        if (fitInside) return std::exp2(std::min(logW, logH));
        float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        return std::exp2(logW + (logH - logW) * m);
    }
    if (!(scaleFactor > 0) || !std::isfinite(scaleFactor)) return 1.0f;
    return scaleFactor;
}

Vec2 Canvas::size() const {
    Rect r = pixelRect();
    float s = ScaleFactor();
    return {r.width / s, r.height / s};
}
