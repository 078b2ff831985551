#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "support/TestApp.h"

namespace {

std::string Describe(const Input& in) {
    std::ostringstream s;
    for (const Touch& t : in.Touches())
        s << "#" << t.fingerId << " " << int(t.phase) << " (" << t.position.x << "," << t.position.y << ") d("
          << t.deltaPosition.x << "," << t.deltaPosition.y << ") ";
    return s.str();
}

// One finger's phase, position and movement, frame by frame.
struct Expect {
    TouchPhase phase;
    Vec2 position;
    Vec2 delta;
};

class InputFrames : public ::testing::Test {
protected:
    TestApp app;
    Input& in = Input::Of(App::Current());

    void ExpectFrame(int frame, const Expect& e) {
        app.Step();
        ASSERT_EQ(in.TouchCount(), 1) << "frame " << frame << ": " << Describe(in);
        Touch t = in.GetTouch(0);
        EXPECT_EQ(t.phase, e.phase) << "frame " << frame << ": " << Describe(in);
        EXPECT_EQ(t.position, e.position) << "frame " << frame << ": " << Describe(in);
        EXPECT_EQ(t.deltaPosition, e.delta) << "frame " << frame << ": " << Describe(in);
    }
    void ExpectGone(int frame) {
        app.Step();
        EXPECT_EQ(in.TouchCount(), 0) << "frame " << frame << ": " << Describe(in);
    }
};

TEST_F(InputFrames, FingerGoesThroughEveryPhaseOnRealFrames) {
    in.TouchDown({10, 20});
    EXPECT_EQ(in.TouchCount(), 0) << "nothing is seen before the next frame reads the queue";
    ExpectFrame(1, {TouchPhase::Began, {10, 20}, {0, 0}});
    in.TouchMove({15, 18});
    in.TouchMove({17, 25});  // two moves in a frame add up
    ExpectFrame(2, {TouchPhase::Moved, {17, 25}, {7, 5}});
    ExpectFrame(3, {TouchPhase::Stationary, {17, 25}, {0, 0}});
    in.TouchMove({17, 25});  // a report without movement is no move
    ExpectFrame(4, {TouchPhase::Stationary, {17, 25}, {0, 0}});
    in.TouchMove({20, 25});
    in.TouchUp();
    ExpectFrame(5, {TouchPhase::Ended, {20, 25}, {3, 0}});
    ExpectGone(6);
}

TEST_F(InputFrames, EventsThatWouldSkipAPhaseWaitForTheNextFrame) {
    // A tap within one frame, then a move queued with the down: each phase still gets a frame.
    in.TouchDown({5, 5});
    in.TouchMove({9, 5});
    in.TouchUp();
    ExpectFrame(1, {TouchPhase::Began, {5, 5}, {0, 0}});
    // The same finger down again in the frame it is lifted begins a new touch a frame later.
    in.TouchDown({1, 1});
    ExpectFrame(2, {TouchPhase::Ended, {9, 5}, {4, 0}});
    ExpectFrame(3, {TouchPhase::Began, {1, 1}, {0, 0}});
    in.TouchCancel();
    ExpectFrame(4, {TouchPhase::Canceled, {1, 1}, {0, 0}});
    ExpectGone(5);
    EXPECT_EQ(in.PendingEvents(), 0u);
}

TEST_F(InputFrames, StrayEventsOfFingersThatAreNotDownChangeNothing) {
    in.TouchMove({3, 3}, 4);
    in.TouchUp(4);
    in.TouchCancel(5);
    ExpectGone(1);
    // A repeated down of a finger already down reads as a move, not as a second finger.
    in.TouchDown({0, 0});
    app.Step();
    in.TouchDown({2, 0});
    ExpectFrame(2, {TouchPhase::Moved, {2, 0}, {2, 0}});
}

TEST(Input, SeveralFingersKeepTheirOrderAndIds) {
    TestApp app;
    Input& in = Input::Of(App::Current());
    in.TouchDown({100, 100}, 0);
    in.TouchDown({200, 200}, 1);
    app.Step();
    ASSERT_EQ(in.TouchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);
    EXPECT_EQ(in.GetTouch(1).fingerId, 1);
    in.TouchUp(0);
    in.TouchMove({210, 200}, 1);
    app.Step();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Moved);
    app.Step();
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    ASSERT_NE(in.FindTouch(1), nullptr);
    EXPECT_EQ(in.FindTouch(0), nullptr);
}

TEST(Input, BackKeyAndTextLastOneFrame) {
    TestApp app;
    Input& in = Input::Of(App::Current());
    in.PressBack();
    in.PressBack();
    in.TypeText("ab");
    in.PressBackspace();
    in.PressReturn();
    app.Step();
    EXPECT_TRUE(in.BackKeyDown());
    EXPECT_EQ(in.InputString(), "ab\b\n");
    app.Step();
    EXPECT_FALSE(in.BackKeyDown());
    EXPECT_EQ(in.InputString(), "");
}

TEST(Input, BadIndexAndBadSizesAreRefusedWithALogLine) {
    TestApp app;
    Input& in = Input::Of(App::Current());
    Touch t = in.GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Canceled);
    EXPECT_TRUE(app->LogSink().Contains("GetTouch(0)"));
    in.SetScreenSize(0, 600);
    EXPECT_EQ(in.ScreenWidth(), 1280);
    in.SetSafeArea({0, 0, -5, 10});
    EXPECT_EQ(in.SafeArea(), in.ScreenRect());
}

TEST(Input, SafeAreaIsTheScreenUnlessSetAndNeverLeavesIt) {
    TestApp app;
    Input& in = Input::Of(App::Current());
    in.SetScreenSize(2400, 1080);
    EXPECT_EQ(in.SafeArea(), (Rect{0, 0, 2400, 1080}));
    in.SetSafeArea({80, 0, 2320, 1080});
    EXPECT_EQ(in.SafeArea(), (Rect{80, 0, 2320, 1080}));
    in.SetScreenSize(2000, 1000);  // a smaller window cuts the stored area down to the screen
    EXPECT_EQ(in.SafeArea(), (Rect{80, 0, 1920, 1000}));
    in.ClearSafeArea();
    EXPECT_EQ(in.SafeArea(), (Rect{0, 0, 2000, 1000}));
}

TEST(Input, EachAppHasItsOwnInput) {
    TestApp a;
    Input& ia = Input::Of(a.app());
    TestApp b;
    Input& ib = Input::Of(b.app());
    EXPECT_NE(&ia, &ib);
    ib.TouchDown({1, 1});
    b.Step();
    a.Step();
    EXPECT_EQ(ia.TouchCount(), 0);
    EXPECT_EQ(ib.TouchCount(), 1);
}

}  // namespace
