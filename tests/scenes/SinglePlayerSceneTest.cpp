#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/BoardCamera.h"
#include "scenes/GameContent.h"
#include "scenes/SceneNames.h"
#include "shot/BaselineSlide.h"
#include "shot/HandTurn.h"
#include "shot/SinDiskHandMove.h"
#include "shot/SinDiskMove.h"
#include "shot/SinHandRotation.h"
#include "shot/SinPower.h"
#include "shot/SinRightClick.h"
#include "shot/TouchRouter.h"
#include "platform/ui/RectTransform.h"
#include "support/BoardOnScreen.h"
#include "support/TestApp.h"

namespace {

int CornersInView(App& app) {
    GameObject* cam = app.FindWithTag("FPSCam");
    if (!cam) return -1;
    int n = 0;
    for (MeshRenderer* r : cam->GetComponentsInChildren<MeshRenderer>())
        if (r->isVisible()) ++n;
    return n;
}

}  // namespace

// The board fills the window it has: narrower, the view widens until every corner shows; back to
// the first shape, the board is as large as it was at the start.
TEST(SinglePlayerScene, TheBoardFitsEachWindowShapeAndRegainsItsSizeWhenTheWindowGrowsBack) {
    TestApp t;
    GameContent::RegisterAll(t.app());
    t->Scenes().LoadScene(SceneNames::kSinglePlayer);
    ASSERT_TRUE(t->RunUntil([&] { return t->FindObjectOfType<SinDiskMove>() != nullptr; }, 600, kFixedStep))
        << "the first turn comes once the board is in view";
    EXPECT_EQ(CornersInView(t.app()), 4);
    Camera* cam = Camera::Main(t.app());
    const float fitted = cam->fieldOfView;
    const Vec3 stands = cam->transform().position();

    const std::pair<int, int> shapes[] = {{720, 1280}, {1000, 1000}, {1280, 720}, {900, 1280}, {1280, 720}};
    for (auto [w, h] : shapes) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        Input::Of(t.app()).SetScreenSize(w, h);
        t.Step();
        EXPECT_EQ(CornersInView(t.app()), 4) << "within the frame of the change";
        const float now = cam->fieldOfView;
        if (w < h) {
            // Tall: the board fills the band between the top strip and the controls, its far
            // edge just under the turn notice instead of far below it.
            const BoardSpan span = BoardSpanOnScreen(*cam, float(h));
            EXPECT_GT(span.top, BoardCamera::kTallBandTop - 0.01f) << "the far edge stays under the notice";
            EXPECT_LT(span.top, BoardCamera::kTallBandTop + 0.03f) << "no gap above the board";
            EXPECT_LT(span.bottom, BoardCamera::kTallBandBottom) << "the near edge stays over the controls";
            EXPECT_GT(span.bottom, BoardCamera::kTallBandBottom - 0.04f) << "no gap under the board";
        } else if (now > fitted + 0.05f) {
            // The narrowest view that shows the board: one step narrower would cut a corner off.
            cam->fieldOfView = now - 0.2f;
            EXPECT_LT(CornersInView(t.app()), 4) << "the view is wider than it needs";
            cam->fieldOfView = now;
        }
        if (w == 1280) {
            EXPECT_NEAR(now, fitted, 0.11f) << "back to the first shape, back to the first size";
            EXPECT_LT(Distance(cam->transform().position(), stands), 1e-4f) << "and the camera to its place";
        }
        if (w < h) {
            EXPECT_GT(now, fitted + 1.0f);
        }
    }
    t.Step(10);
    EXPECT_NEAR(cam->fieldOfView, fitted, 0.11f) << "and it stays there";
}

