// The router's mode machine, fed by injected touches through real on-screen controls whose
// press callbacks select the mode, as the turn's left and right controls do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShotTestRig.h"
#include "shot/DragTarget.h"
#include "shot/TouchRouter.h"

using namespace shot_test;

namespace {

// Records what the router asks for as a list of named calls with their board points, then compares
// that list with the expected sequence. A Finger feeds a touch and steps the app; the control
// under it selects the mode on a press, and the router's Update then turns the touch into calls on
// its hooks and drag targets, which append to one shared log. The camera has to exist before the
// router's first frame, because Start looks for it there.
struct Call {
    std::string what;
    Vec3 point;
};

// log must be set before the first drag, as the methods use it unchecked. Both targets write to
// the same list, so the order between them can be tested.
struct RecordingTarget : DragTarget {
    std::string name;
    std::vector<Call>* log = nullptr;
    void DragStart(Vec3 p) override { log->push_back({name + ".DragStart", p}); }
    void Draging(Vec3 p) override { log->push_back({name + ".Draging", p}); }
    void DragEnd(Vec3 p) override { log->push_back({name + ".DragEnd", p}); }
};

class RecordingRouter : public Component, public TouchRouter {
public:
    std::vector<Call> log;
    RecordingTarget power, control;
    RecordingRouter() {
        power.name = "Power";
        control.name = "RightClick";
        // The targets point at this component's own log, so the router must not be copied or
        // moved.
        power.log = control.log = &log;
    }
    void Start() override { FindTouchCamera(app()); }
    void Update() override { RouteTouch(app()); }

protected:
    // Turning and resting the hand carry no board point, so they log a default one.
    void TurnHand() override { log.push_back({"RotateHand", {}}); }
    void RestHand() override { log.push_back({"Moving", {}}); }
    DragTarget* PowerTarget() override { return &power; }
    DragTarget* ControlTarget() override { return &control; }
};

std::vector<std::string> Names(const std::vector<Call>& calls) {
    std::vector<std::string> out;
    for (const Call& c : calls) out.push_back(c.what);
    return out;
}

// Left half of the screen: the left control; right half: the power control.
struct RouterRig {
    Camera* cam;
    RecordingRouter* router;
    Vec2 leftSpot{300, 360}, rightSpot{1000, 360};

    // Everything is created before the step, so Start finds the camera and the controls are in
    // place for the first touch.
    explicit RouterRig(TestApp& t) {
        cam = OverheadCamera(t.app());
        router = t->CreateObject("Router")->AddComponent<RecordingRouter>();
        // The pointer is copied into the lambda; capturing this would tie the callback to the
        // rig's lifetime.
        Control(t.app(), "Left", {0, 0}, {0.5f, 1}, [r = router] { r->leftPressed(); });
        Control(t.app(), "Right", {0.5f, 0}, {1, 1}, [r = router] { r->rightPressed(); });
        t.Step();
    }
};

}  // namespace

TEST(TouchRouter, TakesTheLastEnabledCameraAndTheBoardPlane) {
    TestApp t;
    OverheadCamera(t.app(), 2.0f);
    Camera* last = OverheadCamera(t.app(), 1.0f);
    auto* router = t->CreateObject("Router")->AddComponent<RecordingRouter>();
    t.Step();
    // The second camera stands lower and was created later; being last is what selects it, though
    // both are in camArray.
    EXPECT_EQ(router->cam.Get(), last);
    EXPECT_EQ(router->camArray.size(), 2u);
    EXPECT_EQ(router->plane.normal, Vec3::Up());
    EXPECT_EQ(router->plane.distance, 0.0f);
}

TEST(TouchRouter, LeftControlTurnsTheHandEveryFrameUntilTheFingerLifts) {
    TestApp t;
    RouterRig rig(t);
    Finger f(t);
    f.Down(rig.leftSpot);  // the press callback runs first: the began frame already turns
    f.MoveBy({0, 12});
    f.MoveBy({0, 12});
    f.Rest();  // stationary still turns (the hand keeps its aiming pose)
    f.Up();
    f.Rest();
    // Four turns come from the press, two moves and the rest; the lift gives the single Moving,
    // and the frames after it add nothing.
    EXPECT_EQ(Names(rig.router->log),
              (std::vector<std::string>{"RotateHand", "RotateHand", "RotateHand", "RotateHand", "Moving"}));
    EXPECT_FALSE(rig.router->lState);
}

