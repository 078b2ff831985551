/*
 * Drives the lobby menu by simulated keys alone and checks which control holds the focus, whether
 * its ring shows, and what Enter or typing does to it. The fixture loads the lobby into a test app
 * and keeps a pointer to the menu's MenuFocus. Key helpers queue a press on Input and then step
 * the app, so focus is read only after the step. Both tests must call Open before any other
 * helper, because focus is null until then.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/MenuFocus.h"
#include "model/SoloChoices.h"
#include "platform/core/GameObject.h"
#include "platform/core/Preferences.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "scenes/LobbyScene.h"
#include "scenes/SceneNames.h"
#include "support/TestApp.h"

namespace {

class MenuFocusTest : public ::testing::Test {
protected:
    // The preferences are written before the lobby loads, so the scene starts up with them in
    // place. With named false they stay unset, and the lobby comes up with Panel_SetName active.
    // The return type must stay void because ASSERT_NE returns without a value.
    void Open(bool named) {
        t->Scenes().Register(SceneNames::kLobby, LobbyScene::Build);
        // A scene with one bare object stands in for the real board, keeping these tests to the
        // menu.
        t->Scenes().Register(SceneNames::kSinglePlayer, [](App& app) { app.CreateObject("Board"); });
        if (named) {
            t->Prefs().SetString("Name", "Tester");
            t->Prefs().SetInt("setUp", 1);
        }
        t->Scenes().LoadScene(SceneNames::kLobby);
        t.Step(2);
        focus = t->Find("MainUi")->GetComponent<MenuFocus>();
        ASSERT_NE(focus, nullptr);
    }
    std::vector<std::string> Order() {
        std::vector<std::string> names;
        for (Selectable* s : focus->Reachable()) names.push_back(s->gameObject().name);
        return names;
    }
    // Nothing focused gives a name no control is expected to have, so loops can compare without a
    // null check.
    std::string FocusedName() { return focus->Focused() ? focus->Focused()->gameObject().name : "(none)"; }
    void Tab(bool back = false) {
        Input::Of(t.app()).PressTab(back);
        t.Step();
    }
    void Enter() {
        Input::Of(t.app()).PressReturn();
        t.Step();
    }
    // The ring shows on the focused control.
    bool RingOn(const Selectable* s) {
        Transform* ring = s->transform().Find("FocusRing");
        return ring && ring->gameObject().ActiveInHierarchy();
    }

    // Owns the app that focus points into; focus itself is a borrowed pointer.
    TestApp t;
    MenuFocus* focus = nullptr;
};

}  // namespace

// Tab goes round in reading order, Shift+Tab and the arrows go either way and wrap, and Enter
// presses the focused button: PLAY opens the choice of game, CLUB chooses the strength.
TEST_F(MenuFocusTest, TabMovesAVisibleFocusInReadingOrderAndEnterPresses) {
    Open(true);
    EXPECT_EQ(focus->Focused(), nullptr) << "no ring before the keyboard is used";
    const std::vector<std::string> start = Order();
    ASSERT_NE(std::find(start.begin(), start.end(), "BTN_Play"), start.end());
    // The bound stops the loop if Tab never arrives at PLAY; the assertion after it then reports
    // the failure instead of the test hanging.
    for (std::size_t i = 0; i < start.size() && FocusedName() != "BTN_Play"; ++i) Tab();
    ASSERT_EQ(FocusedName(), "BTN_Play");
    EXPECT_TRUE(RingOn(focus->Focused()));
    Enter();
    t.Seconds(0.5f);
    Transform* main = t->Find("MainUi")->transform().Find("Panel_SafeArea/Panel_Main");
    ASSERT_TRUE(main && main->gameObject().ActiveInHierarchy()) << "Enter pressed PLAY";
    EXPECT_EQ(focus->Focused(), nullptr) << "PLAY went away with its panel, and the ring with it";

    // Card by card, each top to bottom.
    const std::vector<std::string> order = Order();
    // A missing name fails here but still yields order.size(), because a lambda that returns a
    // value cannot use ASSERT_NE.
    auto at = [&](const std::string& name) {
        auto it = std::find(order.begin(), order.end(), name);
        EXPECT_NE(it, order.end()) << name;
        return it - order.begin();
    };
    const char* card[] = {"BTN_Strength_CASUAL", "BTN_Strength_CLUB", "BTN_Strength_EXPERT", "BTN_Easy",
                          "BTN_Hard", "BTN_Practice", "BTN_Online"};
    // Compares neighbours only, so other controls may lie between the named ones without failing
    // the test.
    for (std::size_t i = 1; i < std::size(card); ++i) EXPECT_LT(at(card[i - 1]), at(card[i])) << card[i];

    Tab(true);
    EXPECT_EQ(FocusedName(), order.back()) << "backwards from nothing: the last control";
    Tab();
    EXPECT_EQ(FocusedName(), order.front()) << "on from the last wraps to the first";
    for (std::size_t i = 0; i < order.size() && FocusedName() != "BTN_Strength_EXPERT"; ++i) Tab();
    ASSERT_EQ(FocusedName(), "BTN_Strength_EXPERT");

    // The arrows go where they point on the screen.
    auto arrow = [&](ArrowKey k) {
        Input::Of(t.app()).PressArrow(k);
        t.Step();
        return FocusedName();
    };
    // Each press starts from where the last one ended, so the order matters: the final Up leaves
    // the focus on CLUB, which Enter then chooses.
    EXPECT_EQ(arrow(ArrowKey::Left), "BTN_Strength_CLUB");
    EXPECT_EQ(arrow(ArrowKey::Down), "BTN_Easy");
    EXPECT_EQ(arrow(ArrowKey::Right), "BTN_Online");
    EXPECT_EQ(arrow(ArrowKey::Left), "BTN_Easy");
    EXPECT_EQ(arrow(ArrowKey::Up), "BTN_Strength_CLUB");
    EXPECT_TRUE(RingOn(focus->Focused()));
    Enter();
    // The choice must reach both the live SoloChoices and the stored preference.
    EXPECT_EQ(SoloChoices::Of(t.app()).strength, ComputerStrength::Club);
    EXPECT_EQ(t->Prefs().GetString(SoloChoices::kStrengthKey), "club");
}

// With the name panel up nothing else of the menu can be reached (the hosting screen's settings
// button above it stays, as it stays for a tap), and a focused field takes the typing.
TEST_F(MenuFocusTest, AnOpenDialogKeepsTheFocusAndAFocusedFieldTakesTheTyping) {
    Open(false);
    Transform* panel = t->Find("MainUi")->transform().Find("Panel_SafeArea/Panel_SetName");
    ASSERT_TRUE(panel && panel->gameObject().ActiveInHierarchy());
    const std::vector<Selectable*> reachable = focus->Reachable();
    // An empty list would let the loop below pass without checking a single control.
    ASSERT_FALSE(reachable.empty());
    const Transform* menu = &t->Find("MainUi")->transform();
    for (Selectable* s : reachable) {
        bool inside = false, inMenu = false;
        // Walks from the control up to the root. A control under MainUi but outside the panel ends
        // with inside false and inMenu true, and fails; one outside MainUi altogether passes.
        for (Transform* p = &s->transform(); p; p = p->parent()) {
            inside = inside || p == panel;
            inMenu = inMenu || p == menu;
        }
        EXPECT_TRUE(inside || !inMenu) << s->gameObject().name << " lies under the dialog";
    }
    InputField* field = nullptr;
    for (std::size_t i = 0; i < reachable.size() && !field; ++i) {
        Tab();
        // The cast gives null for a button or for no focus, so tabbing goes on until an input
        // field is reached.
        field = dynamic_cast<InputField*>(focus->Focused());
    }
    ASSERT_NE(field, nullptr);
    Input::Of(t.app()).TypeText("Zed");
    t.Step();
    EXPECT_EQ(field->text(), "Zed");
}
