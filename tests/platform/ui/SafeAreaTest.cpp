#include <gtest/gtest.h>

#include "platform/ui/SafeArea.h"
#include "UiTestScene.h"

namespace {

// A panel filling its parent, which lies inside `canvas` (or stands alone without one).
RectTransform* Panel(UiTestScene& ui, GameObject* parent) {
    GameObject* o = parent ? ui.AddChild(parent, "Panel_SafeArea", {}) : ui.app->CreateObject("Panel_SafeArea");
    auto* rt = RectTransform::On(*o);
    rt->Stretch();
    return rt;
}

}  // namespace

TEST(SafeArea, FitsWithinTheGivenCanvasTheNearestCanvasOrTheScreen) {
    UiTestScene ui(2400, 1080);
    ui.input.SetSafeArea({80, 30, 2240, 1000});
    Canvas* canvas = ui.AddCanvas();
    GameObject* inner = ui.AddChild(&canvas->gameObject(), "Inner", {0, 0, 2400, 1080});
    for (RectTransform* rt : {Panel(ui, &canvas->gameObject()), Panel(ui, inner), Panel(ui, nullptr)}) {
        SCOPED_TRACE(rt->transform().parent() ? rt->transform().parent()->gameObject().name : "no canvas");
        ASSERT_TRUE(SafeArea::Fit(*rt, rt->canvas() ? nullptr : canvas));
        EXPECT_FLOAT_EQ(rt->anchorMin.x, 80.0f / 2400);
        EXPECT_FLOAT_EQ(rt->anchorMin.y, 30.0f / 1080);
        EXPECT_FLOAT_EQ(rt->anchorMax.x, 2320.0f / 2400);
        EXPECT_FLOAT_EQ(rt->anchorMax.y, 1030.0f / 1080);
        EXPECT_EQ(rt->offsetMin(), (Vec2{0, 0})) << "offsets are the layout's, not the fit's";
    }
    RectTransform* alone = Panel(ui, nullptr);
    ASSERT_TRUE(SafeArea::Fit(*alone));
    EXPECT_FLOAT_EQ(alone->anchorMin.x, 80.0f / 2400) << "without any canvas the screen is the reference";
}
