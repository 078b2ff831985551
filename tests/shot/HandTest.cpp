// Sliding the striker along the baseline and turning the hand, driven by a finger on the
// striker control (its drag callback slides) and by the router's rotation step.
#include <gtest/gtest.h>

#include <cmath>

#include "ShotTestRig.h"
#include "shot/SinAnimationController.h"
#include "shot/SinDiskHandMove.h"
#include "shot/SinDiskMove.h"
#include "shot/SinDiskState.h"
#include "shot/SinHandRotation.h"
#include "platform/ui/Animator.h"
#include "support/ClassEventTestAccess.h"

using namespace shot_test;

namespace {

constexpr float kBaselineZ = -0.245f;

struct HandRig {
    GameObject* turn;
    SinDiskHandMove* mover;
    SinHandRotation* rotation;
    SinDiskState* control;
    Animator* animator;
    GameObject* pivot;
    GameObject* hand;
    // The striker control covers the left half of the screen.
    Vec2 controlSpot{300, 360};

    HandRig(TestApp& t, float x, int screenHeight = 720) {
        Input::Of(App::Current()).SetScreenSize(1280, screenHeight);
        controlSpot = {300, screenHeight * 0.5f};
        turn = t->CreateObject("Turn");
        turn->transform().SetPosition({x, 0, kBaselineZ});
        mover = turn->AddComponent<SinDiskHandMove>();
        rotation = turn->AddComponent<SinHandRotation>();
        pivot = t->CreateObject("HandPivot");
        pivot->transform().SetParent(&turn->transform(), false);
        hand = t->CreateObject("Hand");
        hand->transform().SetParent(&pivot->transform(), false);
        hand->transform().SetLocalPosition({0.19f, 0.01f, -0.02f});
        animator = hand->AddComponent<Animator>();
        animator->AddInteger("HandMotion");
        auto* motion = hand->AddComponent<SinAnimationController>();
        motion->intoHitting = animator;

        PointerHandler* strip = Control(t.app(), "StrikerControl", {0, 0}, {0.5f, 1});
        control = strip->gameObject().AddComponent<SinDiskState>();
        control->diskHandMove = mover;
        strip->onPointerDown.AddListener(control, [](SinDiskState& s, const PointerEventData&) { s.Pressed(); });
        strip->onPointerUp.AddListener(control, [](SinDiskState& s, const PointerEventData&) { s.Released(); });
        strip->onDrag.AddListener(control, [](SinDiskState& s, const PointerEventData&) { s.Dragging(); });

        rotation->handPivot = pivot;
        rotation->handObj = hand;
        rotation->intoHit = motion;
        rotation->joysticState = control;
        t.Step();
    }
    float X() const { return turn->transform().position().x; }
    float PivotYaw() const { return pivot->transform().localEulerAngles().y; }
    float PivotRoll() const { return pivot->transform().localEulerAngles().z; }
};

// A finger somewhere off the controls that moves by `dy` pixels per frame while the router would
// be in rotation mode: the rotation step runs once per frame, after the frame's input.
void TurnFrames(TestApp& t, HandRig& rig, float dy, int frames) {
    Finger f(t, 7);
    f.Down({900, 360});
    rig.rotation->RotateHand();
    for (int i = 0; i < frames; ++i) {
        f.MoveBy({0, dy});
        rig.rotation->RotateHand();
    }
    f.Up();
}

}  // namespace

TEST(SinDiskHandMove, ATremblingFingerDoesNotSlide) {
    // Half a pixel per sixtieth of a second in a 720-pixel window: 0.6 px in a 0.02 s frame.
    struct Row {
        float dy;
        bool moves;
    };
    for (Row r : {Row{0.55f, false}, Row{-0.55f, false}, Row{0.7f, true}, Row{-0.7f, true}}) {
        TestApp t;
        HandRig rig(t, 0);
        Finger f(t);
        f.Down(rig.controlSpot);
        f.MoveBy({0, r.dy});
        EXPECT_EQ(rig.X() != 0.0f, r.moves) << "dy " << r.dy << " moved to " << rig.X();
        EXPECT_NEAR(rig.mover->touchdelta, r.dy, 1e-4f);
    }
}

TEST(SinDiskHandMove, FingerDownSlidesRightAndAStepPastTheLimitIsDroppedWhole) {
    TestApp t;
    HandRig rig(t, 0.2f);
    Finger f(t);
    f.Down(rig.controlSpot);
    // 12 px of a 720-pixel window x 1.2 units = 0.02 units: from 0.2 to 0.22 would cross 0.209.
    f.MoveBy({0, -12});
    EXPECT_FLOAT_EQ(rig.X(), 0.2f);
    EXPECT_NEAR(rig.mover->movement.x, 0.02f, 1e-6f);
    EXPECT_NEAR(rig.mover->yMove, 0.02f, 1e-6f);
    f.MoveBy({0, 12});  // back towards the centre is allowed
    EXPECT_NEAR(rig.X(), 0.18f, 1e-6f);
    EXPECT_FLOAT_EQ(rig.turn->transform().position().z, kBaselineZ);
}

