#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"

float Slider::Constrain(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) {
        Log::Warn("Slider '{}' refused a value that is not a number", gameObject().name);
        return;
    }
    float before = value();
    value_ = Constrain(v);
    UpdateVisuals();
    if (notify && value_ != before) onValueChanged.Raise(value_);
}

float Slider::normalizedValue() const {
    if (minValue == maxValue) return 0;
    return (value() - minValue) / (maxValue - minValue);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int axis = Vertical() ? 1 : 0;
    auto along = [axis](Vec2& v, float t) { (axis == 0 ? v.x : v.y) = t; };
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin = {0, 0};
        fill->anchorMax = {1, 1};
        if (Reversed())
            along(fill->anchorMin, 1 - n);
        else
            along(fill->anchorMax, n);
    }
    if (RectTransform* handle = handleRect.Get()) {
        float at = Reversed() ? 1 - n : n;
        handle->anchorMin = {0, 0};
        handle->anchorMax = {1, 1};
        along(handle->anchorMin, at);
        along(handle->anchorMax, at);
    }
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) { SetFromPointer(e.position); }

void Slider::SetFromPointer(Vec2 p) {
    if (!IsInteractable()) return;
    RectTransform* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->ScreenRect();
    float length = Vertical() ? r.height : r.width;
    if (!(length > 0)) return;
    float t = Vertical() ? (p.y - r.y) / length : (p.x - r.x) / length;
    t = std::clamp(t, 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1 - t : t);
}
