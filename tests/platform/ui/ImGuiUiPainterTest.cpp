#include <gtest/gtest.h>

#include <imgui.h>

#include "UiTestScene.h"
#include "platform/render/UiContext.h"
#include "platform/ui/ImGuiUiPainter.h"
#include "platform/ui/UiImage.h"

namespace {

// Bounds of the vertices of one colour in the frame's draw data, in ImGui's coordinates.
struct Extent {
    int count = 0;
    float minY = 1e9f, maxY = -1e9f, minX = 1e9f, maxX = -1e9f;
};

Extent VerticesOf(ImU32 colour) {
    Extent e;
    ImDrawData* data = ImGui::GetDrawData();
    if (!data) return e;
    for (int i = 0; i < data->CmdListsCount; ++i) {
        const ImDrawList* list = data->CmdLists[i];
        for (const ImDrawVert& v : list->VtxBuffer) {
            if (v.col != colour) continue;
            ++e.count;
            e.minY = std::min(e.minY, v.pos.y);
            e.maxY = std::max(e.maxY, v.pos.y);
            e.minX = std::min(e.minX, v.pos.x);
            e.maxX = std::max(e.maxX, v.pos.x);
        }
    }
    return e;
}

class ImGuiPainting : public ::testing::Test {
protected:
    TestApp app;  // the context logs through the App
    UiContext context;
    void SetUp() override {
        ASSERT_TRUE(context.Init(nullptr));
        context.BeginFrame(1.0f / 60.0f, 200, 100);
    }
};

TEST_F(ImGuiPainting, DrawsIntoTheBackgroundListWithYFlipped) {
    ImGuiUiPainter painter(ImGui::GetBackgroundDrawList(), 100, &context);
    painter.FillRect({0, 0, 10, 10}, Color::Red(), 0);       // the screen's lower-left corner
    painter.DrawText({20, 80}, "Hi", 20, {0, 1, 0, 1}, true);  // top edge 20 px below the screen's top
    painter.FillCircle({100, 50}, 5, {0, 0, 1, 1});
    EXPECT_FALSE(painter.DrawTexture({0, 0, 5, 5}, "wood", Color::White(), 0)) << "no textures known";
    context.EndFrame();

    Extent red = VerticesOf(ImGuiUiPainter::ToImGui(Color::Red()));
    ASSERT_GT(red.count, 0);
    EXPECT_FLOAT_EQ(red.minY, 90.0f);
    EXPECT_FLOAT_EQ(red.maxY, 100.0f);
    Extent green = VerticesOf(ImGuiUiPainter::ToImGui({0, 1, 0, 1}));
    ASSERT_GT(green.count, 0);
    EXPECT_GE(green.minY, 20.0f);
    EXPECT_LE(green.maxY, 40.0f);
    EXPECT_GE(green.minX, 20.0f);
    Extent blue = VerticesOf(ImGuiUiPainter::ToImGui({0, 0, 1, 1}));
    EXPECT_NEAR((blue.minY + blue.maxY) * 0.5f, 50.0f, 0.5f);
}

TEST_F(ImGuiPainting, MeasuresWithTheDejaVuFacesAtTheAskedSize) {
    ImGuiUiPainter painter(ImGui::GetBackgroundDrawList(), 100, &context);
    float small = painter.MeasureText("You Won", 20, false);
    float big = painter.MeasureText("You Won", 40, false);
    EXPECT_GT(small, 0);
    EXPECT_NEAR(big, 2 * small, 0.5f);
    EXPECT_GT(painter.MeasureText("You Won", 20, true), small) << "the bold face is wider";
    EXPECT_EQ(painter.MeasureText("", 20, false), 0);
    context.EndFrame();
}

TEST(ImGuiUi, AnAppsUiEndsUpAsVerticesWhereItsRectanglesSay) {
    UiTestScene ui(200, 100);
    Canvas* canvas = ui.AddCanvas();
    canvas->scaleFactor = 2;
    ui.AddWith<UiImage>(&canvas->gameObject(), "Panel", {10, 5, 20, 10})->color = {1, 0, 1, 1};
    UiContext context;
    ASSERT_TRUE(context.Init(nullptr));
    context.BeginFrame(1.0f / 60.0f, 200, 100);
    ImGuiUiPainter::DrawUi(ui.app.app(), context);
    context.EndFrame();
    Extent panel = VerticesOf(ImGuiUiPainter::ToImGui({1, 0, 1, 1}));
    ASSERT_GT(panel.count, 0);
    // Offsets at scale 2: x 20..60, y 10..30 from the bottom, which is 70..90 from the top.
    EXPECT_FLOAT_EQ(panel.minX, 20.0f);
    EXPECT_FLOAT_EQ(panel.maxX, 60.0f);
    EXPECT_FLOAT_EQ(panel.minY, 70.0f);
    EXPECT_FLOAT_EQ(panel.maxY, 90.0f);
}

TEST(ImGuiColour, ConvertsAndClampsChannels) {
    EXPECT_EQ(ImGuiUiPainter::ToImGui({1, 0, 0, 1}), IM_COL32(255, 0, 0, 255));
    EXPECT_EQ(ImGuiUiPainter::ToImGui({2, -1, 0.5f, 0}), IM_COL32(255, 0, 128, 0));
}

}  // namespace
