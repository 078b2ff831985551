#include <gtest/gtest.h>

#include "FrontendTestUi.h"
#include "frontend/SetName.h"
#include "frontend/Settings.h"
#include "model/PlayerName.h"
#include "platform/core/Preferences.h"
#include "platform/ui/Text.h"

using namespace FrontendTestUi;

namespace {

struct NamePanel {
    InputField* field;
    Button* confirm;
};

// A name panel's field and button wired to `T`'s store operation, as the scenes wire them.
template <class T>
NamePanel MakePanel(App& app, T*& component, void (T::*store)()) {
    GameObject* canvas = MakeCanvas(app);
    NamePanel p{Control<InputField>(canvas, "Field", {640, 400}), Control<Button>(canvas, "Confirm", {640, 200})};
    component = canvas->AddComponent<T>();
    component->nameInputField = p.field;
    component->button = p.confirm;
    p.confirm->onClick.AddListener(component, [store](T& c) { (c.*store)(); });
    return p;
}

struct NameRow {
    std::string typed;
    bool accepted;
};

std::string Describe(const NameRow& r) { return "typed \"" + r.typed + "\""; }

}  // namespace

TEST(SetName, TheConfirmButtonShowsFromThreeCharactersAndStoresTheNameAsTyped) {
    const NameRow rows[] = {
        {"", false}, {"ab", false}, {"abc", true}, {"  a", true}, {" a ", true}, {"Zo\xc3\xab", true}, {"\xc3\xab\xc3\xab", false},
        // The longest the host takes in a room, and one more.
        {std::string(PlayerName::kLongestAccepted, 'n'), true}, {std::string(PlayerName::kLongestAccepted + 1, 'n'), false},
    };
    for (const NameRow& row : rows) {
        TestApp t;
        SetName* setName = nullptr;
        NamePanel p = MakePanel(t.app(), setName, &SetName::SettingName);
        p.field->SetText(row.typed);
        t.Step();
        EXPECT_EQ(p.confirm->gameObject().activeSelf(), row.accepted) << Describe(row);
        // Even a click that reaches the button cannot store a name that is too short.
        setName->SettingName();
        EXPECT_EQ(t->Prefs().HasKey("Name"), row.accepted) << Describe(row);
        EXPECT_EQ(t->Prefs().GetInt("setUp"), row.accepted ? 1 : 0) << Describe(row);
        if (row.accepted) {
            EXPECT_EQ(t->Prefs().GetString("Name"), row.typed) << Describe(row);
        }
    }
}

TEST(SetName, ClickingConfirmStoresOnceTheThirdCharacterIsTyped) {
    TestApp t;
    SetName* setName = nullptr;
    NamePanel p = MakePanel(t.app(), setName, &SetName::SettingName);
    int stored = 0;
    setName->onNameStored.AddListener([&] { ++stored; });
    TypeInto(t, *p.field, "Jo");
    Click(t, p.confirm->gameObject());  // hidden: the click lands on nothing
    EXPECT_FALSE(t->Prefs().HasKey("Name"));
    TypeInto(t, *p.field, "e");
    Click(t, p.confirm->gameObject());
    EXPECT_EQ(t->Prefs().GetString("Name"), "Joe");
    EXPECT_EQ(t->Prefs().GetInt("setUp"), 1);
    EXPECT_EQ(stored, 1);
}

// The rename button stays in place (a button that comes and goes moves the card): it takes
// presses only for a name it can store, idles for the frame of a rename, and the status line says
// why a short name is not taken; the line about a rename goes once the field holds another name.
TEST(Settings, RenameStoresTheNameSaysWhyAShortOneIsNotTakenAndLeavesSetUpAlone) {
    TestApp t;
    Settings* settings = nullptr;
    NamePanel p = MakePanel(t.app(), settings, &Settings::ChangeName);
    Text& status = *t->CreateObject("Status")->AddComponent<Text>();
    settings->status = &status;
    TypeInto(t, *p.field, "New name");
    ASSERT_TRUE(p.confirm->interactable);
    settings->ChangeName();
    EXPECT_EQ(t->Prefs().GetString("Name"), "New name");
    EXPECT_FALSE(t->Prefs().HasKey("setUp"));
    EXPECT_EQ(status.text, "Saved: you are now New name");
    EXPECT_FALSE(p.confirm->interactable);
    t.Step();
    EXPECT_TRUE(p.confirm->interactable);
    EXPECT_EQ(status.text, "Saved: you are now New name") << "it stays while the field holds that name";

    struct Row {
        const char* typed;
        bool takes;
        std::string says;
    };
    const Row rows[] = {{"Ne", false, PlayerName::kTooShort}, {"", false, PlayerName::kTooShort}, {"Neo", true, ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        p.field->SetText(row.typed);
        t.Step();
        EXPECT_TRUE(p.confirm->gameObject().activeSelf()) << "the button never leaves its place";
        EXPECT_EQ(p.confirm->interactable, row.takes);
        EXPECT_EQ(status.text, row.says);
    }
    p.field->SetText("Ne");
    settings->ChangeName();  // a press that got through anyway
    EXPECT_EQ(t->Prefs().GetString("Name"), "New name");
    EXPECT_EQ(status.text, PlayerName::kTooShort);

    t->Prefs().SetInt("setUp", 1);
    p.field->SetText("Other");
    settings->ChangeName();
    EXPECT_EQ(t->Prefs().GetString("Name"), "Other");
    EXPECT_EQ(t->Prefs().GetInt("setUp"), 1);
}
