#include <gtest/gtest.h>

#include "RecordingPainter.h"
#include "UiTestScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRenderer.h"

namespace {

class Drawing : public ::testing::Test {
protected:
    UiTestScene ui;
    RecordingPainter painter;

    UiImage* Panel(GameObject* parent, const std::string& name, Rect r, Color c) {
        auto* image = ui.AddWith<UiImage>(parent, name, r);
        image->color = c;
        return image;
    }
    std::vector<std::string> Draw() {
        painter.ops.clear();
        UiRenderer(painter).Draw(ui.app.app());
        return painter.Kinds();
    }
};

TEST_F(Drawing, CanvasesBySortOrderTreesInSiblingOrderHiddenOnesLeftOut) {
    Canvas* top = ui.AddCanvas("Top", 1);
    Canvas* bottom = ui.AddCanvas("Bottom", 0);
    UiImage* a = Panel(&top->gameObject(), "A", {0, 0, 10, 10}, Color::Red());
    Panel(&a->gameObject(), "A child", {0, 0, 5, 5}, Color::Red());
    Panel(&top->gameObject(), "B", {0, 0, 10, 10}, Color::Red())->sprite = "wood";
    Panel(&top->gameObject(), "Hidden", {0, 0, 10, 10}, Color::Red())->gameObject().SetActive(false);
    Panel(&top->gameObject(), "Clear", {0, 0, 10, 10}, {1, 1, 1, 0});
    Panel(&bottom->gameObject(), "Under", {0, 0, 10, 10}, Color::White());
    Canvas* nested = ui.AddWith<Canvas>(&bottom->gameObject(), "Nested", {});
    nested->sortOrder = 2;
    ui.AddWith<Text>(&nested->gameObject(), "Label", {0, 0, 100, 20})->text = "hi";
    painter.knownTextures = {"wood"};

    EXPECT_EQ(Draw(), (std::vector<std::string>{"rect", "rect", "rect", "texture:wood", "text:hi"}));
    EXPECT_EQ(painter.ops[0].color, Color::White()) << "the lower canvas first";
    EXPECT_EQ(painter.ops[2].rect, (Rect{0, 0, 5, 5})) << "a child after its parent";

    painter.knownTextures.clear();
    EXPECT_EQ(Draw()[3], "rect") << "an unknown texture falls back to the colour";
}

TEST_F(Drawing, ControlsTintTheirGraphicByState) {
    Canvas* canvas = ui.AddCanvas();
    UiImage* image = Panel(&canvas->gameObject(), "Button", {0, 0, 100, 40}, {1, 0.5f, 1, 1});
    auto* button = image->gameObject().AddComponent<Button>();
    button->pressedColor = {0.5f, 0.5f, 0.5f, 1};
    ui.Down({10, 10});
    Draw();
    EXPECT_EQ(painter.ops[0].color, (Color{0.5f, 0.25f, 0.5f, 1}));
    ui.Up();
    button->interactable = false;
    Draw();
    EXPECT_FLOAT_EQ(painter.ops[0].color.a, 0.5f);
    EXPECT_EQ(image->color, (Color{1, 0.5f, 1, 1})) << "the scene's own colour is untouched";
}

TEST_F(Drawing, SlidersAndFieldsWithoutImagesGetPlainOnes) {
    Canvas* canvas = ui.AddCanvas();
    auto* slider = ui.AddWith<Slider>(&canvas->gameObject(), "Slider", {100, 100, 200, 20});
    slider->SetNormalizedValue(0.25f);
    EXPECT_EQ(Draw(), (std::vector<std::string>{"rect", "rect", "circle"}));
    EXPECT_EQ(painter.ops[1].rect, (Rect{100, 100, 50, 20})) << "the fill runs to the value";
    EXPECT_EQ(painter.ops[2].rect.x, 150.0f);
    EXPECT_EQ(painter.ops[2].rect.width, 10.0f) << "handle radius is half the height";

    slider->gameObject().SetActive(false);
    auto* field = ui.AddWith<InputField>(&canvas->gameObject(), "Room", {0, 0, 300, 40});
    field->placeholder = "Room ID";
    EXPECT_EQ(Draw(), (std::vector<std::string>{"rect", "clip", "text:Room ID", "unclip"}));
    EXPECT_EQ(painter.ops[2].color, field->placeholderColor);
    field->ActivateInputField();
    field->SetText("0136");
    ui.app->time.unscaledTime = 0.1f;  // the caret's visible half of the blink
    auto kinds = Draw();
    EXPECT_EQ(kinds, (std::vector<std::string>{"rect", "clip", "text:0136", "rect", "unclip"}));
    const auto& text = painter.ops[2];
    EXPECT_FLOAT_EQ(painter.ops[3].rect.x, text.rect.x + text.rect.width) << "the caret follows the text";
    ui.app->time.unscaledTime = 0.6f;
    EXPECT_EQ(Draw().size(), 4u) << "and blinks";
}

// A secret is drawn as one mask per character (not per byte), and its caret follows the masks.
TEST_F(Drawing, AMaskedFieldNeverDrawsItsText) {
    Canvas* canvas = ui.AddCanvas();
    auto* field = ui.AddWith<InputField>(&canvas->gameObject(), "Token", {0, 0, 300, 40});
    field->masked = true;
    field->placeholder = "Token";
    EXPECT_EQ(Draw(), (std::vector<std::string>{"rect", "clip", "text:Token", "unclip"})) << "the placeholder shows";
    field->ActivateInputField();
    field->SetText("s3cr\xc3\xa9t");
    ui.app->time.unscaledTime = 0.1f;
    EXPECT_EQ(Draw(), (std::vector<std::string>{"rect", "clip", "text:******", "rect", "unclip"}));
    EXPECT_FLOAT_EQ(painter.ops[3].rect.x, painter.ops[2].rect.x + painter.ops[2].rect.width);
    EXPECT_EQ(field->text(), "s3cr\xc3\xa9t") << "the field still holds what was typed";
}

}  // namespace
