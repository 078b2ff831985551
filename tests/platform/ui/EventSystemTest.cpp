#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "support/RaisableFromOutside.h"

namespace {

using Calls = std::vector<std::string>;

// A control: an image that records what its PointerHandler hears.
PointerHandler* Control(UiTestScene& ui, GameObject* parent, const std::string& name, Rect r, Calls& calls) {
    GameObject* o = ui.AddChild(parent, name, r);
    o->AddComponent<UiImage>();
    auto* h = o->AddComponent<PointerHandler>();
    h->onPointerDown.AddListener([&calls, name](const PointerEventData&) { calls.push_back(name + ":down"); });
    h->onPointerUp.AddListener([&calls, name](const PointerEventData&) { calls.push_back(name + ":up"); });
    h->onPointerClick.AddListener([&calls, name](const PointerEventData&) { calls.push_back(name + ":click"); });
    h->onDrag.AddListener([&calls, name](const PointerEventData& e) {
        calls.push_back(name + ":drag(" + std::to_string(int(e.position.x)) + "," + std::to_string(int(e.delta.x)) + ")");
    });
    return h;
}

class Routing : public ::testing::Test {
protected:
    UiTestScene ui;
    Calls calls;
    Canvas* canvas = ui.AddCanvas();
    PointerHandler* back = Control(ui, &canvas->gameObject(), "Back", {0, 0, 400, 400}, calls);
    PointerHandler* front = Control(ui, &canvas->gameObject(), "Front", {100, 100, 200, 200}, calls);

    Calls TapAt(Vec2 p) {
        calls.clear();
        ui.Tap(p);
        return calls;
    }
};

TEST_F(Routing, TheTopmostRaycastTargetTakesTheFinger) {
    EXPECT_EQ(TapAt({150, 150}), (Calls{"Front:down", "Front:up", "Front:click"})) << "the later sibling is on top";
    EXPECT_EQ(TapAt({50, 50}), (Calls{"Back:down", "Back:up", "Back:click"}));
    EXPECT_EQ(TapAt({700, 450}), Calls{}) << "nothing there";

    front->gameObject().GetComponent<UiImage>()->color.a = 0;
    EXPECT_EQ(TapAt({150, 150}).front(), "Front:down") << "an invisible image still catches the finger";
    front->gameObject().GetComponent<UiImage>()->raycastTarget = false;
    EXPECT_EQ(TapAt({150, 150}).front(), "Back:down") << "a graphic that is no raycast target lets it through";
    front->gameObject().GetComponent<UiImage>()->raycastTarget = true;
    front->gameObject().SetActive(false);
    EXPECT_EQ(TapAt({150, 150}).front(), "Back:down") << "an inactive control is not there";
    front->gameObject().SetActive(true);

    // A canvas of higher sort order lies over the other, whichever was made first.
    Canvas* overlay = ui.AddCanvas("Overlay", 5);
    Control(ui, &overlay->gameObject(), "Overlay", {120, 120, 10, 10}, calls);
    canvas->sortOrder = 6;
    EXPECT_EQ(TapAt({125, 125}).front(), "Front:down");
    canvas->sortOrder = 0;
    EXPECT_EQ(TapAt({125, 125}).front(), "Overlay:down");
}

TEST_F(Routing, DragAndReleaseStayWithTheControlTheFingerWentDownOn) {
    ui.Down({150, 150});
    ui.Move({900, 150});  // far outside both controls
    ui.Frame();           // resting: no drag
    ui.Move({950, 150});
    ui.Up();
    EXPECT_EQ(calls, (Calls{"Front:down", "Front:drag(900,750)", "Front:drag(950,50)", "Front:up"}))
        << "no click when lifted elsewhere";

    // Back over the control before lifting: that is a click.
    calls.clear();
    ui.Down({150, 150});
    ui.Move({900, 150});
    ui.Move({160, 150});
    ui.Up();
    EXPECT_EQ(calls.back(), "Front:click");

    // A finger that went down on nothing never reaches a control it slides onto.
    calls.clear();
    ui.Down({900, 450});
    ui.Move({150, 150});
    ui.Up();
    EXPECT_EQ(calls, Calls{});

    // A cancelled finger is released without a click.
    calls.clear();
    ui.Down({150, 150});
    ui.input.TouchCancel();
    ui.Frame();
    EXPECT_EQ(calls, (Calls{"Front:down", "Front:up"}));
}

TEST_F(Routing, EachFingerHasItsOwnControl) {
    ui.input.TouchDown({150, 150}, 0);
    ui.input.TouchDown({50, 50}, 1);
    ui.Frame();
    ui.input.TouchMove({60, 50}, 1);
    ui.Frame();
    ui.input.TouchUp(0);
    ui.Frame();
    EXPECT_EQ(calls, (Calls{"Front:down", "Back:down", "Back:drag(60,10)", "Front:up", "Front:click"}));
    EXPECT_EQ(EventSystem::Of(App::Current()).PressTarget(1), &back->gameObject());
    EXPECT_EQ(EventSystem::Of(App::Current()).PressTarget(0), nullptr);
}

TEST_F(Routing, PointerOverUiIsAskedOfTheFingersOnScreenNow) {
    EventSystem& events = EventSystem::Of(App::Current());
    EXPECT_FALSE(events.IsPointerOverUi());
    ui.Down({900, 450});
    EXPECT_FALSE(events.IsPointerOverUi(0));
    ui.Move({150, 150});
    EXPECT_TRUE(events.IsPointerOverUi(0));
    EXPECT_TRUE(events.IsPointerOverUi());
    EXPECT_FALSE(events.IsPointerOverUi(3)) << "no such finger";
}

TEST_F(Routing, ButtonsClickOnlyWhenInteractableAndStillStopTheFinger) {
    GameObject* b = ui.AddChild(&canvas->gameObject(), "Button", {100, 100, 50, 50});
    b->AddComponent<UiImage>();
    auto* button = b->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The label over the button hands the press to the button it belongs to.
    auto* label = ui.AddWith<Text>(b, "Label", {0, 0, 50, 50});
    label->raycastTarget = true;

    ui.Down({110, 110});
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(button->CurrentTint(), button->pressedColor);
    ui.Up();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->CurrentTint(), button->normalColor);

