#include "platform/ui/RectTransform.h"

#include <vector>

#include "platform/core/App.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"

RectTransform* RectTransform::On(GameObject& object) {
    if (auto* r = object.GetComponent<RectTransform>()) return r;
    return object.AddComponent<RectTransform>();
}

void RectTransform::Awake() {
    if (gameObject().GetComponents<RectTransform>().size() > 1)
        Log::Error("'{}' has more than one RectTransform; the first one lays it out", gameObject().name);
}

Rect RectTransform::Place(const Rect& parent, float scale) const {
    Vec2 lo{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    Vec2 hi{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    Vec2 size{hi.x - lo.x + sizeDelta.x * scale, hi.y - lo.y + sizeDelta.y * scale};
    Vec2 ref{lo.x + (hi.x - lo.x) * pivot.x + anchoredPosition.x * scale,
             lo.y + (hi.y - lo.y) * pivot.y + anchoredPosition.y * scale};
    return {ref.x - size.x * pivot.x, ref.y - size.y * pivot.y, size.x, size.y};
}

Rect RectTransform::ScreenRect() const {
    // Walk up to the canvas (or to the first object outside the UI), then lay out downwards.
    std::vector<const RectTransform*> chain;
    Rect top = Input::Of(app()).ScreenRect();
    float scale = 1;
    for (const RectTransform* r = this; r;) {
        if (Canvas* c = r->gameObject().GetComponent<Canvas>()) {
            top = c->pixelRect();
            scale = c->ScaleFactor();
            break;
        }
        chain.push_back(r);
        Transform* parent = r->transform().parent();
        r = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
    }
    Rect rect = top;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) rect = (*it)->Place(rect, scale);
    return rect;
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

float RectTransform::ScaleFactor() const {
    Canvas* c = canvas();
    return c ? c->ScaleFactor() : 1.0f;
}

Vec2 RectTransform::offsetMin() const {
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vec2 RectTransform::offsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 hi = offsetMax();
    sizeDelta = hi - v;
    anchoredPosition = {v.x + sizeDelta.x * pivot.x, v.y + sizeDelta.y * pivot.y};
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 lo = offsetMin();
    sizeDelta = v - lo;
    anchoredPosition = {lo.x + sizeDelta.x * pivot.x, lo.y + sizeDelta.y * pivot.y};
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

bool RectTransform::FitAnchorsTo(const Rect& area, const Rect& reference) {
    if (!(reference.width > 0) || !(reference.height > 0)) {
        Log::Warn("Cannot fit '{}' to an area of a {} x {} reference", gameObject().name, reference.width,
                  reference.height);
        return false;
    }
    anchorMin = {(area.x - reference.x) / reference.width, (area.y - reference.y) / reference.height};
    anchorMax = {(area.xMax() - reference.x) / reference.width, (area.yMax() - reference.y) / reference.height};
    return true;
}
