#include "frontend/TallLayout.h"

#include "platform/input/Input.h"

void TallLayout::Pose::ApplyTo(RectTransform& r) const {
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.anchoredPosition = anchoredPosition;
    r.sizeDelta = sizeDelta;
}

void TallLayout::Add(RectTransform* rect, Pose tall) {
    if (!rect) return;
    slots_.push_back({rect, Pose::Of(*rect), tall});
    shown_ = -1;
}

void TallLayout::TurnCanvas(Canvas* canvas) {
    if (!canvas) return;
    canvas_ = canvas;
    wideReference_ = canvas->referenceResolution;
    shown_ = -1;
}

void TallLayout::Apply() {
    const Input& input = Input::Of(app());
    const int tall = input.ScreenHeight() > input.ScreenWidth() ? 1 : 0;
    if (tall == shown_) return;
    shown_ = tall;
    if (Canvas* c = canvas_.Get())
        c->referenceResolution = tall ? Vec2{wideReference_.y, wideReference_.x} : wideReference_;
    for (Slot& s : slots_)
        if (RectTransform* r = s.rect.Get()) (tall ? s.tall : s.wide).ApplyTo(*r);
}
