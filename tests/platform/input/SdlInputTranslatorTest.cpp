#include <gtest/gtest.h>

#include <cstring>

#include "platform/input/Input.h"
#include "platform/input/SdlInputTranslator.h"
#include "support/TestApp.h"

namespace {

SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

SDL_Event Window(Uint8 event, int w = 0, int h = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = w;
    e.window.data2 = h;
    return e;
}

class SdlTranslation : public ::testing::Test {
protected:
    TestApp app;
    Input& in = Input::Of(App::Current());
    SdlInputTranslator sdl{in};
    void SetUp() override { in.SetScreenSize(800, 600); }
};

TEST_F(SdlTranslation, LeftMouseButtonIsOneFingerWithYUp) {
    sdl.Handle(MouseMotion(10, 10));  // hovering is not a touch
    app.Step();
    EXPECT_EQ(in.TouchCount(), 0);

    sdl.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
    app.Step();
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(0).position, (Vec2{100, 549}));  // SDL's row 50 from the top

    sdl.Handle(MouseMotion(110, 40));
    app.Step();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{10, 10}));

    sdl.Handle(MouseButton(SDL_MOUSEBUTTONUP, 110, 40));
    app.Step();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    app.Step();
    EXPECT_EQ(in.TouchCount(), 0);
}

TEST_F(SdlTranslation, OtherButtonsAndSynthesisedEventsAreNotFingers) {
    EXPECT_FALSE(sdl.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT)));
    EXPECT_FALSE(sdl.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(sdl.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)));
    app.Step();
    EXPECT_EQ(in.TouchCount(), 0);
}

TEST_F(SdlTranslation, TouchFingersBecomePixelsWithSmallIds) {
    const SDL_FingerID a = 0x7f00'0000'0000'0001, b = 42;
    sdl.Handle(Finger(SDL_FINGERDOWN, a, 0.25f, 0.75f));
    sdl.Handle(Finger(SDL_FINGERDOWN, b, 1.0f, 0.0f));
    app.Step();
    ASSERT_EQ(in.TouchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);
    EXPECT_EQ(in.GetTouch(0).position, (Vec2{200, 150}));
    EXPECT_EQ(in.GetTouch(1).fingerId, 1);
    EXPECT_EQ(in.GetTouch(1).position, (Vec2{800, 600}));

    sdl.Handle(Finger(SDL_FINGERUP, a, 0.5f, 0.75f));
    sdl.Handle(Finger(SDL_FINGERMOTION, b, 0.9f, 0.0f));
    app.Step();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.GetTouch(0).position, (Vec2{400, 150}));
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Moved);
    app.Step();
    // The freed id 0 goes to the next finger down.
    sdl.Handle(Finger(SDL_FINGERDOWN, 99, 0.1f, 0.1f));
    app.Step();
    ASSERT_NE(in.FindTouch(0), nullptr);
    EXPECT_EQ(in.FindTouch(0)->phase, TouchPhase::Began);
}

TEST_F(SdlTranslation, KeysTextAndWindowEvents) {
    sdl.Handle(Key(SDLK_ESCAPE));
    app.Step();
    EXPECT_TRUE(in.BackKeyDown());
    sdl.Handle(Key(SDLK_ESCAPE, 1));  // auto-repeat is not a new press
    app.Step();
    EXPECT_FALSE(in.BackKeyDown());
    sdl.Handle(Key(SDLK_AC_BACK));
    app.Step();
    EXPECT_TRUE(in.BackKeyDown());

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "é1");
    sdl.Handle(text);
    sdl.Handle(Key(SDLK_BACKSPACE));
    sdl.Handle(Key(SDLK_RETURN));
    EXPECT_FALSE(sdl.Handle(Key(SDLK_a)));
    app.Step();
    EXPECT_EQ(in.InputString(), "é1\b\n");

    sdl.SetPixelScale(2);
    sdl.Handle(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 360));
    EXPECT_EQ(in.ScreenWidth(), 1280);
    EXPECT_EQ(in.ScreenHeight(), 720);
    sdl.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 0));
    app.Step();
    EXPECT_EQ(in.GetTouch(0).position, (Vec2{20, 719}));
    sdl.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    app.Step();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);
    // The button's release after the focus came back belongs to no finger any more.
    sdl.Handle(MouseButton(SDL_MOUSEBUTTONUP, 10, 0));
    app.Step();
    EXPECT_EQ(in.TouchCount(), 0);
}

}  // namespace
