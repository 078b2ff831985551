#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

::testing::AssertionResult Near(const Rect& got, const Rect& want) {
    auto close = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    if (close(got.x, want.x) && close(got.y, want.y) && close(got.width, want.width) && close(got.height, want.height))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.width << ", " << got.height
                                         << ") want (" << want.x << ", " << want.y << ", " << want.width << ", "
                                         << want.height << ")";
}

struct LayoutRow {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    float scale;
    Rect want;  // in a 1000 x 500 canvas
};

TEST(RectTransform, PlacesByAnchorsPivotAndOffsetsInCanvasUnits) {
    const LayoutRow rows[] = {
        {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, 1, {450, 225, 100, 50}},
        {"moved by offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 50}, 1, {460, 205, 100, 50}},
        {"pivot at lower-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}, 1, {500, 250, 100, 50}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, 1, {0, 0, 1000, 500}},
        {"stretched with inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, 1, {10, 5, 980, 490}},
        {"right strip", {0.7f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, 1, {700, 0, 300, 500}},
        {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {40, 40}, 1, {955, 455, 40, 40}},
        {"offsets scaled", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 50}, 2, {20, 20, 200, 100}},
        {"anchors not scaled", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, 2, {0, 0, 1000, 500}},
    };
    for (const LayoutRow& row : rows) {
        UiTestScene ui;
        Canvas* canvas = ui.AddCanvas();
        canvas->scaleFactor = row.scale;
        GameObject* o = ui.app->CreateObject(row.name);
        o->transform().SetParent(&canvas->transform(), false);
        auto* rt = RectTransform::On(*o);
        rt->anchorMin = row.anchorMin;
        rt->anchorMax = row.anchorMax;
        rt->pivot = row.pivot;
        rt->anchoredPosition = row.anchoredPosition;
        rt->sizeDelta = row.sizeDelta;
        EXPECT_TRUE(Near(rt->ScreenRect(), row.want)) << row.name;
    }
}

TEST(RectTransform, NestsInsideItsParentAndTheCanvasCoversTheScreen) {
    UiTestScene ui(800, 600);
    Canvas* canvas = ui.AddCanvas();
    auto* canvasRect = canvas->gameObject().GetComponent<RectTransform>();
    canvasRect->sizeDelta = {5, 5};  // a canvas ignores its own layout
    EXPECT_TRUE(Near(canvasRect->ScreenRect(), {0, 0, 800, 600}));
    GameObject* panel = ui.AddChild(&canvas->gameObject(), "Panel", {100, 100, 400, 200});
    GameObject* inner = ui.AddChild(panel, "Inner", {0, 0, 0, 0});
    RectTransform::On(*inner)->Stretch();
    RectTransform::On(*inner)->SetOffsetMin({10, 20});
    RectTransform::On(*inner)->SetOffsetMax({-30, -40});
    EXPECT_TRUE(Near(RectTransform::On(*inner)->ScreenRect(), {110, 120, 360, 140}));
    EXPECT_EQ(RectTransform::On(*inner)->offsetMin(), (Vec2{10, 20}));
    EXPECT_EQ(RectTransform::On(*inner)->offsetMax(), (Vec2{-30, -40}));
    EXPECT_TRUE(RectTransform::On(*inner)->Contains({110, 120}));
    EXPECT_FALSE(RectTransform::On(*inner)->Contains({470, 200}));  // the far edge belongs outside
    EXPECT_EQ(RectTransform::On(*inner)->canvas(), canvas);
}

TEST(RectTransform, SafeAreaFitAnchorsThePanelToTheSafeArea) {
    UiTestScene ui(2400, 1080);
    ui.input.SetSafeArea({80, 0, 2320, 1080});
    Canvas* canvas = ui.AddCanvas();
    GameObject* panel = ui.AddChild(&canvas->gameObject(), "Panel_SafeArea", {});
    auto* rt = RectTransform::On(*panel);
    rt->Stretch();
    ASSERT_TRUE(rt->FitAnchorsTo(ui.input.SafeArea(), canvas->pixelRect()));
    EXPECT_FLOAT_EQ(rt->anchorMin.x, 80.0f / 2400.0f);
    EXPECT_FLOAT_EQ(rt->anchorMax.x, 1.0f);
    EXPECT_TRUE(Near(rt->ScreenRect(), {80, 0, 2320, 1080}));
    // The control panel's variant keeps its right edge at 70 % of the canvas.
    rt->anchorMax.x = 0.7f;
    EXPECT_TRUE(Near(rt->ScreenRect(), {80, 0, 1600, 1080}));

    ui.input.ClearSafeArea();
    ASSERT_TRUE(rt->FitAnchorsTo(ui.input.SafeArea(), canvas->pixelRect()));
    EXPECT_EQ(rt->anchorMin, (Vec2{0, 0}));
    EXPECT_EQ(rt->anchorMax, (Vec2{1, 1}));

    EXPECT_FALSE(rt->FitAnchorsTo({0, 0, 10, 10}, {0, 0, 0, 1080}));
    EXPECT_EQ(rt->anchorMax, (Vec2{1, 1}));
    EXPECT_TRUE(ui.app->LogSink().Contains("Cannot fit 'Panel_SafeArea'"));
}

TEST(Canvas, ScaleFollowsTheScreenAgainstAReferenceResolution) {
    UiTestScene ui(2400, 1080);
    Canvas* canvas = ui.AddCanvas();
    canvas->referenceResolution = {1200, 540};
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
    canvas->referenceResolution = {1200, 2160};  // twice as wide, half as high: the blend evens out
    canvas->matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(canvas->ScaleFactor(), 1.0f, 1e-5f);
    canvas->matchWidthOrHeight = 1;
    EXPECT_NEAR(canvas->ScaleFactor(), 0.5f, 1e-5f);
    EXPECT_NEAR(canvas->size().x, 4800.0f, 1e-2f);
    canvas->referenceResolution = {};
    canvas->scaleFactor = 0;  // nonsense falls back to one pixel per unit
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
}

}  // namespace