    button->interactable = false;
    calls.clear();
    ui.Tap({110, 110});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(calls, Calls{}) << "the control behind a disabled button hears nothing";
    EXPECT_EQ(button->CurrentTint(), button->disabledColor);
}

// Only the button fires its click; a key standing in for it asks for a press, which is held to
// the same rule as a tap.
static_assert(!RaisableFromOutside<UiEvent<Button>>);

TEST_F(Routing, APressFromElsewhereClicksOnlyWhenInteractable) {
    auto* button = ui.AddWith<Button>(&canvas->gameObject(), "Button", {100, 100, 50, 50});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    button->Press();
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    button->Press();
    EXPECT_EQ(clicks, 1);
}

// Records, in order, the press callback and the Update that runs in the same frame.
class FrameWatcher : public Component {
public:
    Calls* calls = nullptr;
    void Update() override {
        Input& in = Input::Of(app());
        if (in.TouchCount() == 1 && in.GetTouch(0).phase == TouchPhase::Began)
            calls->push_back("update@" + std::to_string(app().time.frameCount));
    }
};

TEST_F(Routing, PressCallbacksRunBeforeUpdateInTheSameFrame) {
    auto* watcher = ui.app->CreateObject("Router")->AddComponent<FrameWatcher>();
    Calls order;
    front->onPointerDown.AddListener([&](const PointerEventData&) {
        order.push_back("down@" + std::to_string(ui.app->time.frameCount));
    });
    watcher->calls = &order;
    ui.Frame();  // the watcher starts
    ui.Down({150, 150});
    long frame = ui.app->time.frameCount;
    EXPECT_EQ(order, (Calls{"down@" + std::to_string(frame), "update@" + std::to_string(frame)}));
}

TEST_F(Routing, ListenersBoundToADestroyedComponentAreSkipped) {
    auto* target = ui.app->CreateObject("Target")->AddComponent<Component>();
    int heard = 0;
    front->onPointerDown.AddListener(target, [&](Component&, const PointerEventData&) { ++heard; });
    ui.Tap({150, 150});
    ui.app->Destroy(&target->gameObject());
    ui.Frame();
    ui.Tap({150, 150});
    EXPECT_EQ(heard, 1);
}

}  // namespace