TEST(TouchRouter, PowerDragStartsOnceFollowsEveryMoveAndEndsWithTheLastPoint) {
    TestApp t;
    RouterRig rig(t);
    Finger f(t);
    f.Down(rig.rightSpot);
    const Vec3 first = TouchRouter::PowerPoint(f.at(), 720);
    f.MoveBy({0, -40});
    f.Rest();  // stationary: nothing
    f.MoveBy({0, -40});
    const Vec3 last = TouchRouter::PowerPoint(f.at(), 720);
    f.Up();
    const auto& log = rig.router->log;
    ASSERT_EQ(Names(log), (std::vector<std::string>{"Power.DragStart", "RightClick.DragStart", "Power.Draging",
                                                    "RightClick.Draging", "Power.Draging", "RightClick.Draging",
                                                    "Power.DragEnd", "RightClick.DragEnd"}));
    EXPECT_NEAR(Distance(log[0].point, first), 0.0f, 1e-4f);
    EXPECT_NEAR(log[0].point.y, 0.0f, 1e-5f);
    EXPECT_NEAR(Distance(log[6].point, last), 0.0f, 1e-4f);
    // 80 px of a 720 px window, whatever the camera makes of them on the board.
    EXPECT_NEAR(Distance(log[6].point, log[0].point), 80.0f / 720.0f * TouchRouter::kPowerPerHeight, 1e-4f);
    EXPECT_NEAR(Distance(rig.router->firstClick, BoardPointUnder(*rig.cam, f.at())), 0.0f, 1e-4f);
    EXPECT_NEAR(rig.router->distanceToplane, 1.0f, 0.2f);
    EXPECT_FALSE(rig.router->rState);
}

TEST(TouchRouter, SecondFingerPausesAndPressingTheOtherControlClearsBothModes) {
    TestApp t;
    RouterRig rig(t);
    Finger aim(t, 0), power(t, 1);
    aim.Down(rig.leftSpot);
    // Drops the turn logged by the first press, so everything after it must come from the
    // two-finger frames.
    rig.router->log.clear();
    power.Down(rig.rightSpot);  // two fingers: nothing routed
    aim.MoveBy({0, 10});
    power.MoveBy({0, 10});
    EXPECT_TRUE(rig.router->log.empty());
    // Pausing stops the routing, not the controls: both press callbacks ran, so both modes are
    // set.
    EXPECT_TRUE(rig.router->lState);
    EXPECT_TRUE(rig.router->rState);
    // The aim finger's end is never routed (two fingers in that frame); the next frame, with the
    // power finger alone, clears both modes and calls nothing.
    aim.Up();
    EXPECT_FALSE(rig.router->lState);
    EXPECT_FALSE(rig.router->rState);
    // The remaining finger has no mode any more, so its move and lift are ignored until a control
    // is pressed again.
    power.MoveBy({0, 10});
    power.Up();
    EXPECT_TRUE(rig.router->log.empty()) << rig.router->log.front().what;
}

TEST(TouchRouter, CancelledTouchEndsNoMode) {
    TestApp t;
    RouterRig rig(t);
    Finger f(t);
    f.Down(rig.rightSpot);
    f.Cancel();
    t.Step();
    // A cancelled touch is not an ended one: no DragEnd is sent and the power mode stays on.
    EXPECT_TRUE(rig.router->rState);
    EXPECT_EQ(Names(rig.router->log), (std::vector<std::string>{"Power.DragStart", "RightClick.DragStart"}));

    // Cleared by hand, because a leftover power mode together with the left press would make the
    // router clear both.
    rig.router->rState = false;
    rig.router->log.clear();
    Finger g(t, 2);
    g.Down(rig.leftSpot);
    g.Cancel();  // rotation keeps turning on a cancelled phase
    EXPECT_TRUE(rig.router->lState);
    // One turn for the press and one for the cancelled frame; no Moving follows, as the hand rests
    // only on a real lift.
    EXPECT_EQ(Names(rig.router->log), (std::vector<std::string>{"RotateHand", "RotateHand"}));
}

TEST(TouchRouter, RayThatMissesTheBoardPlaneSkipsTheFrame) {
    TestApp t;
    GameObject* camObject = t->CreateObject("Sky Camera");
    camObject->transform().SetPosition({0, 1, 0});
    camObject->transform().SetEulerAngles({270, 0, 0});  // looking straight up
    camObject->AddComponent<Camera>();
    auto* router = t->CreateObject("Router")->AddComponent<RecordingRouter>();
    // The control fills the screen, so the press still selects the power mode although the upward
    // ray never meets the board plane.
    Control(t.app(), "Right", {0, 0}, {1, 1}, [router] { router->rightPressed(); });
    t.Step();
    Finger f(t);
    f.Down({640, 360});
    f.MoveBy({0, 30});
    f.Up();
    // Each frame is skipped before any target is called, so even the press logs no DragStart.
    EXPECT_TRUE(router->log.empty());
    EXPECT_TRUE(router->rState);  // the end was never seen either
}
