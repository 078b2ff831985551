#include "frontend/TallLayout.h"

#include "platform/input/Input.h"

void TallLayout::Pose::ApplyTo(RectTransform& r) const {
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.anchoredPosition = anchoredPosition;
    r.sizeDelta = sizeDelta;
}

void TallLayout::Add(RectTransform* rect, Pose tall) {
    if (rect) Add(rect, tall, Pose::Of(*rect));
}

void TallLayout::Add(RectTransform* rect, Pose tall, Pose narrow) {
    if (!rect) return;
    slots_.push_back({rect, Pose::Of(*rect), tall, narrow});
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
    const float w = static_cast<float>(input.ScreenWidth());
    const float h = static_cast<float>(input.ScreenHeight());
    const int shape = h > w ? 1 : (h > 0 && w < h * kNarrowAspect ? 2 : 0);
    if (shape == shown_) return;
    shown_ = shape;
    if (Canvas* c = canvas_.Get())
        c->referenceResolution = shape == 1 ? Vec2{wideReference_.y, wideReference_.x} : wideReference_;
    for (Slot& s : slots_)
        if (RectTransform* r = s.rect.Get()) (shape == 1 ? s.tall : shape == 2 ? s.narrow : s.wide).ApplyTo(*r);
}