// The same drag, as a share of the window's height, slides the same distance and turns the same
// angle whatever the window's height and the frame rate: the feel of 720 pixels at 60 frames a
// second everywhere (a drag of a tenth of the height slides 0.12 units and turns 6 degrees).
TEST(SinDiskHandMove, TheSameDragMovesTheSameAtAnyHeightAndFrameRate) {
    struct Row {
        int height;
        float fps;
    };
    const Row rows[] = {{720, 60}, {720, 29}, {720, 144}, {1080, 60}, {1500, 60}, {1501, 60}, {1600, 29}, {1280, 90}};
    for (const Row& r : rows) {
        for (bool turning : {false, true}) {
            TestApp t;
            HandRig rig(t, turning ? 0.1f : -0.15f, r.height);
            const float frame = 1.0f / r.fps;
            const int frames = 12;
            // A tenth of the height, downwards, spread evenly over the frames.
            const float dy = -0.1f * static_cast<float>(r.height) / frames;
            // The finger is moved by hand here: each frame lasts `frame` seconds.
            Input& input = Input::Of(App::Current());
            const int id = turning ? 7 : 0;
            Vec2 at = turning ? Vec2{900, static_cast<float>(r.height) * 0.6f} : rig.controlSpot;
            input.TouchDown(at, id);
            t->RunFrames(1, frame);
            if (turning) rig.rotation->RotateHand();
            for (int i = 0; i < frames; ++i) {
                at = at + Vec2{0, dy};
                input.TouchMove(at, id);
                t->RunFrames(1, frame);
                if (turning) rig.rotation->RotateHand();
            }
            input.TouchUp(id);
            t->RunFrames(1, frame);
            if (turning)
                EXPECT_NEAR(rig.rotation->yRotation, 6.0f, 1e-3f) << r.height << " px at " << r.fps << " fps";
            else
                EXPECT_NEAR(rig.X(), -0.15f + 0.12f, 1e-4f) << r.height << " px at " << r.fps << " fps";
        }
    }
}

TEST(SinDiskHandMove, StrikeEventEndsSliding) {
    TestApp t;
    HandRig rig(t, 0);
    ClassEventTestAccess::Raise(SinDiskMove::S(App::Current()).OnHit);
    Finger f(t);
    f.Down(rig.controlSpot);
    f.MoveBy({0, 40});
    EXPECT_FALSE(rig.mover->handMove);
    EXPECT_EQ(rig.X(), 0.0f);
}

TEST(SinHandRotation, HeldStrikerControlStopsTurningAndLeavesTheAnimationAlone) {
    TestApp t;
    HandRig rig(t, 0);
    Finger hold(t, 0);
    hold.Down(rig.controlSpot);
    ASSERT_TRUE(rig.control->joystickState);
    TurnFrames(t, rig, 50, 3);
    t.Step();  // the animator evaluates at the end of a frame
    EXPECT_EQ(rig.animator->GetInteger("HandMotion"), 0);
    EXPECT_EQ(rig.rotation->yRotation, 0.0f);
    hold.Up();
    EXPECT_FALSE(rig.control->joystickState);
    TurnFrames(t, rig, 50, 1);
    EXPECT_EQ(rig.animator->GetInteger("HandMotion"), 1);
    EXPECT_NEAR(rig.rotation->yRotation, -50 * HandTurn::kTurnPerHeight / 720, 1e-4f);
}

TEST(SinHandRotation, StillFingerTakesTheAimingPoseWithoutTurning) {
    TestApp t;
    HandRig rig(t, 0);
    TurnFrames(t, rig, 0.55f, 2);
    EXPECT_EQ(rig.animator->GetInteger("HandMotion"), 1);
    EXPECT_EQ(rig.rotation->yRotation, 0.0f);
    EXPECT_EQ(rig.PivotYaw(), 0.0f);
}

TEST(SinHandRotation, UpwardMovementStopsAtAYawOf120) {
    TestApp t;
    HandRig rig(t, 0.1f);
    TurnFrames(t, rig, 120, 15);  // 10 degrees a frame
    EXPECT_FLOAT_EQ(rig.rotation->yRotation, -120.0f);
    EXPECT_NEAR(rig.PivotYaw(), 120.0f, 1e-3f);
    EXPECT_FLOAT_EQ(rig.hand->transform().localPosition().x, 0.184f);
    EXPECT_FLOAT_EQ(rig.hand->transform().localPosition().y, 0.01f);  // only x is posed
    EXPECT_NEAR(rig.PivotRoll(), 330.0f, 1e-3f);
    TurnFrames(t, rig, -120, 25);
    EXPECT_FLOAT_EQ(rig.rotation->yRotation, 120.0f);
    EXPECT_NEAR(rig.PivotYaw(), 240.0f, 1e-3f);
}

TEST(SinHandRotation, RollAndHandDistanceByBaselineHalfAndAim) {
    struct Row {
        float x;
        float dy;  // one frame: 10 degrees per 120 px of a 720-pixel window
        float yaw, roll, handX;
    };
    const Row rows[] = {
        {-0.1f, 120, 10, 330, 0.184f},   // left half: rolled whatever the aim
        {-0.1f, -120, 350, 330, 0.19f},
        {0.1f, 120, 10, 330, 0.184f},    // right half: rolled only while aiming right of ahead
        {0.1f, -120, 350, 0, 0.19f},
        {0.0f, -120, 350, 0, 0.19f},     // the centre is not the left half
    };
    for (const Row& r : rows) {
        TestApp t;
        HandRig rig(t, r.x);
        TurnFrames(t, rig, r.dy, 1);
        EXPECT_NEAR(rig.PivotYaw(), r.yaw, 1e-3f) << "x " << r.x << " dy " << r.dy;
        EXPECT_NEAR(rig.PivotRoll(), r.roll, 1e-3f) << "x " << r.x << " dy " << r.dy;
        EXPECT_FLOAT_EQ(rig.hand->transform().localPosition().x, r.handX) << "x " << r.x << " dy " << r.dy;
        EXPECT_NEAR(rig.pivot->transform().localEulerAngles().x, 0.0f, 1e-3f);
    }
}
