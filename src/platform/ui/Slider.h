#pragma once
// A value between minValue and maxValue, shown as a fill and a handle along the slider's
// rectangle. A finger pressing or dragging on an interactable slider sets the value from where
// the finger is along the slider, also when it has slid past the ends (the value stops there).
//
// fillRect and handleRect, when set, are children whose anchors the slider moves (the fill
// spans from the start to the value, the handle sits at the value); without them the renderer
// draws a plain fill and handle itself.
#include "platform/core/Handle.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    UiEvent<Slider, float> onValueChanged;

    void OnEnable() override { UpdateVisuals(); }

    // The value, always within the current range.
    float value() const { return Constrain(value_); }
    // Clamps (and rounds for whole numbers); raises onValueChanged when the value changes.
    // Not-a-number is refused with a log line.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue; 0 when the range is empty.
    float normalizedValue() const;
    void SetNormalizedValue(float n);
    bool Vertical() const {
        return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    }
    bool Reversed() const {
        return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    }
    // Moves the fill and handle children to the value.
    void UpdateVisuals();

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

private:
    float Constrain(float v) const;
    void Set(float v, bool notify);
    void SetFromPointer(Vec2 screenPoint);

    float value_ = 0;
};
