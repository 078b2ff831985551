// A whole turn of the human on the turn object from its template, played as a finger plays it:
// slide on the striker control, aim on the left control, drag and release on the power control.
#include <gtest/gtest.h>

#include "shot/BaselineSlide.h"
#include "shot/HandTurn.h"

#include <cmath>

#include "PlayerRig.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiImage.h"
#include "shot/SinHandRotation.h"
#include "platform/input/Input.h"
#include "shot/StrikeForce.h"
#include "shot/TouchRouter.h"

using namespace shot_test;

namespace {

// Members are initialised in the order of declaration, so cam has to stay above rig: the match
// camera then exists before the turn object is instantiated. The step in the constructor gives
// everything a first frame before a test touches a control.
struct TurnByFinger {
    Camera* cam;
    PlayerRig rig;

    explicit TurnByFinger(TestApp& t) : cam(MatchCamera(t)), rig(t) { t.Step(); }

    // From height 1 with a pitch of 52 degrees, the view's centre line meets the board plane about
    // 0.78 ahead of the camera, near z = 0.04, so the board fills the middle of the picture.
    static Camera* MatchCamera(TestApp& t) {
        GameObject* o = t->CreateObject("Main Camera");
        o->transform().SetPosition({0, 1, -0.74f});
        o->transform().SetEulerAngles({52, 0, 0});
        auto* c = o->AddComponent<Camera>();
        c->fieldOfView = 36;
        return c;
    }
    GameObject& Ui(const char* path) { return rig.root->transform().Find(path)->gameObject(); }
    // Taken from the control's actual screen rectangle, so the touches follow the template's
    // layout and no pixel positions are fixed here.
    Vec2 CentreOf(const char* path) { return Ui(path).GetComponent<RectTransform>()->ScreenRect().center(); }
    float PivotYaw() const { return rig.pivot->transform().localEulerAngles().y; }
};

}  // namespace

TEST(PlayerTemplate, StrikerControlSlidesTheTurnObjectAlongTheBaseline) {
    TestApp t;
    TurnByFinger turn(t);
    Finger f(t);
    f.Down(turn.CentreOf("Canvas/Panel_SafeArea/StrikerControl"));
    for (int i = 0; i < 5; ++i) f.MoveBy({0, -20});  // finger down: the striker goes to +x
    f.Up();
    Vec3 p = turn.rig.root->transform().position();
    // 100 pixels of a 720-pixel window.
    EXPECT_NEAR(p.x, 100.0f / 720.0f * BaselineSlide::kSlidePerHeight, 1e-4f);
    EXPECT_FLOAT_EQ(p.z, -0.245f);
    EXPECT_NEAR(turn.rig.disk->transform().position().x, p.x, 1e-6f) << "the striker moves with it";
    EXPECT_EQ(turn.PivotYaw(), 0.0f) << "sliding does not aim";
}

TEST(PlayerTemplate, LeftControlAimsAndTheHandRestsWhenTheFingerLifts) {
    TestApp t;
    TurnByFinger turn(t);
    Finger f(t);
    f.Down(turn.CentreOf("Canvas/Panel_SafeArea/LeftControl"));
    f.MoveBy({0, 30});
    f.MoveBy({0, 30});
    // The two moves add up to 60 pixels, a twelfth of the window's height, so the yaw is a twelfth
    // of kTurnPerHeight.
    EXPECT_NEAR(turn.PivotYaw(), 60.0f / 720.0f * HandTurn::kTurnPerHeight, 1e-3f);
    EXPECT_EQ(turn.rig.HandMotion(), 1);
    f.Up();
    EXPECT_EQ(turn.rig.HandMotion(), 0);
    EXPECT_FLOAT_EQ(turn.rig.root->transform().position().x, 0.0f) << "aiming does not slide";
}

TEST(PlayerTemplate, PowerControlDragChargesAndTheReleaseStrikesAlongTheAim) {
    TestApp t;
    TurnByFinger turn(t);
    Finger aim(t);
    aim.Down(turn.CentreOf("Canvas/Panel_SafeArea/LeftControl"));
    aim.MoveBy({0, -60});  // aim a little to the left of straight ahead
    aim.Up();
    const float yaw = turn.PivotYaw();
    ASSERT_GT(yaw, 300.0f);

    auto* bar = turn.Ui("Canvas/PowerBar").GetComponent<Slider>();
    auto* control = turn.Ui("Canvas/RightControl").GetComponent<Slider>();
    auto* handle = turn.Ui("Canvas/RightControl/Handle").GetComponent<UiImage>();
    Finger f(t);
    f.Down(turn.CentreOf("Canvas/RightControl"));
    EXPECT_EQ(handle->color, (Color{1, 1, 1, 1}));
    for (int i = 0; i < 4; ++i) f.MoveBy({0, -25});
    // 100 px of the window's height, scaled by the router's power law.
    const float charge =
        100.0f / static_cast<float>(Input::Of(t.app()).ScreenHeight()) * TouchRouter::kPowerPerHeight;
    ASSERT_GT(charge, 0.05f);
    EXPECT_NEAR(bar->value(), charge * 20, 1e-3f);
    EXPECT_NEAR(control->value(), charge * 20, 1e-3f);
    EXPECT_TRUE(turn.rig.events.empty());

    f.Up();
    ASSERT_EQ(turn.rig.Count("OnHit"), 1);
    Vec3 push = StrikeForce::SeatZero(yaw, charge) * 12.0f;
    Vec3 v = turn.rig.body->velocity();
    EXPECT_NEAR(v.x, push.x * kFixedStep / 1.05f, 0.06f);
    EXPECT_NEAR(v.z, push.z * kFixedStep / 1.05f, 0.06f);
    EXPECT_LT(v.x, 0.0f);

    t.Seconds(1.1f);  // both bars let go a second after the release
    EXPECT_EQ(bar->value(), 0.0f);
    EXPECT_EQ(control->value(), 0.0f);
    EXPECT_EQ(handle->color, (Color{1, 1, 1, 0.3f}));
    EXPECT_EQ(turn.rig.HandMotion(), 3);
}

// Two fingers are down at once, with ids 0 and 1, and the first lifts before the second moves. The
// aiming finger thus goes from second touch to only touch, and the left control must still follow
// it.
TEST(PlayerTemplate, LettingGoOfTheStrikerControlFreesTheAim) {
    TestApp t;
    TurnByFinger turn(t);
    Finger hold(t, 0);
    hold.Down(turn.CentreOf("Canvas/Panel_SafeArea/StrikerControl"));
    Finger aim(t, 1);
    aim.Down(turn.CentreOf("Canvas/Panel_SafeArea/LeftControl"));
    hold.Up();  // the left control's mode is flagged; only one finger remains
    aim.MoveBy({0, 40});
    // Only the direction is checked, because the point is that the aim responds at all.
    EXPECT_GT(turn.PivotYaw(), 0.0f);
}