// On the human's turn the arrows slide the striker and turn the aim the way they point on the
// player's screen, and the wheel turns the aim like the up arrow; the strike locks both.
TEST(SinglePlayerScene, ArrowKeysAndTheWheelSteerAsTheyPointOnScreen) {
    TestApp t;
    GameContent::RegisterAll(t.app());
    t->Scenes().LoadScene(SceneNames::kSinglePlayer);
    ASSERT_TRUE(t->RunUntil([&] { return t->FindObjectOfType<SinDiskMove>() != nullptr; }, 600, kFixedStep));
    auto* striker = t->FindObjectOfType<SinDiskMove>();
    auto* hand = t->FindObjectOfType<SinHandRotation>();
    ASSERT_TRUE(hand && hand->handPivot);
    Camera* cam = Camera::Main(t.app());
    ASSERT_NE(cam, nullptr);
    auto strikerScreenX = [&] { return cam->WorldToScreenPoint(striker->transform().position()).x; };
    // Where the aim points on screen: a point a little ahead of the striker along the hand.
    auto aimScreenX = [&] {
        const Transform& pivot = hand->handPivot->transform();
        return cam->WorldToScreenPoint(pivot.position() + pivot.forward() * 0.2f).x -
               cam->WorldToScreenPoint(pivot.position()).x;
    };

    const float x0 = strikerScreenX();
    Input::Of(App::Current()).PressArrow(ArrowKey::Right);
    Input::Of(App::Current()).PressArrow(ArrowKey::Right);
    t.Step();
    const float x1 = strikerScreenX();
    EXPECT_GT(x1, x0 + 1.0f) << "right arrow moves the striker right on screen";
    EXPECT_NEAR(std::fabs(striker->transform().position().x) , 2 * BaselineSlide::kKeyStep, 1e-4f);
    Input::Of(App::Current()).PressArrow(ArrowKey::Left);
    t.Step();
    EXPECT_LT(strikerScreenX(), x1) << "left arrow moves it back";

    const float a0 = aimScreenX();
    Input::Of(App::Current()).PressArrow(ArrowKey::Up);
    t.Step();
    const float a1 = aimScreenX();
    EXPECT_GT(a1, a0) << "up turns the aim to the right";
    EXPECT_NEAR(std::fabs(hand->yRotation), HandTurn::kKeyStep, 1e-4f);
    Input::Of(App::Current()).ScrollWheel(1);
    t.Step();
    EXPECT_GT(aimScreenX(), a1) << "the wheel turned away turns it like up";
    for (int i = 0; i < 3; ++i) Input::Of(App::Current()).PressArrow(ArrowKey::Down);
    t.Step();
    EXPECT_NEAR(hand->yRotation, 0.0f, 1e-4f) << "three downs undo the up and the wheel's notch of two";

    // After the strike neither moves.
    striker->LocalHit(t.app(), {0, 0, 0.5f});
    t.Step();
    const Vec3 struckAt = striker->transform().position();
    const float aimAfter = hand->yRotation;
    Input::Of(App::Current()).PressArrow(ArrowKey::Right);
    Input::Of(App::Current()).PressArrow(ArrowKey::Up);
    t.Step();
    EXPECT_EQ(hand->yRotation, aimAfter);
    EXPECT_LT(std::fabs(striker->transform().position().x - struckAt.x), 0.05f);

    // The flick over, the hand leaves the board instead of lying across its edge.
    ASSERT_TRUE(hand->handObj);
    EXPECT_TRUE(hand->handObj->activeSelf());
    t.Seconds(HandTurn::kWithdrawAfter + 0.1f);
    EXPECT_FALSE(hand->handObj->activeSelf());
}

// The power drag charges by the share of the window's height the finger travels, whatever the
// window's shape: the same share gives the same charge at 1900x560, 1280x720 and 675x1200.
TEST(SinglePlayerScene, ThePowerDragChargesByTheShareOfTheWindowHeight) {
    struct Shape {
        int w, h;
    };
    for (Shape s : {Shape{1900, 560}, Shape{1280, 720}, Shape{675, 1200}}) {
        SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
        TestApp t;
        GameContent::RegisterAll(t.app());
        Input::Of(t.app()).SetScreenSize(s.w, s.h);
        t->Scenes().LoadScene(SceneNames::kSinglePlayer);
        ASSERT_TRUE(t->RunUntil([&] { return t->FindObjectOfType<SinDiskMove>() != nullptr; }, 600, kFixedStep));
        auto* control = t->FindObjectOfType<SinRightClick>();
        auto* meter = t->FindObjectOfType<SinPower>();
        ASSERT_TRUE(control && meter);
        const Rect r = RectTransform::On(control->gameObject())->ScreenRect();
        Vec2 at{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        auto& input = Input::Of(t.app());
        input.TouchDown(at);
        t.Step(2);
        // A tenth of the height, in steps a player's finger makes.
        const float travel = 0.1f * static_cast<float>(s.h);
        for (int i = 1; i <= 10; ++i) {
            input.TouchMove({at.x, at.y - travel * static_cast<float>(i) / 10.0f});
            t.Step();
        }
        t.Step();
        EXPECT_NEAR(meter->powerBarValue, 0.1f * TouchRouter::kPowerPerHeight, 2e-3f);
        EXPECT_NEAR(control->powerBarValue, meter->powerBarValue, 1e-5f) << "both bars show one charge";
        // Full power lies at the same share everywhere: 200 px of a 720 px window.
        input.TouchMove({at.x, at.y - 0.29f * static_cast<float>(s.h)});
        t.Step(2);
        EXPECT_FLOAT_EQ(meter->powerBarValue, 0.5f);
        input.TouchUp();
        t.Step(2);
    }
}
