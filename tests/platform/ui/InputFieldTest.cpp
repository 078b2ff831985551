#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiImage.h"

namespace {

class TextEntry : public ::testing::Test {
protected:
    UiTestScene ui;
    Canvas* canvas = ui.AddCanvas();
    InputField* field = MakeField();
    std::vector<std::string> changes, ends;

    InputField* MakeField() {
        GameObject* o = ui.AddChild(&canvas->gameObject(), "NameInput", {100, 100, 300, 50});
        o->AddComponent<UiImage>();
        auto* f = o->AddComponent<InputField>();
        f->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
        f->onEndEdit.AddListener([this](const std::string& s) { ends.push_back(s); });
        return f;
    }
    void Type(const std::string& s) {
        ui.input.TypeText(s);
        ui.Frame();
    }
};

TEST_F(TextEntry, AClickFocusesAndTypedTextGoesInUntilReturn) {
    Type("ignored");  // nobody has the focus yet
    EXPECT_EQ(field->text(), "");
    ui.Tap({150, 120});
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(ui.input.TextInputWanted());
    Type("Ab");
    Type(" c");
    EXPECT_EQ(field->text(), "Ab c");
    Type("\b\b");
    EXPECT_EQ(field->text(), "Ab");
    Type("x\nnot for the field");
    EXPECT_EQ(field->text(), "Abx");
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(ui.input.TextInputWanted());
    EXPECT_EQ(changes, (std::vector<std::string>{"Ab", "Ab c", "Ab", "Abx"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"Abx"}));
}

TEST_F(TextEntry, PressingElsewhereEndsTheEdit) {
    ui.Tap({150, 120});
    Type("013695");
    ui.Tap({150, 120});  // on the field itself: still editing
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(ends.empty());
    ui.Tap({900, 450});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"013695"}));
}

TEST_F(TextEntry, CharacterLimitCountsCharactersNotBytes) {
    field->characterLimit = 3;
    ui.Tap({150, 120});
    Type("é");
    Type("ñü!?");  // the limit cuts whole characters
    EXPECT_EQ(field->text(), "éñü");
    Type("\b");
    EXPECT_EQ(field->text(), "éñ") << "backspace takes a whole character";
    field->SetText("abcdef");
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(InputField::CountCharacters("éñü"), 3);
    Type("\x01\x7f");  // control characters type nothing
    EXPECT_EQ(field->text(), "abc");
}

TEST_F(TextEntry, ANonInteractableOrHiddenFieldLosesTheFocus) {
    field->interactable = false;
    ui.Tap({150, 120});
    EXPECT_FALSE(field->isFocused());
    field->interactable = true;
    ui.Tap({150, 120});
    ASSERT_TRUE(field->isFocused());
    field->gameObject().SetActive(false);
    Type("x");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(EventSystem::Of(App::Current()).Focused(), nullptr);
}

}  // namespace
