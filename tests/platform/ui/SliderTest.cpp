#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiImage.h"

namespace {

class SliderDrag : public ::testing::Test {
protected:
    UiTestScene ui;
    Canvas* canvas = ui.AddCanvas();
    GameObject* object = ui.AddChild(&canvas->gameObject(), "Slider", {100, 100, 200, 40});
    Slider* slider = MakeSlider();
    std::vector<float> changes;

    Slider* MakeSlider() {
        object->AddComponent<UiImage>();
        auto* s = object->AddComponent<Slider>();
        s->minValue = 0;
        s->maxValue = 10;
        s->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
        return s;
    }
};

TEST_F(SliderDrag, PressAndDragSetTheValueFromTheFingerAndStopAtTheEnds) {
    ui.Down({150, 120});  // a quarter along
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    ui.Move({250, 120});
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
    ui.Move({900, 400});  // past the end, off the slider: still its finger
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    ui.Move({950, 400});  // pinned at the end: no change, no event
    ui.Up();
    EXPECT_EQ(changes, (std::vector<float>{2.5f, 7.5f, 10.0f}));
}

TEST_F(SliderDrag, DirectionsAndWholeNumbers) {
    struct Row {
        SliderDirection direction;
        Vec2 finger;
        bool whole;
        float want;
    };
    const Row rows[] = {
        {SliderDirection::LeftToRight, {160, 120}, false, 3.0f},
        {SliderDirection::RightToLeft, {160, 120}, false, 7.0f},
        {SliderDirection::BottomToTop, {160, 110}, false, 2.5f},
        {SliderDirection::TopToBottom, {160, 110}, false, 7.5f},
        {SliderDirection::LeftToRight, {163, 120}, true, 3.0f},
        {SliderDirection::LeftToRight, {171, 120}, true, 4.0f},
    };
    for (const Row& row : rows) {
        slider->direction = row.direction;
        slider->wholeNumbers = row.whole;
        ui.Down(row.finger);
        ui.Up();
        EXPECT_FLOAT_EQ(slider->value(), row.want) << "direction " << int(row.direction) << " whole " << row.whole;
    }
}

TEST_F(SliderDrag, ANonInteractableSliderIgnoresTheFingerButCodeStillSetsIt) {
    slider->interactable = false;
    ui.Down({250, 120});
    ui.Up();
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    slider->SetValue(4);
    EXPECT_EQ(changes, (std::vector<float>{4.0f}));
    slider->SetValueWithoutNotify(6);
    slider->SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(slider->value(), 6.0f);
    EXPECT_EQ(changes.size(), 1u);
    slider->maxValue = 5;  // a narrower range holds the value inside it
    EXPECT_FLOAT_EQ(slider->value(), 5.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.0f);
}

TEST_F(SliderDrag, FillAndHandleChildrenFollowTheValue) {
    auto* fill = RectTransform::On(*ui.AddChild(object, "Fill", {}));
    auto* handle = RectTransform::On(*ui.AddChild(object, "Handle", {}));
    fill->sizeDelta = handle->sizeDelta = {0, 0};
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->SetValue(2.5f);
    EXPECT_EQ(fill->anchorMin, (Vec2{0, 0}));
    EXPECT_EQ(fill->anchorMax, (Vec2{0.25f, 1}));
    EXPECT_EQ(handle->anchorMin, (Vec2{0.25f, 0}));
    EXPECT_EQ(handle->anchorMax, (Vec2{0.25f, 1}));
    EXPECT_FLOAT_EQ(fill->ScreenRect().width, 50.0f);
    slider->direction = SliderDirection::TopToBottom;
    slider->SetValue(5);
    EXPECT_EQ(fill->anchorMin, (Vec2{0, 0.5f}));
    EXPECT_EQ(fill->anchorMax, (Vec2{1, 1}));
    EXPECT_EQ(handle->anchorMin, (Vec2{0, 0.5f}));
}

}  // namespace
